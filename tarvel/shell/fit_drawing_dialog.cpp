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
#include "platform/qt/program_file_dialog.h"
#include "platform/sys/cursor.h"
#include "tarvel/clock/curve_files.h"
#include "tarvel/clock/figure_extent.h"
#include "tarvel/clock/stroke_fit.h"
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
        starts_.clear();
        update();
    }
    // Open polylines, one after another: the strokes of a drawing.
    void setStrokes(const std::vector<CurveSample>& points, std::span<const StrokeRange> strokes) {
        curve_.clear();
        starts_.clear();
        for (const StrokeRange& r : strokes) {
            starts_.push_back(curve_.size());
            curve_.insert(curve_.end(), points.begin() + r.first, points.begin() + r.last + 1);
        }
        closed_ = false;
        update();
    }
    const std::vector<CurveSample>& curve() const { return curve_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (curve_.size() < 2)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The view maps to device pixels; the pen keeps its size on a high-density screen.
        const qreal ratio = devicePixelRatioF();
        painter.scale(1 / ratio, 1 / ratio);
        // Dashed and see-through, so the trace shows where it follows the curve closely.
        QPen pen(QColor(255, 200, 0, 200), 2 * ratio, Qt::DashLine);
        painter.setPen(pen);
        const std::size_t lines = std::max<std::size_t>(starts_.size(), 1);
        for (std::size_t i = 0; i < lines; ++i) {
            const std::size_t from = starts_.empty() ? 0 : starts_[i];
            const std::size_t to = i + 1 < starts_.size() ? starts_[i + 1] : curve_.size();
            QPolygon pixels;
            for (std::size_t j = from; j < to; ++j) {
                int x = 0;
                int y = 0;
                if (session_.view.WorldToPixel(curve_[j].x, curve_[j].y, x, y))
                    pixels << QPoint(x, y);
            }
            if (closed_)
                painter.drawPolygon(pixels);
            else
                painter.drawPolyline(pixels);
        }
    }

  private:
    const TarvelSession& session_;
    std::vector<CurveSample> curve_;   // world units
    std::vector<std::size_t> starts_;  // where each stroke starts in curve_; none: one line
    bool closed_ = false;
};

