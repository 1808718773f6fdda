#include "tarvel/batch/batch_runner.h"

#include <algorithm>
#include <ostream>
#include <span>
#include <vector>

#include "common/json_output.h"
#include "common/movie_recording.h"
#include "common/picture_format.h"
#include "common/screen_canvas.h"
#include "common/standard_output.h"
#include "platform/sys/file.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"
#include "tarvel/batch/state_json.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/curve_files.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/plot/clock_plot.h"
#include "tarvel/session/tarvel_session.h"

namespace {

constexpr const char* kProgram = "tarvel-batch";

// Notes whether a warning was shown, and passes it on to the sink it stands in for. A value the
// clock refused has been reported; the run goes on with the clock as it was and fails at its end.
class WarningNotes final : public WarningSink {
  public:
    WarningNotes() : next_(SetWarningSink(this)) {}
    ~WarningNotes() override { SetWarningSink(next_); }
    WarningNotes(const WarningNotes&) = delete;
    WarningNotes& operator=(const WarningNotes&) = delete;

    void Warning(std::string_view caption, std::string_view text) override {
        ++count;
        next_->Warning(caption, text);
    }
    void Fatal(std::string_view caption, std::string_view text) override {
        next_->Fatal(caption, text);
    }

    int count = 0;  // the warnings the run fails for

