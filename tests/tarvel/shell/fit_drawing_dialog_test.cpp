#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/figure_extent.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/trace_strokes.h"
#include "tarvel/shell/clock_area.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/figure_status.h"
#include "tarvel/shell/fit_drawing_dialog.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

// Builds the event by hand so that button and buttons can differ: a move has no button of its own
// but carries the left one as held. sendEvent delivers at once, so the handler has finished when
// this returns and the caller can check the state without waiting.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A stroke with the left button through the pixels, in order.
void Stroke(QWidget* client, const std::vector<QPoint>& pixels) {
    // The list must not be empty, since front() and back() are read without a check. One pixel
    // gives a press and a release with no move.
    Mouse(client, QEvent::MouseButtonPress, pixels.front(), Qt::LeftButton, Qt::LeftButton);
    for (std::size_t i = 1; i < pixels.size(); ++i)
        Mouse(client, QEvent::MouseMove, pixels[i], Qt::NoButton, Qt::LeftButton);
    Mouse(client, QEvent::MouseButtonRelease, pixels.back(), Qt::LeftButton, Qt::NoButton);
}

// A five-pointed star about a pixel centre, traced point by point.
std::vector<QPoint> Star(QPoint centre, double radius) {
    std::vector<QPoint> pixels;
    // The end is inclusive, so there are 51 points and the last, at a full turn, falls on the
    // first and closes the curve.
    for (int i = 0; i <= 50; ++i) {
        const double a = 2.0 * M_PI * i / 50.0;
        // The radius swings five times between 0.2 and 1.0 of the given one. With radius 100, i =
        // 0 gives r = 100 at the centre's right, and i = 5 (36 degrees) gives r = 20 and the
        // offset (16, -11) in pixels. The y offset is subtracted because pixel rows grow
        // downwards.
        const double r = radius * (0.6 + 0.4 * std::cos(5.0 * a));
        pixels.emplace_back(centre.x() + static_cast<int>(r * std::cos(a)),
                            centre.y() - static_cast<int>(r * std::sin(a)));
    }
    return pixels;
}

// The result depends on the view as it is at the call. Called after a stroke, it would use the
// view that the fit has changed and give other points.
std::vector<CurveSample> WorldOf(const WorldWindow& view, const std::vector<QPoint>& pixels) {
    std::vector<CurveSample> world;
    for (QPoint p : pixels) {
        const Vector2 w = view.PixelToWorld(p.x(), p.y());
        world.push_back({w.x, w.y});
    }
    return world;
}

// The clock's active hands are the first count terms, applied as the model applies them.
bool ClockIsFit(const TarvelClock& clock, const std::vector<FittedHand>& terms, int count,
                int marks) {
    // Works on a copy, so the clock under test is left alone. count must not exceed terms.size(),
    // because the span is made without a check.
    TarvelClock expected = clock;
    ApplyFittedHands(expected, std::span<const FittedHand>(terms.data(), count), marks);
    if (clock.handCount != count || clock.timeStep != expected.timeStep)
        return false;
    for (int i = 0; i < count; ++i) {
        const Hand& h = clock.hands[i];
        const Hand& e = expected.hands[i];
        // Exact comparison is meant: both sides come from the same terms by the same arithmetic.
        // Hands beyond count are not looked at, as the clock's vector may be longer than its
        // active part.
        if (h.rate != e.rate || h.length != e.length || h.phase != e.phase)
            return false;
    }
    return true;
}

}  // namespace

class FitDrawingDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = ShownMainWindow();
        SeedRandom(5);
        dialog_ = OpenDialog(*window_, window_->fitDrawingAction(), &MainWindow::fitDrawingDialog);
        QVERIFY(dialog_);
        // Mouse events go to the viewport, the part of the scroll area that receives them, not to
        // the area itself.
        client_ = window_->clockArea()->viewport();
    }
    void cleanup() {
        // The dialog is a child of the window and dies with it, so the plain pointer is cleared
        // afterwards.
        window_.reset();
        dialog_ = nullptr;
    }

    void opensFromTheControlsMenuOnce() {
        QVERIFY(window_->fitDrawingAction()->isChecked());
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Fit a Drawing"));
        QCOMPARE(dialog_->resampleBox()->text(), QStringLiteral("Resample"));
        // Before a fit there are no terms for the slider to choose from.
        QVERIFY(!dialog_->handsSlider()->isEnabled());
        // The item is already checked here, so this is a second command to a dialog that is open.
        window_->fitDrawingAction()->trigger();
        QCOMPARE(window_->findChildren<FitDrawingDialog*>().size(), 1);
    }

    // A curve drawn with the mouse: resampled by arc length, one hand per term with the longest
    // first, as many as the slider says; one step of the history, which Undo takes back.
    void drawnCurveIsFitted() {
        TarvelSession& s = *window_->session();
        const ClockState before = CaptureState(s.clock, s.view);
        const WorldWindow viewBefore = s.view;
        const std::vector<QPoint> star = Star(QPoint(200, 150), 100.0);
        const std::vector<CurveSample> drawn = WorldOf(s.view, star);
        Stroke(client_, star);

        const std::vector<CurveSample> samples = ResampleByArcLength(drawn, kArcLengthSamples);
        QCOMPARE(dialog_->samples(), samples);
        QCOMPARE(dialog_->terms(), FitAllHands(samples));
        QSlider* slider = dialog_->handsSlider();
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), static_cast<int>(dialog_->terms().size()));
        QCOMPARE(slider->value(), FitDrawingDialog::kStartHands);
        QCOMPARE(dialog_->handsLabel()->text(), QStringLiteral("10"));
        QVERIFY(ClockIsFit(s.clock, dialog_->terms(), 10, kArcLengthSamples));
        for (std::size_t i = 1; i < 10; ++i)
            QVERIFY(std::abs(s.clock.hands[i].length) <= std::abs(s.clock.hands[i - 1].length));
        // Fitted where it was drawn: the view stays.
        QVERIFY(SameView(s.view, viewBefore));
        QCOMPARE(dialog_->outline(), samples);
        QCOMPARE(s.history.UndoCount(), 1);
        window_->tick();
        QCOMPARE(window_->figureStatus()->text(),
                 QString::fromStdString(DescribeFigure(AnalyzeFigure(s.clock))));

        window_->editCommands()->undoAction()->trigger();
        QVERIFY(before.SameSettings(s.clock, s.view));
        // The clock is no fit of the drawing any more: no outline, no slider.
        QVERIFY(dialog_->outline().empty());
        QVERIFY(!slider->isEnabled());
        window_->editCommands()->redoAction()->trigger();
        QCOMPARE(dialog_->outline(), samples);
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->value(), s.clock.handCount);
    }

    // Zoomed in twice away from the origin, a small star drawn at the window's centre is fitted
    // there and as large: the view stays, the figure covers the star's pixels, and the constant
    // term (the hand of rate 0) reaches from the origin to the star's centre.
    void zoomedDrawingIsFittedWhereDrawn() {
        TarvelSession& s = *window_->session();
        s.view.ZoomAtPixel(s.view.pixelWidth / 4, s.view.pixelHeight / 4, MainWindow::kZoomIn);
        s.view.ZoomAtPixel(s.view.pixelWidth / 2, s.view.pixelHeight / 2, MainWindow::kZoomIn);
        const WorldWindow zoomed = s.view;
        const QPoint centre(s.view.pixelWidth / 2, s.view.pixelHeight / 2);
        const std::vector<QPoint> star = Star(centre, 40.0);
        const std::vector<CurveSample> drawn = WorldOf(s.view, star);
        Stroke(client_, star);
        QVERIFY(!dialog_->samples().empty());
        QVERIFY(SameView(s.view, zoomed));

        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, sumX = 0, sumY = 0;
        for (const CurveSample& p : dialog_->samples()) {
            sumX += p.x;
            sumY += p.y;
        }
        for (const CurveSample& p : drawn) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const WorldBox figure = FigureExtent(s.clock);
        const double width = maxX - minX;
        QVERIFY(std::abs((figure.maxX - figure.minX) - width) < 0.2 * width);
        QVERIFY(std::abs((figure.minX + figure.maxX) / 2 - (minX + maxX) / 2) < 0.1 * width);
        QVERIFY(std::abs((figure.minY + figure.maxY) / 2 - (minY + maxY) / 2) < 0.1 * width);
        const double n = static_cast<double>(dialog_->samples().size());
        bool constant = false;
        for (int i = 0; i < s.clock.handCount; ++i) {
            const Hand& h = s.clock.hands[i];
            if (h.rate != 0.0)
                continue;
            constant = true;
            QVERIFY(std::abs(h.length * std::cos(h.phase) - sumX / n) < 1e-9 * (1 + h.length));
            QVERIFY(std::abs(h.length * std::sin(h.phase) - sumY / n) < 1e-9 * (1 + h.length));
        }
        QVERIFY(constant);

        // A figure that would leave the view is fitted to: all of it in view, as large as fits.
        const double far = s.view.halfWidth * 4;
        std::vector<CurveSample> wide;
        for (int k = 0; k < 64; ++k) {
            const double a = 2 * M_PI * k / 64;
            wide.push_back(
                {zoomed.center.x + far * std::cos(a), zoomed.center.y + far * std::sin(a)});
        }
        dialog_->fitSamples(wide);
        QVERIFY(Contains(VisibleBox(s.view), FigureExtent(s.clock)));
        QVERIFY(s.view.halfWidth > far && s.view.halfWidth < far * 2);
    }

    // Each step of the slider from the keyboard is a change; a drag, however far, is one.
    void sliderFollowsTheHandCount() {
        TarvelSession& s = *window_->session();
        Stroke(client_, Star(QPoint(180, 140), 90.0));
        QSlider* slider = dialog_->handsSlider();
        slider->setValue(3);
        QVERIFY(ClockIsFit(s.clock, dialog_->terms(), 3, kArcLengthSamples));
        // The stroke made the first entry and the slider step the second.
        QCOMPARE(s.history.UndoCount(), 2);
        QCOMPARE(window_->figureStatus()->text(),
                 QString::fromStdString(DescribeFigure(AnalyzeFigure(s.clock))));

        const ClockState beforeDrag = CaptureState(s.clock, s.view);
        // Marks the slider as held by the mouse, which is how a drag differs from single steps by
        // key.
        slider->setSliderDown(true);
        for (int n : {5, 12, 30, 50}) {
            slider->setValue(n);
            QVERIFY(ClockIsFit(s.clock, dialog_->terms(), n, kArcLengthSamples));
            QCOMPARE(dialog_->handsLabel()->text(), QString::number(n));
        }
        slider->setSliderDown(false);
        // Four values were set during the drag, but the count goes from 2 to 3 only. Undo
        // therefore returns to the state before the drag, with 3 hands, and not to 30.
        QCOMPARE(s.history.UndoCount(), 3);
        window_->editCommands()->undoAction()->trigger();
        QVERIFY(beforeDrag.SameSettings(s.clock, s.view));
        QCOMPARE(s.clock.handCount, 3);
    }

    // A click without a stroke fits nothing and does not zoom; the right button still zooms
    // out. Once the dialog is closed the left button zooms again.
    void leftButtonDrawsWhileOpen() {
        TarvelSession& s = *window_->session();
        const double halfWidth = s.view.halfWidth;
        // Press and release on one pixel: no curve, so there is nothing to fit, and the open
        // dialog keeps the click from zooming.
        QTest::mouseClick(client_, Qt::LeftButton, {}, QPoint(50, 60));
        QCOMPARE(s.view.halfWidth, halfWidth);
        QVERIFY(dialog_->samples().empty());
        QVERIFY(!s.history.CanUndo());
        QTest::mouseClick(client_, Qt::RightButton, {}, QPoint(50, 60));
        QCOMPARE(s.view.halfWidth, halfWidth * MainWindow::kZoomOut);

        dialog_->close();
        // The dialog goes away in the event loop after close(), so the test has to wait before the
        // left button can zoom again.
        QTRY_VERIFY(!window_->fitDrawingDialog());
        QTest::mouseClick(client_, Qt::LeftButton, {}, QPoint(50, 60));
        QCOMPARE(s.view.halfWidth, halfWidth * MainWindow::kZoomOut * MainWindow::kZoomIn);
    }

    // A points file is taken as samples evenly spaced in time: the clock that made them comes
    // back; with "Resample" they are spaced by arc length first.
    void pointsFileIsFitted_data() {
        QTest::addColumn<bool>("resample");
        QTest::newRow("as samples") << false;
        QTest::newRow("resampled") << true;
    }
    void pointsFileIsFitted() {
        QFETCH(bool, resample);
        TarvelSession& s = *window_->session();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("curve.txt"));
        std::vector<CurveSample> points;
        {
            // The inner block ends before the file is loaded, so the destructor has flushed and
            // closed it by then.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
            for (int n = 0; n < 16; ++n) {
                // Dividing by 16 leaves out the end point, which would repeat the first. The curve
                // is a hand of length 2 at rate 1 plus one of length 0.5 at rate -3: n = 0 gives
                // (2.5, 0) and n = 4 gives (0, 2.5).
                const double t = 2.0 * M_PI * n / 16.0;
                const CurveSample p{2.0 * std::cos(t) + 0.5 * std::cos(-3.0 * t),
                                    2.0 * std::sin(t) + 0.5 * std::sin(-3.0 * t)};
                points.push_back(p);
                // Seventeen significant digits bring a double back unchanged, so the samples read
                // from the file can be compared with the ones in memory.
                file.write(QByteArray::number(p.x, 'g', 17) + " " +
                           QByteArray::number(p.y, 'g', 17) + "\n");
            }
        }
        dialog_->resampleBox()->setChecked(resample);
        dialog_->loadPointsFile(path);
        const std::vector<CurveSample> expected =
            resample ? ResampleByArcLength(points, kArcLengthSamples) : points;
        QCOMPARE(dialog_->samples().size(), expected.size());
        QCOMPARE(dialog_->terms(), FitAllHands(expected));
        // Guards ClockIsFit's span in case the fit gives fewer than ten terms.
        const int count = std::min(10, static_cast<int>(dialog_->terms().size()));
        QVERIFY(ClockIsFit(s.clock, dialog_->terms(), count, static_cast<int>(expected.size())));
        // Spacing by arc length changes the timing along the curve, so the two original terms can
        // be expected only from the samples as written.
        if (!resample) {
            // The two terms of the curve lead, with their rates.
            QCOMPARE(s.clock.hands[0].rate, 1.0);
            QCOMPARE(s.clock.hands[1].rate, -3.0);
            QVERIFY(std::abs(s.clock.hands[0].length - 2.0) < 1e-9);
            QVERIFY(std::abs(s.clock.hands[1].length - 0.5) < 1e-9);
        }
    }

    // Steps of the slider close one after another are one change; after an undo or a redo the
    // slider says the clock's hand count.
    void sliderStepsAreOneChange() {
        TarvelSession& s = *window_->session();
        Stroke(client_, Star(QPoint(180, 140), 90.0));
        QSlider* slider = dialog_->handsSlider();
        for (int n : {11, 12, 13, 14})
            slider->setValue(n);
        QCOMPARE(s.clock.handCount, 14);
        QCOMPARE(s.history.UndoCount(), 2);
        window_->editCommands()->undoAction()->trigger();
        QCOMPARE(s.clock.handCount, 10);
        QCOMPARE(slider->value(), 10);
        QCOMPARE(dialog_->handsLabel()->text(), QStringLiteral("10"));
        window_->editCommands()->redoAction()->trigger();
        QCOMPARE(slider->value(), 14);
        // An undo in between ends the movement: the next step is a change of its own.
        window_->editCommands()->undoAction()->trigger();
        slider->setValue(9);
        QCOMPARE(s.history.UndoCount(), 2);
        window_->editCommands()->undoAction()->trigger();
        QCOMPARE(slider->value(), 10);
    }

    // The dialog, closed and opened again, shows the drawing the clock is a fit of.
    void reopenedDialogKeepsTheDrawing() {
        TarvelSession& s = *window_->session();
        Stroke(client_, Star(QPoint(180, 140), 90.0));
        dialog_->handsSlider()->setValue(7);
        const std::vector<CurveSample> samples = dialog_->samples();
        dialog_->close();
        QTRY_VERIFY(!window_->fitDrawingDialog());
        dialog_ = OpenDialog(*window_, window_->fitDrawingAction(), &MainWindow::fitDrawingDialog);
        QVERIFY(dialog_);
        QCOMPARE(dialog_->samples(), samples);
        QCOMPARE(dialog_->outline(), samples);
        QVERIFY(dialog_->handsSlider()->isEnabled());
        QCOMPARE(dialog_->handsSlider()->value(), 7);
        QCOMPARE(s.clock.handCount, 7);
    }

    // "Resample" fits the points file shown again, as one change.
    void resampleRefitsTheCurveShown() {
        TarvelSession& s = *window_->session();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("curve.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
            for (int n = 0; n < 16; ++n) {
                const double t = 2.0 * M_PI * n / 16.0;
                file.write(QByteArray::number(3 * std::cos(t), 'g', 17) + " " +
                           QByteArray::number(std::sin(t), 'g', 17) + "\n");
            }
        }
        dialog_->loadPointsFile(path);
        QCOMPARE(dialog_->samples().size(), std::size_t{16});
        dialog_->resampleBox()->setChecked(true);
        QCOMPARE(dialog_->samples().size(), static_cast<std::size_t>(kArcLengthSamples));
        QVERIFY(ClockIsFit(s.clock, dialog_->terms(), 10, kArcLengthSamples));
        QCOMPARE(s.history.UndoCount(), 2);
        dialog_->resampleBox()->setChecked(false);
        QCOMPARE(dialog_->samples().size(), std::size_t{16});
        window_->editCommands()->undoAction()->trigger();
        QCOMPARE(dialog_->samples().size(), static_cast<std::size_t>(kArcLengthSamples));
    }

    // An SVG file's strokes are counted in the dialog.
    void svgStrokesAreCounted() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("squares.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "<svg xmlns='http://www.w3.org/2000/svg'>"
            "<path d='M0 0 H10 V10 H0 Z M20 0 H30 V10 H20 Z'/><rect x='40' width='10' "
            "height='10'/></svg>");
        file.close();
        dialog_->loadSvgFile(path);
        QCOMPARE(
            dialog_->strokesLabel()->text(),
            QStringLiteral("3 strokes read, traced in order with the pen lifted between them."));
        const TarvelClock& clock = window_->session()->clock;
        const WorldBox figure = FigureExtent(clock);
        QVERIFY(figure.maxX - figure.minX > 2 * (figure.maxY - figure.minY));
        QCOMPARE(clock.penUpSpans.size(), std::size_t{3});
        QVERIFY(dialog_->errorsLabel()->text().startsWith(QStringLiteral("Fit error by stroke: ")));
        QCOMPARE(dialog_->errorsLabel()->text().count(QStringLiteral("%")), 3);
    }

    // With "Add each stroke drawn to the drawing", two strokes drawn apart are traced by one
    // chain that lifts its pen between them: the trace has a stroke for each and no ink in the
    // gap between them; each slider movement shows the error of each stroke anew.
    void drawnStrokesAreTracedWithThePenLifted() {
        TarvelSession& s = *window_->session();
        dialog_->addStrokesBox()->setChecked(true);
        const auto square = [](int left) {
            return std::vector<QPoint>{
                {left, 100}, {left + 60, 100}, {left + 60, 160}, {left, 160}, {left, 100}};
        };
        Stroke(client_, square(60));
        QCOMPARE(dialog_->strokesLabel()->text(), QStringLiteral("1 stroke drawn."));
        Stroke(client_, square(200));
        QCOMPARE(
            dialog_->strokesLabel()->text(),
            QStringLiteral("2 strokes drawn, traced in order with the pen lifted between them."));
        QCOMPARE(static_cast<int>(dialog_->samples().size()), kArcLengthSamples);
        QCOMPARE(s.clock.penUpSpans.size(), std::size_t{2});
        QCOMPARE(dialog_->errorsLabel()->text().count(QStringLiteral("%")), 2);

        dialog_->handsSlider()->setValue(120);
        const QString errors = dialog_->errorsLabel()->text();
        while (s.clock.markCount() < s.clock.markCapacity)
            s.clock.Step();
        const std::vector<TraceStroke> strokes = TraceStrokes(s.clock);
        QCOMPARE(strokes.size(), std::size_t{2});
        const double gapLeft = s.view.PixelToWorld(130, 0).x;
        const double gapRight = s.view.PixelToWorld(190, 0).x;
        for (const TraceStroke& stroke : strokes) {
            for (const Vector2& p : stroke.points)
                QVERIFY2(p.x < gapLeft || p.x > gapRight, "ink between the strokes");
        }
        dialog_->handsSlider()->setValue(20);
        QVERIFY(dialog_->errorsLabel()->text() != errors);

        // Without the box a stroke is a curve of its own again, closed, the pen never lifted.
        dialog_->addStrokesBox()->setChecked(false);
        Stroke(client_, Star(QPoint(200, 150), 80.0));
        QVERIFY(s.clock.penUpSpans.empty());
        QCOMPARE(dialog_->strokesLabel()->text(), QString());
    }

    void svgFileIsFitted() {
        TarvelSession& s = *window_->session();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("square.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "<svg xmlns='http://www.w3.org/2000/svg'><path d='M 0 0 H 40 V 40 H 0 Z'/>"
            "<defs><path d='M 0 0 L 1 1'/></defs></svg>");
        file.close();
        dialog_->loadSvgFile(path);
        QCOMPARE(static_cast<int>(dialog_->samples().size()), kArcLengthSamples);
        QCOMPARE(s.clock.handCount, FitDrawingDialog::kStartHands);
        // A square's terms turn at rates one apart from another by multiples of 4 (1, -3, 5,
        // -7, ... or, the other way round, -1, 3, -5, ...): a figure of 4-fold symmetry.
        const auto residue = [](double rate) { return (static_cast<int>(rate) % 4 + 4) % 4; };
        for (int i = 1; i < s.clock.handCount; ++i)
            QCOMPARE(residue(s.clock.hands[i].rate), residue(s.clock.hands[0].rate));
        QCOMPARE(AnalyzeFigure(s.clock).symmetryOrder, 4);
    }

    // A file the readers refuse has been reported and changes nothing.
    void refusedFileChangesNothing() {
        TarvelSession& s = *window_->session();
        WarningCapture warnings;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A single point makes no curve.
        file.write("1 2\n");
        file.close();
        const ClockState before = CaptureState(s.clock, s.view);
        dialog_->loadPointsFile(path);
        QCOMPARE(warnings.entries.size(), std::size_t{1});
        QCOMPARE(warnings.entries[0].caption, path.toStdString());
        QVERIFY(before.SameSettings(s.clock, s.view));
        QVERIFY(!s.history.CanUndo());
        QVERIFY(!dialog_->handsSlider()->isEnabled());
    }

    // The fitted clock is an ordinary clock: Randomize works on it and is undone to it.
    void fittedClockIsAnOrdinaryClock() {
        TarvelSession& s = *window_->session();
        Stroke(client_, Star(QPoint(150, 150), 80.0));
        // Taken after the fit, so undo must return to the fitted clock and not to the one the
        // window opened with.
        const ClockState fitted = CaptureState(s.clock, s.view);
        s.randomizeFlags = RANDOM_LENGTHS;
        QuickZapDialog* zap =
            OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QTest::mouseClick(zap->randomizeButton(), Qt::LeftButton);
        QVERIFY(!fitted.SameSettings(s.clock, s.view));
        window_->editCommands()->undoAction()->trigger();
        QVERIFY(fitted.SameSettings(s.clock, s.view));
    }

  private:
    std::unique_ptr<MainWindow> window_;
    // Not owned: the window deletes it.
    FitDrawingDialog* dialog_ = nullptr;
    QWidget* client_ = nullptr;
};

QTEST_MAIN(FitDrawingDialogTest)
#include "fit_drawing_dialog_test.moc"
