/*
 * Turns a closed curve, drawn with the mouse or read from a file, into a chain of hands and puts
 * it on the session's clock. Each source ends in fitSamples, which computes the terms and keeps
 * them; the slider then only reapplies a shorter or longer run of those terms through applyHands.
 * Mouse input arrives through an event filter on the viewport and is collected point by point
 * until the button is released. The callers of applyHands hold the ClockChange, so that one user
 * action makes one history step.
 */
#include "tarvel/shell/fit_drawing_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "platform/qt/local_path.h"
#include "platform/sys/cursor.h"
#include "tarvel/clock/curve_files.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"
#include "tarvel/shell/clock_area.h"

// The curve over the clock: a closed polyline through world points, mapped through the view as
// it is at each paint, so it stays on the figure when the view zooms. It takes no mouse events.
class DrawingOverlay final : public QWidget {
  public:
    DrawingOverlay(const TarvelSession& session, QWidget* viewport)
        : QWidget(viewport), session_(session) {
        // Mouse events must reach the viewport beneath, since the dialog's event filter watches
        // that widget and not the overlay.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(viewport->size());
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        show();
    }

    void setCurve(const std::vector<CurveSample>& curve, bool closed) {
        curve_ = curve;
        closed_ = closed;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (curve_.size() < 2)
            return;
        QPolygon pixels;
        pixels.reserve(static_cast<int>(curve_.size()));
        for (const CurveSample& p : curve_) {
            int x = 0;
            int y = 0;
            // A point the view cannot map is left out, so its neighbours are joined by a straight
            // line.
            if (session_.view.WorldToPixel(p.x, p.y, x, y))
                pixels << QPoint(x, y);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The view maps to device pixels; the pen keeps its size on a high-density screen.
        const qreal ratio = devicePixelRatioF();
        // At a ratio of 2, device pixel 300 is painted at logical 150, and the pen of width 4
        // comes out 2 logical pixels wide.
        painter.scale(1 / ratio, 1 / ratio);
        // Dashed and see-through, so the trace shows where it follows the curve closely.
        QPen pen(QColor(255, 200, 0, 200), 2 * ratio, Qt::DashLine);
        painter.setPen(pen);
        if (closed_)
            painter.drawPolygon(pixels);
        else
            painter.drawPolyline(pixels);
    }

  private:
    const TarvelSession& session_;
    std::vector<CurveSample> curve_;  // world units
    bool closed_ = false;
};

FitDrawingDialog::FitDrawingDialog(TarvelSession& session, ClockArea& area, QWidget* owner)
    : ControlDialog(QStringLiteral("Fit a Drawing"), owner),
      session_(session),
      viewport_(area.viewport()) {
    // The controls come first because showCount reads the slider and its label.
    createControls();
    overlay_ = new DrawingOverlay(session_, viewport_);
    viewport_->installEventFilter(this);
    showCount();
}

// The owner can delete the dialog without closing it, so detaching is repeated here; after a close
// it finds null pointers and does nothing. The session must still be alive, as a held drag ends
// here.
FitDrawingDialog::~FitDrawingDialog() {
    detachControls();
    detachFromClock();
}

// The dialog is deleted only later: from its close on, the mouse zooms again and the curve
// is gone. A drag still held is recorded as it stands.
void FitDrawingDialog::closeEvent(QCloseEvent* event) {
    detachFromClock();
    ControlDialog::closeEvent(event);
}

void FitDrawingDialog::detachFromClock() {
    if (viewport_)
        viewport_->removeEventFilter(this);
    viewport_ = nullptr;
    // The overlay is a child of the viewport, not of the dialog, so it would otherwise outlive the
    // dialog. The QPointer is null if the viewport has already deleted it.
    delete overlay_.data();
    drawing_ = false;
    drag_.reset();
}

void FitDrawingDialog::createControls() {
    auto* hint =
        new QLabel(QStringLiteral("Draw a closed curve on the clock with the left\n"
                                  "mouse button, or load one from a file."));

    loadPoints_ = addButton(QStringLiteral("Load Points..."));
    loadSvg_ = addButton(QStringLiteral("Load SVG..."));
    connect(loadPoints_, &QPushButton::clicked, this, &FitDrawingDialog::loadPoints);
    connect(loadSvg_, &QPushButton::clicked, this, &FitDrawingDialog::loadSvg);
    resample_ = new QCheckBox(QStringLiteral("Resample"));
    resample_->setObjectName(QStringLiteral("resampleBox"));
    auto* files = new QHBoxLayout;
    files->addWidget(loadPoints_);
    files->addWidget(resample_);
    files->addStretch();
    files->addWidget(loadSvg_);

    hands_ = new QSlider(Qt::Horizontal);
    hands_->setObjectName(QStringLiteral("handsSlider"));
    // Until the first fit the slider is disabled; fitSamples and showCount read that state as "no
    // count chosen yet".
    hands_->setRange(1, 1);
    hands_->setMinimumWidth(160);
    hands_->setEnabled(false);
    connect(hands_, &QSlider::valueChanged, this, &FitDrawingDialog::handsMoved);
    connect(hands_, &QSlider::sliderPressed, this, &FitDrawingDialog::sliderPressed);
    connect(hands_, &QSlider::sliderReleased, this, &FitDrawingDialog::sliderReleased);
    handsLabel_ = new QLabel;
    handsLabel_->setObjectName(QStringLiteral("handsLabel"));
    // Room for four digits is reserved, so the fixed-size dialog does not change width as the
    // count gains or loses digits.
    handsLabel_->setMinimumWidth(
        handsLabel_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto* slider = new QHBoxLayout;
    slider->addWidget(new QLabel(QStringLiteral("Hands")));
    slider->addWidget(hands_);
    slider->addWidget(handsLabel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(files);
    layout->addLayout(slider);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// --- The curve -----------------------------------------------------------------------------------

void FitDrawingDialog::fitSamples(std::vector<CurveSample> samples) {
    if (samples.size() < 2)
        return;
    // The terms are computed before any member is touched, so an empty result leaves the former
    // curve, terms and slider as they were.
    std::vector<FittedHand> terms = FitAllHands(samples);
    if (terms.empty())
        return;
    // Samples and terms are replaced together: applyHands passes the size of one along with the
    // hands of the other.
    samples_ = std::move(samples);
    terms_ = std::move(terms);
    if (overlay_)
        overlay_->setCurve(samples_, true);

    // The count chosen before stays, as far as the new curve has terms.
    const int previous = hands_->isEnabled() ? hands_->value() : kStartHands;
    // A first curve with 6 terms lowers the starting 10 to 6; a next one with 200 terms then keeps
    // 6, since the slider's value is all that is remembered.
    const int count = std::clamp(previous, 1, static_cast<int>(terms_.size()));
    {
        // Changing the range or value would otherwise emit valueChanged, and handsMoved would
        // apply the hands and record a step of its own.
        const QSignalBlocker blocker(hands_);
        hands_->setRange(1, static_cast<int>(terms_.size()));
        hands_->setValue(count);
        hands_->setEnabled(true);
    }
    const ClockChange change(session_);
    applyHands(count);
}

void FitDrawingDialog::loadPointsFile(const QString& path) {
    std::vector<CurveSample> samples;
    SetCursorShape(CursorShape::Wait);
    // The checkbox is read at load time, so toggling it later does not alter a curve already
    // fitted.
    const bool read = ReadPointsSamples(LocalPath(path), resample_->isChecked(), samples);
    SetCursorShape(CursorShape::Arrow);
    if (read)
        fitSamples(std::move(samples));
}

void FitDrawingDialog::loadSvgFile(const QString& path) {
    std::vector<CurveSample> samples;
    SetCursorShape(CursorShape::Wait);
    const bool read = ReadSvgSamples(LocalPath(path), samples);
    SetCursorShape(CursorShape::Arrow);
    if (read)
        fitSamples(std::move(samples));
}

void FitDrawingDialog::loadPoints() {
    const QString path = chooseFile(QStringLiteral("Point Files (*.txt *.pts)"));
    if (!path.isEmpty())
        loadPointsFile(path);
}

void FitDrawingDialog::loadSvg() {
    const QString path = chooseFile(QStringLiteral("SVG Files (*.svg)"));
    if (!path.isEmpty())
        loadSvgFile(path);
}

QString FitDrawingDialog::chooseFile(const QString& filter) {
    QFileDialog dialog(this, QString(), fileFolder_.Folder());
    fileFolder_.Prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({filter, QStringLiteral("All Files (*)")});
    // Cancelling returns before Remember, so the folder kept for the next dialog stays the same.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    fileFolder_.Remember(path);
    return path;
}

// --- The hand count ------------------------------------------------------------------------------

// While the slider is dragged the clock follows without a step of its own; the drag is one.
void FitDrawingDialog::handsMoved(int count) {
    if (terms_.empty())
        return;
    // The change opened by sliderPressed already covers this move. A drag from 10 to 14 may pass
    // here four times and still gives one step; a keyboard move finds no drag_ and opens its own.
    if (drag_) {
        applyHands(count);
        return;
    }
    const ClockChange change(session_);
    applyHands(count);
}

void FitDrawingDialog::sliderPressed() {
    // A change already held is kept, because it holds the start of the drag.
    if (!drag_ && !terms_.empty())
        drag_ = std::make_unique<ClockChange>(session_);
}

void FitDrawingDialog::sliderReleased() {
    drag_.reset();
}

void FitDrawingDialog::applyHands(int count) {
    // The count is raised to 1 before the cast, as a negative value would become a huge unsigned
    // one. With 8 terms, a count of 12 gives 8 and a count of -3 gives 1.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 1)), terms_.size());
    // The terms are sorted by decreasing length, so the first n are the n longest hands; the span
    // only views them.
    const std::span<const FittedHand> hands(terms_.data(), n);
    if (ApplyFittedHands(session_.clock, hands, static_cast<int>(samples_.size()))) {
        // New hands can reach further or less far, so the view is refitted, and the trace left by
        // the old hands is wiped.
        session_.clock.FitView(session_.view);
        session_.canvas.Clear();
    }
    showCount();
    emit parametersChanged();
}

void FitDrawingDialog::showCount() {
    // Before the first fit the label stays empty instead of showing the placeholder value 1.
    handsLabel_->setText(hands_->isEnabled() ? QString::number(hands_->value()) : QString());
}

// --- Drawing with the mouse ----------------------------------------------------------------------

// The left button draws on the clock instead of zooming while the dialog is open; the right
// button still zooms out.
bool FitDrawingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_)
        return ControlDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            if (overlay_)
                overlay_->resize(viewport_->size());
            // Returning false lets the viewport handle its own resize as well.
            return false;
        case QEvent::MouseButtonPress:
        // Qt sends a double-click event in place of the second press, so a stroke begun soon after
        // a click would be lost without this case.
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Both tests are needed: a move reports no button() and only the held buttons(), while
            // the release of the left button names it in button() but no longer in buttons().
            const bool left =
                mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton);
            // Once a stroke has begun, other buttons are swallowed too, so a right click cannot
            // zoom the view in the middle of it.
            if (!left && !drawing_)
                return false;
            strokeEvent(event);
            return true;
        }
        default:
            return false;
    }
}

