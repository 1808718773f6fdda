#include "tarvel/shell/clock_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/frame_presenter.h"

ClockArea::ClockArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Takes the keyboard when clicked, for Space.
    setFocusPolicy(Qt::ClickFocus);
    // Every paint covers all it repaints from the canvas (black beyond it), so Qt need not
    // erase first.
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

// Boxes are asked for where the picture is shown 1:1 on the screen.
void ClockArea::showChanges(const std::vector<PixelRect>* boxes) {
    QWidget* client = viewport();
    FramePresenter& presenter = FramePresenter::Instance();
    if (client->devicePixelRatioF() != 1.0 || !presenter.WantsParts(*client))
        presenter.Request(*client, client->rect());
    else
        presenter.RequestParts(*client, boxes);
}

// The canvas is in device pixels: on a high-density screen the painter works in them too, so
// every canvas pixel is one pixel of the screen. At 1:1 each part of the region is copied on
// its own, so that scattered changes copy only themselves rather than the box around them all.
void ClockArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = viewport()->devicePixelRatioF();
    QRegion region = event->region();
    if (ratio != 1.0) {
        painter.scale(1 / ratio, 1 / ratio);
        const QRect area = event->rect();
        region =
            QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio)
                .toAlignedRect();
    }
    const QRect canvas = image_.rect();
    for (const QRect& part : region) {
        const QRect covered = part & canvas;
        if (!covered.isEmpty())
            DrawImagePart(painter, image_, covered);
    }
    // Beyond the canvas (a client larger than the screen) the window shows its black background.
    for (const QRect& rest : region - QRegion(canvas))
        painter.fillRect(rest, Qt::black);
}

QPoint ClockArea::devicePoint(const QPointF& position) const {
    return (position * viewport()->devicePixelRatioF()).toPoint();
}

void ClockArea::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const bool pans = button == Qt::MiddleButton || (button == Qt::LeftButton && panKey_);
    if (pans && panButton_ == Qt::NoButton) {
        panButton_ = button;
        panFrom_ = devicePoint(event->position());
        emit panStarted();
        return;
    }
    if (panButton_ != Qt::NoButton)
        return;
    if (button == Qt::LeftButton || button == Qt::RightButton)
        emit pressed(devicePoint(event->position()), button);
}

// Qt delivers the second press of a double click as a double-click event only.
void ClockArea::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ClockArea::mouseMoveEvent(QMouseEvent* event) {
    if (panButton_ == Qt::NoButton)
        return;
    const QPoint at = devicePoint(event->position());
    if (at != panFrom_) {
        emit panned(at - panFrom_);
        panFrom_ = at;
    }
}

void ClockArea::mouseReleaseEvent(QMouseEvent* event) {
    if (panButton_ == Qt::NoButton || event->button() != panButton_)
        return;
    panButton_ = Qt::NoButton;
    emit panEnded();
}

void ClockArea::wheelEvent(QWheelEvent* event) {
    // 120 units a notch; a wheel that turns sideways only (a touchpad's) does not zoom.
    const int delta = event->angleDelta().y();
    if (delta != 0)
        emit wheelTurned(devicePoint(event->position()), delta / 120.0);
    event->accept();
}

void ClockArea::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        panKey_ = true;
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ClockArea::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        panKey_ = false;
        event->accept();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void ClockArea::focusOutEvent(QFocusEvent* event) {
    panKey_ = false;
    QAbstractScrollArea::focusOutEvent(event);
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