  private:
    WarningSink* next_;
};

struct Run {
    TarvelSession& session;
    WarningNotes& warnings;
    std::ostream& out;
    std::ostream& err;
    const MovieSettings& movie;
    int failure = kBatchFailed;  // the exit status when an action stops the run
    bool resample;               // --resample: points files are resampled by arc length
    // The last fit, kept while the clock's hands are as it left them, so that --hands can
    // apply it again with another number of terms.
    std::vector<FittedHand> fit;
    int fitMarks = 0;
    std::vector<PenUpSpan> fitSpans;  // the pen lifted over the joins of a drawing's strokes
    bool fitHeld = false;
    PlotSettings plot;  // --plot's settings so far
};

// Everything that changes the hands or the time step otherwise ends the hold of a fit.
bool ReshapesClock(BatchActionKind kind) {
    switch (kind) {
        case BatchActionKind::kPreset:
        case BatchActionKind::kRandomize:
        case BatchActionKind::kPermute:
        case BatchActionKind::kTimeStep:
        case BatchActionKind::kLength:
        case BatchActionKind::kRate:
        case BatchActionKind::kPhase:
        case BatchActionKind::kLoad:
            return true;
        default:
            return false;
    }
}

// The fit's first `hands` terms (all when there are fewer) made the clock's hands.
bool ApplyFit(Run& run, int hands) {
    const std::size_t count = std::min(run.fit.size(), static_cast<std::size_t>(hands));
    return ApplyFittedHands(run.session.clock, std::span(run.fit).first(count), run.fitMarks,
                            run.fitSpans);
}

// --fit-points and --fit-svg: the readers warn about a file they refuse.
bool FitDrawing(Run& run, const BatchAction& a) {
    StrokeLayout drawing;
    if (a.kind == BatchActionKind::kFitPoints) {
        std::vector<CurveSample> samples;
        if (!ReadPointsSamples(a.path, run.resample, samples))
            return false;
        drawing = WholeCurveLayout(std::move(samples));
    } else if (!ReadSvgStrokes(a.path, drawing)) {
        return false;
    }
    const std::vector<CurveSample>& samples = drawing.samples;
    run.fit = FitAllHands(samples);
    run.fitMarks = static_cast<int>(samples.size());
    run.fitSpans = JoinSpans(drawing, FitTimeStep(std::min(run.fitMarks, kMaxFitMarks)));
    run.fitHeld = ApplyFit(run, run.session.clock.handCount);
    if (!run.fitHeld)
        run.err << kProgram << ": the drawing of " << a.path << " cannot be fitted\n";
    return run.fitHeld;
}

// The screen is as large as the window here: the canvas, made screen-sized as the window makes
// it, is then W x H.
ScreenMetrics ScreenOfSize(int width, int height) {
    ScreenMetrics m = GetScreenMetrics();
    m.screenWidth = width;
    m.screenHeight = height;
    return m;
}

// --out: the canvas as a BMP file, written as the program saves a bitmap, or as a PNG file
// of the same pixels, holding the clock's parameter file, for a name ending in ".png".
bool SaveCanvas(const ScreenCanvas& canvas, const TarvelClock& clock, const std::string& path) {
    const std::string source = ClockFileText(clock);
    const Bitmap* picture = canvas.Picture();
    const PixelRect whole =
        picture ? PixelRect{0, 0, picture->Width(), picture->Height()} : PixelRect{};
    return SavePicture(path, PictureFormatForName(path), picture, whole,
                       PictureText{kTarvelClockKeyword, source});
}

// Ticks exactly as the program's run loop, up to a fatal error.
void RunTicks(TarvelSession& session, int count) {
    for (int n = 0; n < count && !FatalRequested(); ++n)
        session.Tick();
}

// --movie: the canvas now, then after every K ticks; a fatal error ends it without a file.
bool RecordCanvasMovie(TarvelSession& session, const MovieSettings& settings,
                       const std::string& path) {
    const ScreenCanvas& canvas = session.canvas;
    const std::string source = ClockFileText(session.clock);
    return RecordMovie(
        path, settings, [&canvas] { return canvas.Picture(); },
        [&session] {
            session.Tick();
            return !FatalRequested();
        },
        PictureText{kTarvelClockKeyword, source});
}

// The bare model operation of one action; false stops the run.
bool RunAction(Run& run, const BatchAction& a) {
    TarvelSession& s = run.session;
    const MovieSettings& movie = run.movie;
    TarvelClock& clock = s.clock;
    switch (a.kind) {
        case BatchActionKind::kHands: {
            // A count the clock refuses is a bad value, like one the parser refuses.
            const bool applied = run.fitHeld ? a.integer >= 1 && ApplyFit(run, a.integer)
                                             : clock.SetHandCount(a.integer);
            if (!applied) {
                run.err << kProgram << ": hand count " << a.integer << " refused\n";
                run.failure = kBatchBadOptions;
                return false;
            }
            break;
        }
        case BatchActionKind::kPreset:
            clock.ApplyPreset(a.integer);
            break;
        case BatchActionKind::kRandomize:
            clock.Randomize(a.integer);
            break;
        case BatchActionKind::kPermute:
            clock.Permute();
            break;
        case BatchActionKind::kTimeStep:
            clock.SetTimeStep(a.value);
            break;
        case BatchActionKind::kSelect:
            clock.SelectHand(a.integer);
            break;
        case BatchActionKind::kLength:
            clock.SetLength(clock.selectedHand, a.value);
            clock.Reset();
            break;
        case BatchActionKind::kRate:
            clock.ChangeAsOne([&] {
                clock.SetRate(clock.selectedHand, a.value);
                clock.Reset();
            });
            break;
        case BatchActionKind::kPhase:
            clock.SetPhase(clock.selectedHand, a.value);
            clock.Reset();
            break;
        case BatchActionKind::kLoad: {
            // Load and Save show their own warnings; a file not read or written ends the run. A
            // file cut short has been applied as far as it goes: its warning is a notice the run
            // does not fail for.
            const int warned = run.warnings.count;
            const ClockFileOutcome outcome = LoadClockFile(clock, a.path);
            if (outcome == ClockFileOutcome::kNotRead)
                return false;
            if (outcome == ClockFileOutcome::kCutShort)
                run.warnings.count = warned;
            break;
        }
        case BatchActionKind::kSave:
            if (!clock.Save(a.path))
                return false;
            break;
        case BatchActionKind::kStyle:
            clock.SetDisplayStyle(a.integer);
            break;
        case BatchActionKind::kErase:
            clock.eraseOldImages = a.integer;
            break;
        case BatchActionKind::kSmooth:
            clock.smoothTrace = a.integer;
            break;
        case BatchActionKind::kKeepAspect:
            s.view.SetKeepAspect(a.integer);
            break;
        case BatchActionKind::kFit:
            clock.FitView(s.view);
            break;
        case BatchActionKind::kZoom:
            s.view.ZoomAtPixel(a.px, a.py, a.value);
            break;
        case BatchActionKind::kSteps:
            RunTicks(s, a.integer);
            break;
        case BatchActionKind::kOut:
            if (!SaveCanvas(s.canvas, clock, a.path))
                return false;
            break;
        case BatchActionKind::kSvg:
            // The warning names the file; a file not written ends the run.
            if (!s.ExportFigure(a.path))
                return false;
            break;
        case BatchActionKind::kSvgHands:
            s.figureOptions.hands = a.integer != 0;
            break;
        case BatchActionKind::kSvgPxMm:
            s.figureOptions.millimetresPerPixel = a.value;
            break;
        case BatchActionKind::kSvgPenMm:
            s.figureOptions.penMillimetres = a.value;
            break;
        case BatchActionKind::kPlot: {
            // The warning names the file; a file not written ends the run.
            run.plot.hands = s.figureOptions.hands;
            PlotReport report;
            if (!SaveClockPlot(a.path, clock, s.view, run.plot, report))
                return false;
            run.err << kProgram << ": " << a.path << ": "
                    << PlotReportText(report, run.plot.feedMmPerMinute) << "\n";
            break;
        }
        case BatchActionKind::kPlotPage:
            run.plot.page = PageOf(PaperSizes()[a.integer], a.px != 0, run.plot.page.marginMm);
            s.figureOptions.page = run.plot.page;
            break;
        case BatchActionKind::kPlotMargin:
            run.plot.page.marginMm = a.value;
            if (s.figureOptions.page)
                s.figureOptions.page->marginMm = a.value;
            break;
        case BatchActionKind::kPlotTolerance:
            run.plot.toleranceMm = a.value;
            break;
        case BatchActionKind::kPlotPenUp:
            run.plot.penUp = a.path;
            break;
        case BatchActionKind::kPlotPenDown:
            run.plot.penDown = a.path;
            break;
        case BatchActionKind::kPlotFeed:
            run.plot.feedMmPerMinute = a.value;
            break;
        case BatchActionKind::kMovie:
            if (!RecordCanvasMovie(s, movie, a.path))
                return false;
            break;
        case BatchActionKind::kState:
            if (!WriteJsonOutput(a.path, TarvelStateJson(clock, s.view), kProgram, "state", run.out,
                                 run.err))
                return false;
            break;
        case BatchActionKind::kFitPoints:
        case BatchActionKind::kFitSvg:
            if (!FitDrawing(run, a))
                return false;
            break;
    }
    if (ReshapesClock(a.kind))
        run.fitHeld = false;
    return !FatalRequested();
}

}  // namespace

int RunTarvelBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    ClearFatalRequest();

    // The window's creation and first resize; the screen is as large as the window here.
    const ScopedScreenMetrics screen(ScreenOfSize(options.width, options.height));
    TarvelSession session(options.seed, options.width, options.height);
    if (!session.canvas.Picture() || FatalRequested())
        return kBatchFailed;

    WarningNotes warnings;
    Run run{session,          warnings, out, err, options.movie, kBatchFailed,
            options.resample, {},       0,   {},  false,         {}};
    for (const BatchAction& action : options.actions) {
        if (!RunAction(run, action))
            return run.failure;
    }
    return warnings.count > 0 ? kBatchFailed : kBatchOk;
}

int TarvelBatchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "--version") {
        out << kProgram << " " << KT_VERSION << "\n";
        return FinishStandardOutput(kBatchOk, kProgram, out, err);
    }
    BatchOptions options;
    std::string error;
    if (!ParseBatchOptions(args, options, error)) {
        err << kProgram << ": " << error << "\n";
        return kBatchBadOptions;
    }
    const int status =
        options.help ? (out << BatchUsage(), kBatchOk) : RunTarvelBatch(options, out, err);
    return FinishStandardOutput(status, kProgram, out, err);
}
