#include "kivra/shell/kivra_view.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <utility>
#include <vector>

#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/shell/print_canvas.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/frame_presenter.h"

// A document opened from a world file brings the fit mode and tracking it was saved with.
CKivraView::CKivraView(CKivraDoc& doc)
    : m_nFitMode(doc.m_nFitMode), m_bTracking(doc.m_bTracking), m_doc(doc) {
    // Every pixel is painted by paintEvent (the canvas or the background colour beside it),
    // so Qt need not erase first: no flicker between steps.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // moves arrive without a button held
    setFocusPolicy(Qt::StrongFocus);
    m_doc.AddView(this);
}

CKivraView::~CKivraView() {
    m_doc.RemoveView(this);
}

bool CKivraView::IsPaused() const {
    return !m_doc.m_bRunning;
}

// --- Drawing ------------------------------------------------------------------------------

// The step has drawn into the canvas; the window shows it at the next display frame, however
// many steps come before that. Only what the step changed is asked for, where the canvas is
// copied 1:1 onto the view and the view is not to be repainted whole anyway (the document then
// need not join the step's boxes).
void CKivraView::OnUpdate(DocumentView*) {
    FramePresenter& presenter = FramePresenter::Instance();
    if (FitStretches(m_nFitMode) || devicePixelRatioF() != 1.0 || !presenter.WantsParts(*this))
        presenter.Request(*this, ChangedRect());
    else
        presenter.RequestParts(*this, m_doc.ChangedBoxes());
    emit updated();
}

// The whole view: a stretched image, a high-density screen, or a change the document does not
// say the extent of.
QRect CKivraView::ChangedRect() const {
    return rect();
}

// A copied mode copies the canvas 1:1 for the part to repaint; a stretched one stretches the
// whole canvas into the image area (nearest pixel). The rest of the part to repaint, beyond the
// canvas or the image area, gets the window colour. The canvas and the image area are in device
// pixels: on a high-density screen the painter works in them too, so every canvas pixel is one
// pixel of the screen.
void CKivraView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Bitmap* picture = m_doc.m_pCanvas->Picture();
    const qreal ratio = devicePixelRatioF();
    QRect clip = event->rect();
    if (ratio != 1.0) {
        painter.scale(1 / ratio, 1 / ratio);
        clip =
            QRectF(clip.x() * ratio, clip.y() * ratio, clip.width() * ratio, clip.height() * ratio)
                .toAlignedRect();
    }
    const QRegion parts =
        ratio == 1.0 && !FitStretches(m_nFitMode) ? event->region() : QRegion(clip);
    QRect drawn;
    if (picture) {
        const QImage image = ImageOfBitmap(*picture);
        if (!FitStretches(m_nFitMode)) {
            // Each part of the region asked for on its own (at 1:1, in device pixels), so that
            // scattered changes copy only themselves rather than the box around them all.
            for (const QRect& part : parts) {
                const QRect copied = part & image.rect();
                if (!copied.isEmpty())
                    DrawImagePart(painter, image, copied);
            }
            drawn = image.rect();
        } else {
            drawn = m_rcImage;
            painter.drawImage(m_rcImage, image);
        }
    }
    const QRegion rest = parts - QRegion(drawn);
    for (const QRect& r : rest)
        painter.fillRect(r, palette().window());
}

// --- Size and fit ---------------------------------------------------------------------------

void CKivraView::resizeEvent(QResizeEvent*) {
    const QSize size = DeviceSize();
    OnSize(size.width(), size.height());
}

QSize CKivraView::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

QPoint CKivraView::DevicePoint(QPointF logical) const {
    return (logical * devicePixelRatioF()).toPoint();
}

// The mode's resize rule; a stretched image area then gets a frame that hugs it.
void CKivraView::OnSize(int cx, int cy) {
    const std::optional<ImageArea> area = ApplyFitResize(m_doc, m_nFitMode, cx, cy);
    if (!area)
        return;
    m_nFitWidth = area->width;
    m_nFitHeight = area->height;
    const bool stretched = FitStretches(m_nFitMode);
    // A client fitted to w x h before can come back as (w - 1) x h or so, because FitSize
    // truncates; taking such a client as it is keeps every refit (a Demo command, the next
    // resize) from shrinking the window by another pixel.
    if (stretched && cx - m_nFitWidth <= 1 && cy - m_nFitHeight <= 1) {
        m_nFitWidth = cx;
        m_nFitHeight = cy;
    }
    m_rcImage = QRect(0, 0, m_nFitWidth, m_nFitHeight);
    if (stretched)
        FitFrameToImage(m_nFitWidth, m_nFitHeight);
    ShowCurrentWorld();
}

// A running world is drawn anew by its next step; a paused one is drawn now, so the view shows
// the world as it is, mapped as the view maps it (a click then hits what is drawn under it).
void CKivraView::ShowCurrentWorld() {
    if (IsPaused())
        m_doc.Redraw();
}

void CKivraView::OnFit(int id) {
    if (id != m_nFitMode)
        m_doc.SetModifiedFlag();
    m_nFitMode = id;
    m_doc.m_nFitMode = id;  // kept in the document's world file
    const QSize size = DeviceSize();
    if (ApplyFitCommand(m_doc, id, size.width(), size.height()))
        OnSize(size.width(), size.height());
    else
        ShowCurrentWorld();
    update();
}

