#pragma once

#include <QAbstractScrollArea>
#include <QImage>

class Bitmap;

// The main window's drawing area (its client): shows the canvas 1:1 from the top-left corner
// and reports clicks and its size. Its two scroll bars are always shown and do nothing.
// Positions and sizes are in device pixels, the canvas's own, which on a high-density screen
// are more than Qt's logical ones.
class ClockArea final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit ClockArea(QWidget* parent = nullptr);

    // The picture to show, which must outlive its use here; nullptr shows black.
    void setPicture(const Bitmap* picture);
    // The client's size in device pixels.
    QSize deviceSize() const;

  signals:
    // A press of the left or right button at a client pixel; a double click is two presses.
    void pressed(QPoint pixel, Qt::MouseButton button);
    void clientResized(QSize size);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    QImage image_;  // shares the picture's rows
};
