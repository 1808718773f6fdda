#include "tarvel/shell/clock_area.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>

#include "platform/qt/bitmap_image.h"

ClockArea::ClockArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every frame repaints the whole client from the canvas, so Qt need not erase it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    QPalette black = viewport()->palette();
    black.setColor(QPalette::Window, Qt::black);
    viewport()->setPalette(black);
}

void ClockArea::setPicture(const Bitmap* picture) {
    image_ = picture ? ImageOfBitmap(*picture) : QImage();
    viewport()->update();
}

// The canvas is in device pixels: on a high-density screen the painter works in them too, so
// every canvas pixel is one pixel of the screen.
void ClockArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = viewport()->devicePixelRatioF();
    QRect area = event->rect();
    if (ratio != 1.0) {
        painter.scale(1 / ratio, 1 / ratio);
        area =
            QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio)
                .toAlignedRect();
    }
    const QRect covered = area & image_.rect();
    if (!covered.isEmpty())
        painter.drawImage(covered.topLeft(), image_, covered);
    // Beyond the canvas (a client larger than the screen) the window shows its black background.
    for (const QRect& rest : QRegion(area) - QRegion(covered))
        painter.fillRect(rest, Qt::black);
}

void ClockArea::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton)
        emit pressed((event->position() * viewport()->devicePixelRatioF()).toPoint(), button);
}

// Qt delivers the second press of a double click as a double-click event only.
void ClockArea::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// Called with the viewport's size in device pixels: the client excludes the menu and the
// scroll bars.
void ClockArea::resizeEvent(QResizeEvent*) {
    emit clientResized(deviceSize());
}

QSize ClockArea::deviceSize() const {
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = viewport()->size();
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

void ClockArea::scrollContentsBy(int, int) {}