// Makes the client exactly w x h by resizing the child frame, which keeps its top-left corner.
// The frame's real decoration (frame size less client size) is added, so one move settles it;
// the move re-enters OnSize, which must not move the frame again: the client may then come
// out a pixel off the image area (FitSize truncates), and a further move would chase it.
void CKivraView::FitFrameToImage(int w, int h) {
    // The image area is in device pixels; the frame is sized in logical ones.
    const qreal ratio = devicePixelRatioF();
    if (ratio != 1.0) {
        w = qRound(w / ratio);
        h = qRound(h / ratio);
    }
    if (m_bFitting || (width() == w && height() == h))
        return;
    // The view may sit in a container of the frame's (with the timeline under it): the
    // decoration is then all the frame has besides the view.
    QMdiSubWindow* frame = nullptr;
    for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(w);
    if (!frame || !frame->isVisible() || frame->isMinimized())
        return;
    const QSize decoration = frame->size() - size();
    const QSize wanted(w + decoration.width(), h + decoration.height());
    if (frame->size() == wanted)
        return;
    m_bFitting = true;
    frame->resize(wanted);
    m_bFitting = false;
}

// --- Mouse ----------------------------------------------------------------------------------

// The click that brings the focus to the view (into its window, or into the program) only
// chooses the window: it sets the cursor point but leaves tracking as it was.
void CKivraView::mousePressEvent(QMouseEvent* event) {
    const bool focusing = std::exchange(m_bFocusByClick, false);
    if (event->button() == Qt::LeftButton) {
        if (focusing)
            SetCursorPoint(DevicePoint(event->position()));
        else
            OnLButtonDown(DevicePoint(event->position()));
    }
    QWidget::mousePressEvent(event);
}

void CKivraView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(DevicePoint(event->position()));
}

// Tracking is a toggle; the click that ends it still sets the point.
void CKivraView::OnLButtonDown(QPoint pt) {
    OnTracking();
    SetCursorPoint(pt);
}

void CKivraView::OnTracking() {
    m_bTracking = !m_bTracking;
    m_doc.m_bTracking = m_bTracking;  // kept in the document's world file
    m_doc.SetModifiedFlag();
    emit trackingChanged();
}

void CKivraView::OnMouseMove(QPoint pt) {
    if (m_bTracking)
        SetCursorPoint(pt);
}

void CKivraView::SetCursorPoint(QPoint pt) {
    ClientToCanvas(pt);
    double x = 0.0;
    double y = 0.0;
    m_doc.m_window.PixelToWorld(pt.x(), pt.y(), x, y);
    m_doc.m_world.cursor = Vector2(x, y);
}

// Client pixels to canvas pixels as the fit mode maps them (the same pixels unless stretched).
void CKivraView::ClientToCanvas(QPoint& pt) const {
    const PixelPoint canvas =
        ClientToCanvasPixel(m_nFitMode, {m_nFitWidth, m_nFitHeight}, m_doc, {pt.x(), pt.y()});
    pt = QPoint(canvas.x, canvas.y);
}

// --- Commands -------------------------------------------------------------------------------

void CKivraView::OnPause() {
    m_doc.SetRunning(!m_doc.m_bRunning);
}

bool CKivraView::CanStep() const {
    return !m_doc.m_bRunning;
}

bool CKivraView::CanStepBack() const {
    const WorldHistory& history = m_doc.m_history;
    return !m_doc.m_bRunning && !history.Empty() && history.Current() > history.FirstStep();
}

void CKivraView::OnStep() {
    if (CanStep())
        m_doc.StepOnce();
}

void CKivraView::OnStepBack() {
    if (CanStepBack())
        m_doc.m_history.SeekTo(m_doc, m_doc.m_history.Current() - 1);
}

void CKivraView::OnSeek(std::int64_t step) {
    if (m_doc.m_history.Empty())
        return;
    m_doc.SetRunning(false);
    if (step != m_doc.m_history.Current())
        m_doc.m_history.SeekTo(m_doc, step);
}

// The new critters get the sprite scale and fit of the current mode.
void CKivraView::OnDemo(int id) {
    m_doc.ChooseDemo(id);
    const QSize size = DeviceSize();
    OnSize(size.width(), size.height());
}

// --- The modeless dialogs -----------------------------------------------------------------

void CKivraView::focusInEvent(QFocusEvent* event) {
    m_bFocusByClick =
        event->reason() == Qt::MouseFocusReason || QGuiApplication::mouseButtons() != Qt::NoButton;
    QWidget::focusInEvent(event);
    OnSetFocus();
}

void CKivraView::OnSetFocus() {
    emit focused();
}

void CKivraView::OnScore() {
    emit scoreRequested();
}

void CKivraView::OnParams() {
    emit paramsRequested();
}

// --- Printing -------------------------------------------------------------------------------

void CKivraView::OnPreparePrinting() {
    m_bSavedRunning = m_doc.m_bRunning;
    m_doc.m_bRunning = false;
}

void CKivraView::OnEndPrinting() {
    m_doc.SetRunning(m_bSavedRunning);
}

bool CKivraView::DoPreparePrinting(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

// One page. A cancelled print dialog ends the printing too: the world runs again if it ran.
void CKivraView::OnFilePrint(QPrinter& printer) {
    OnPreparePrinting();
    if (DoPreparePrinting(printer))
        PrintCanvas(printer, *m_doc.m_pCanvas, m_doc.WorldRegion());
    OnEndPrinting();
}

void CKivraView::OnFilePrintPreview(QPrinter& printer) {
    OnPreparePrinting();
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        DrawCanvasOnPage(painter, QRect(0, 0, target->width(), target->height()), *m_doc.m_pCanvas,
                         m_doc.WorldRegion());
    });
    preview.exec();
    OnEndPrinting();
}
