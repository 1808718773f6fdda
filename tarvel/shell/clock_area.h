#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <vector>

#include "platform/gfx/pixel_rect.h"

class Bitmap;

// The main window's drawing area (its client): shows the canvas 1:1 from the top-left corner
// and reports clicks, wheel turns, pans and its size. It has no scroll bars: the wheel zooms and
// dragging with the middle button, or with the left one while Space is held, pans. Positions
// and sizes are in device pixels, the canvas's own, which on a high-density screen are more
// than Qt's logical ones.
class ClockArea final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit ClockArea(QWidget* parent = nullptr);

    // The picture to show, which must outlive its use here; nullptr shows black.
    void setPicture(const Bitmap* picture);
    // The picture has changed within boxes (its pixels), or anywhere when boxes is nullptr:
    // shown at the next display frame.
    void showChanges(const std::vector<PixelRect>* boxes);
    // The client's size in device pixels.
    QSize deviceSize() const;
    // Space is held down over the area: the left button pans.
    bool panKeyDown() const { return panKey_; }

  signals:
    // A press of the left or right button at a client pixel; a double click is two presses.
    void pressed(QPoint pixel, Qt::MouseButton button);
    void clientResized(QSize size);
    // The wheel turned at a client pixel by notches (positive away from the user; fractions from
    // fine-grained wheels and touchpads).
    void wheelTurned(QPoint pixel, double notches);
    // A pan: its start, each move by a number of pixels, its end.
    void panStarted();
    void panned(QPoint delta);
    void panEnded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    QPoint devicePoint(const QPointF& position) const;

    QImage image_;                              // shares the picture's rows
    bool panKey_ = false;                       // Space is down
    Qt::MouseButton panButton_ = Qt::NoButton;  // the button that pans now, if any
    QPoint panFrom_;                            // device pixel of the pan's last move
};