void FitDrawingDialog::strokeEvent(QEvent* event) {
    // The cast relies on eventFilter passing only mouse events. Scaling comes before rounding: at
    // a ratio of 1.5, position 100.4 becomes 150.6 and then pixel 151.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The view's pixels are device pixels.
    const QPoint pixel = (mouse->position() * viewport_->devicePixelRatioF()).toPoint();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton)
                return;
            drawing_ = true;
            // A press drops whatever an unfinished stroke had left.
            stroke_.clear();
            addStrokePoint(pixel);
            break;
        case QEvent::MouseMove:
            // Moves within the same device pixel add no point, so the stroke holds no immediate
            // repeats.
            if (drawing_ && pixel != lastPixel_)
                addStrokePoint(pixel);
            break;
        case QEvent::MouseButtonRelease:
            // Releasing another button during a stroke does not end it.
            if (!drawing_ || mouse->button() != Qt::LeftButton)
                return;
            if (pixel != lastPixel_)
                addStrokePoint(pixel);
            endStroke();
            break;
        default:
            break;
    }
}

void FitDrawingDialog::addStrokePoint(QPoint pixel) {
    lastPixel_ = pixel;
    const Vector2 world = session_.view.PixelToWorld(pixel.x(), pixel.y());
    // Points are stored in world units, so they keep their place on the figure if the view changes
    // later.
    stroke_.push_back({world.x, world.y});
    if (overlay_)
        overlay_->setCurve(stroke_, false);
}

// The stroke is closed from its last point back to its first. A stroke without length (a
// click) fits nothing and leaves the curve shown before.
void FitDrawingDialog::endStroke() {
    drawing_ = false;
    // The raw points lie closer together where the mouse moved slowly; resampling evens them out
    // before the fit, which takes samples as evenly spaced in time.
    std::vector<CurveSample> samples = ResampleByArcLength(stroke_, kArcLengthSamples);
    stroke_.clear();
    if (samples.size() < 2) {
        // The overlay was showing the stroke, so the fitted curve is put back; before a first fit
        // samples_ is empty and the overlay draws nothing.
        if (overlay_)
            overlay_->setCurve(samples_, true);
        return;
    }
    fitSamples(std::move(samples));
}
