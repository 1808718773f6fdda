#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/qt/display_frame.h"

// Repaints widgets at most once per display frame. A program's idle work may redraw its
// canvas far more often than the screen shows a picture; each redraw asks for the part of a
// widget that changed, the parts asked for are gathered, and at the next display frame every
// widget is told to repaint its part once (QWidget::update, which Qt merges further). A
// request after a quiet spell is shown at the next pass of the event loop.
//
// One presenter serves the whole program (Instance); it lives as long as the application
// object.
class FramePresenter final : public QObject {
  public:
    static FramePresenter& Instance();

    // rect (widget coordinates) of widget has changed and is to be shown.
    void Request(QWidget& widget, const QRect& rect);
    // Shows every part asked for now, without waiting for the frame.
    void PresentNow();
    // Whether a frame is waiting to be presented.
    bool Pending() const { return !entries_.empty(); }

  private:
    explicit FramePresenter(QObject* parent);
    void Schedule(const QWidget& widget);
    void Present();

    struct Entry {
        QPointer<QWidget> widget;
        QRect rect;  // the union of the parts asked for
    };
    std::vector<Entry> entries_;  // capacity kept between frames: requests allocate nothing
    QTimer timer_;
    QElapsedTimer clock_;
    FrameSchedule schedule_;
    std::int64_t period_ = 0;  // ns, read from the first requesting widget's screen
};
