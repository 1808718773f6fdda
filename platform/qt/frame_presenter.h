#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "platform/gfx/pixel_rect.h"
#include "platform/qt/display_frame.h"

// Repaints widgets at most once per display frame. A program's idle work may redraw its
// canvas far more often than the screen shows a picture; each redraw asks for the part of a
// widget that changed, the parts asked for are gathered, and at the next display frame every
// widget is told to repaint its parts once (QWidget::update, which Qt merges further; the
// last one painted at once). A widget's parts are kept as a few rectangles: one that meets
// another grows it, so scattered small changes (sprites far apart) repaint only themselves, and
// beyond kMaxParts they go into one. A request after a quiet spell is shown at the next pass of the
// event loop.
//
// One presenter serves the whole program (Instance); it lives as long as the application
// object.
class FramePresenter final : public QObject {
  public:
    static FramePresenter& Instance();

    // rect (widget coordinates) of widget has changed and is to be shown.
    void Request(QWidget& widget, const QRect& rect);
    // The boxes of widget (its pixels) have changed, or anything when boxes is nullptr: the
    // boxes are asked for, or the whole widget where they are so many or cover so much of it
    // that repainting all of it costs less.
    void RequestParts(QWidget& widget, const std::vector<PixelRect>* boxes);
    // False when widget is to be repainted whole at the next frame anyway: the parts asked for
    // cover it, or parts have been asked for so often since the last frame (redraws far faster
    // than the display) that their sum is best taken as all of it. Then working out the parts
    // of another change is no use.
    bool WantsParts(const QWidget& widget) const;
    // Shows every part asked for now, without waiting for the frame.
    void PresentNow();
    // Whether a frame is waiting to be presented.
    bool Pending() const { return !entries_.empty(); }

  private:
    explicit FramePresenter(QObject* parent);
    void Schedule(const QWidget& widget);
    void Present();

    static constexpr int kMaxParts = 64;
    struct Entry {
        QPointer<QWidget> widget;
        std::array<QRect, kMaxParts> parts;  // together they cover every part asked for
        int count = 0;
        int partCalls = 0;  // RequestParts since the last frame
        void Add(const QRect& rect);
    };
    std::vector<Entry> entries_;     // capacity kept between frames: requests allocate nothing
    std::vector<Entry> presenting_;  // the frame being presented
    QTimer timer_;
    QElapsedTimer clock_;
    FrameSchedule schedule_;
    std::int64_t period_ = 0;  // ns, read from the first requesting widget's screen
};