FitDrawingDialog::FitDrawingDialog(TarvelSession& session, FitDrawings& drawings, ClockArea& area,
                                   QWidget* owner)
    : ControlDialog(QStringLiteral("Fit a Drawing"), owner),
      session_(session),
      drawings_(drawings),
      area_(&area),
      viewport_(area.viewport()) {
    createControls();
    overlay_ = new DrawingOverlay(session_, viewport_);
    viewport_->installEventFilter(this);
    showClock();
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
    delete overlay_.data();
    drawing_ = false;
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
    connect(resample_, &QCheckBox::toggled, this, &FitDrawingDialog::resampleToggled);
    auto* files = new QHBoxLayout;
    files->addWidget(loadPoints_);
    files->addWidget(resample_);
    files->addStretch();
    files->addWidget(loadSvg_);

    hands_ = new QSlider(Qt::Horizontal);
    hands_->setObjectName(QStringLiteral("handsSlider"));
    hands_->setRange(1, 1);
    hands_->setMinimumWidth(160);
    hands_->setEnabled(false);
    connect(hands_, &QSlider::valueChanged, this, &FitDrawingDialog::handsMoved);
    connect(hands_, &QSlider::sliderPressed, this, &FitDrawingDialog::sliderPressed);
    connect(hands_, &QSlider::sliderReleased, this, &FitDrawingDialog::sliderReleased);
    handsLabel_ = new QLabel;
    handsLabel_->setObjectName(QStringLiteral("handsLabel"));
    handsLabel_->setMinimumWidth(
        handsLabel_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto* slider = new QHBoxLayout;
    slider->addWidget(new QLabel(QStringLiteral("Hands")));
    slider->addWidget(hands_);
    slider->addWidget(handsLabel_);

    strokesLabel_ = new QLabel;
    strokesLabel_->setObjectName(QStringLiteral("strokesLabel"));
    errorsLabel_ = new QLabel;
    errorsLabel_->setObjectName(QStringLiteral("errorsLabel"));
    // Both texts grow with the strokes drawn: they wrap rather than widen the dialog past the
    // place it was given beside the clock.
    strokesLabel_->setWordWrap(true);
    errorsLabel_->setWordWrap(true);
    addStrokes_ = new QCheckBox(QStringLiteral("&Add each stroke drawn to the drawing"));
    addStrokes_->setObjectName(QStringLiteral("addStrokesBox"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(addStrokes_);
    layout->addLayout(files);
    layout->addWidget(strokesLabel_);
    layout->addLayout(slider);
    layout->addWidget(errorsLabel_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// --- The curve -----------------------------------------------------------------------------------

namespace {

const std::vector<CurveSample> kNoSamples;
const std::vector<FittedHand> kNoTerms;

}  // namespace

const std::vector<CurveSample>& FitDrawingDialog::samples() const {
    return shown_ ? shown_->samples : kNoSamples;
}

const std::vector<FittedHand>& FitDrawingDialog::terms() const {
    return shown_ ? shown_->terms : kNoTerms;
}

const std::vector<CurveSample>& FitDrawingDialog::outline() const {
    return overlay_ ? overlay_->curve() : kNoSamples;
}

void FitDrawingDialog::fitSamples(std::vector<CurveSample> samples) {
    auto drawing = std::make_shared<FittedDrawing>();
    drawing->curve = samples;
    drawing->samples = std::move(samples);
    fitDrawing(std::move(drawing));
}

// The count chosen before stays, as far as the new curve has terms.
void FitDrawingDialog::fitDrawing(std::shared_ptr<FittedDrawing> drawing) {
    if (drawing->samples.size() < 2)
        return;
    drawing->terms = FitAllHands(drawing->samples);
    if (drawing->terms.empty())
        return;
    const int previous = hands_->isEnabled() ? hands_->value() : kStartHands;
    const int count = std::clamp(previous, 1, static_cast<int>(drawing->terms.size()));
    drawings_.Add(drawing);
    shown_ = std::move(drawing);
    sliderChange_ = 0;
    {
        const ClockChange change(session_, "Fit a Drawing");
        applyHands(count);
    }
    showClock();
}

void FitDrawingDialog::loadPointsFile(const QString& path) {
    auto drawing = std::make_shared<FittedDrawing>();
    SetCursorShape(CursorShape::Wait);
    const bool read =
        ReadPointsFile(LocalPath(path), drawing->curve) &&
        (!resample_->isChecked() || ReadPointsSamples(LocalPath(path), true, drawing->samples));
    SetCursorShape(CursorShape::Arrow);
    if (!read)
        return;
    drawing->resampleable = true;
    if (!resample_->isChecked())
        drawing->samples = drawing->curve;
    fitDrawing(std::move(drawing));
}

void FitDrawingDialog::loadSvgFile(const QString& path) {
    auto drawing = std::make_shared<FittedDrawing>();
    SetCursorShape(CursorShape::Wait);
    StrokeLayout layout;
    const bool read = ReadSvgStrokes(LocalPath(path), layout, &drawing->strokes);
    SetCursorShape(CursorShape::Arrow);
    if (!read)
        return;
    const int marks = std::min(static_cast<int>(layout.samples.size()), kMaxFitMarks);
    drawing->spans = JoinSpans(layout, FitTimeStep(marks));
    drawing->strokeRanges = std::move(layout.strokes);
    drawing->samples = std::move(layout.samples);
    drawing->curve = drawing->samples;
    fitDrawing(std::move(drawing));
}

// A points file's curve shown is fitted again, with or without resampling; the box also says
// how the next points file is read.
void FitDrawingDialog::resampleToggled(bool on) {
    if (!shown_ || !shown_->resampleable)
        return;
    auto drawing = std::make_shared<FittedDrawing>(*shown_);
    if (on) {
        drawing->samples = ResampleByArcLength(drawing->curve, kArcLengthSamples);
        if (drawing->samples.empty())
            return;  // a curve without length stays as it is
    } else {
        drawing->samples = drawing->curve;
    }
    fitDrawing(std::move(drawing));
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
    ProgramFileDialog dialog(this, fileFolder_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({filter, QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    fileFolder_.Remember(path);
    return path;
}

// --- The hand count ------------------------------------------------------------------------------

// A movement of the slider is one change of the history: a drag from press to release, or steps
// (keys, clicks beside the handle) that follow each other closely, with nothing else changed in
// between. The history then keeps the state before the movement's first step.
void FitDrawingDialog::handsMoved(int count) {
    if (!shown_)
        return;
    const bool continues = sliderChange_ != 0 && sliderChange_ == session_.changeCount &&
                           (hands_->isSliderDown() ||
                            (sliderTime_.isValid() && sliderTime_.elapsed() < kStepsMergeMs));
    if (continues) {
        applyHands(count);
        session_.NoteChange();
    } else {
        const ClockChange change(session_, "Fit a Drawing");
        applyHands(count);
    }
    sliderChange_ = session_.changeCount;
    sliderTime_.restart();
}

// A drag starts a movement of its own and ends it.
void FitDrawingDialog::sliderPressed() {
    sliderChange_ = 0;
}

void FitDrawingDialog::sliderReleased() {
    sliderChange_ = 0;
}

void FitDrawingDialog::applyHands(int count) {
    const std::vector<FittedHand>& terms = shown_->terms;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 1)), terms.size());
    const std::span<const FittedHand> hands(terms.data(), n);
    if (ApplyFittedHands(session_.clock, hands, static_cast<int>(shown_->samples.size()),
                         shown_->spans)) {
        const WorldBox figure = FigureExtent(session_.clock);
        if (!Contains(VisibleBox(session_.view), figure))
            FitViewToBox(session_.view, figure);
        session_.canvas.Clear();
    }
    showCount();
    emit parametersChanged();
}

void FitDrawingDialog::showClock() {
    shown_ = drawings_.Matching(session_.clock);
    if (!drawing_)
        showOutline();
    {
        const QSignalBlocker blocker(hands_);
        if (shown_) {
            hands_->setRange(1, static_cast<int>(shown_->terms.size()));
            hands_->setValue(session_.clock.handCount);
        }
        hands_->setEnabled(shown_ != nullptr);
    }
    showCount();
    const int drawn = shown_ ? static_cast<int>(shown_->drawnStrokes.size()) : 0;
    const int strokes = shown_ ? shown_->strokes : 0;
    const bool lifted = shown_ && !shown_->spans.empty();
    if (drawn == 1)
        strokesLabel_->setText(QStringLiteral("1 stroke drawn."));
    else if (drawn > 1)
        strokesLabel_->setText(
            QStringLiteral("%1 strokes drawn, traced in order with the pen lifted between them.")
                .arg(drawn));
    else if (strokes == 0)
        strokesLabel_->setText(QString());
    else if (strokes == 1)
        strokesLabel_->setText(QStringLiteral("1 stroke read."));
    else if (lifted)
        strokesLabel_->setText(
            QStringLiteral("%1 strokes read, traced in order with the pen lifted between them.")
                .arg(strokes));
    else
        strokesLabel_->setText(
            QStringLiteral("%1 strokes read, joined in order into one curve.").arg(strokes));
}

void FitDrawingDialog::showCount() {
    handsLabel_->setText(hands_->isEnabled() ? QString::number(hands_->value()) : QString());
    showErrors();
}

// A drawing of strokes shows each stroke; a curve, the closed curve of its samples.
void FitDrawingDialog::showOutline() {
    if (!overlay_)
        return;
    if (shown_ && !shown_->spans.empty())
        overlay_->setStrokes(shown_->samples, shown_->strokeRanges);
    else
        overlay_->setCurve(shown_ ? shown_->samples : kNoSamples, true);
}

// The root mean square distance of the chain from each stroke's samples, in hundredths of the
// drawing's larger side.
void FitDrawingDialog::showErrors() {
    const TarvelClock& clock = session_.clock;
    if (!shown_ || shown_->samples.empty() || !hands_->isEnabled()) {
        errorsLabel_->setText(QString());
        return;
    }
    const std::vector<CurveSample>& samples = shown_->samples;
    const int m = static_cast<int>(samples.size());
    std::vector<StrokeRange> whole{{0, m - 1}};
    const std::span<const StrokeRange> ranges =
        shown_->strokeRanges.empty() ? std::span<const StrokeRange>(whole)
                                     : std::span<const StrokeRange>(shown_->strokeRanges);
    double minX = samples[0].x, maxX = minX, minY = samples[0].y, maxY = minY;
    for (const StrokeRange& r : ranges) {
        for (int n = r.first; n <= r.last; ++n) {
            minX = std::min(minX, samples[n].x);
            maxX = std::max(maxX, samples[n].x);
            minY = std::min(minY, samples[n].y);
            maxY = std::max(maxY, samples[n].y);
        }
    }
    const double size = std::max(maxX - minX, maxY - minY);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(clock.handCount, 1)), shown_->terms.size());
    const std::vector<double> errors =
        StrokeErrors(samples, ranges, std::span(shown_->terms).first(count), clock.timeStep);
    QStringList parts;
    for (const double e : errors)
        parts << QStringLiteral("%1 %").arg(size > 0.0 ? 100.0 * e / size : 0.0, 0, 'f', 2);
    errorsLabel_->setText((errors.size() == 1
                               ? QStringLiteral("Fit error: %1 of the drawing's size")
                               : QStringLiteral("Fit error by stroke: %1 of the drawing's size"))
                              .arg(parts.join(QStringLiteral(", "))));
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
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool left =
                mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton);
            // With Space held the left button pans, as without the dialog.
            if ((!left || (area_ && area_->panKeyDown())) && !drawing_)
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
    if (addStrokes_->isChecked()) {
        std::vector<std::vector<CurveSample>> strokes;
        if (shown_)
            strokes = shown_->drawnStrokes;
        strokes.push_back(std::move(stroke_));
        stroke_.clear();
        if (!fitStrokes(std::move(strokes)))
            showOutline();
        return;
    }
    auto drawn = std::make_shared<FittedDrawing>();
    drawn->curve = std::move(stroke_);
    stroke_.clear();
    drawn->samples = ResampleByArcLength(drawn->curve, kArcLengthSamples);
    if (drawn->samples.size() < 2) {
        showOutline();
        return;
    }
    fitDrawing(std::move(drawn));
}

// The strokes drawn so far, traced in order with the pen lifted between them. False when none
// has length (a click), with nothing changed.
bool FitDrawingDialog::fitStrokes(std::vector<std::vector<CurveSample>> strokes) {
    StrokeLayout layout;
    if (!LayOutStrokes(strokes, kArcLengthSamples, layout))
        return false;
    auto drawn = std::make_shared<FittedDrawing>();
    for (const std::vector<CurveSample>& stroke : strokes)
        drawn->curve.insert(drawn->curve.end(), stroke.begin(), stroke.end());
    drawn->spans = JoinSpans(layout, FitTimeStep(kArcLengthSamples));
    drawn->strokeRanges = std::move(layout.strokes);
    drawn->samples = std::move(layout.samples);
    drawn->drawnStrokes = std::move(strokes);
    fitDrawing(std::move(drawn));
    return true;
}
