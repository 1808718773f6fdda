#include "tarvel/batch/batch_runner.h"

#include <ostream>

#include "common/bitmap_file.h"
#include "common/json_output.h"
#include "common/movie_recording.h"
#include "common/picture_format.h"
#include "common/png_file.h"
#include "common/screen_canvas.h"
#include "common/standard_output.h"
#include "platform/sys/file.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"
#include "tarvel/batch/state_json.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/session/tarvel_session.h"

namespace {

constexpr const char* kProgram = "tarvel-batch";

struct Run {
    TarvelSession& session;
    std::ostream& out;
    std::ostream& err;
    const MovieSettings& movie;
    int failure = kBatchFailed;  // the exit status when an action stops the run
};

// The screen is as large as the window here: the canvas, made screen-sized as the window makes
// it, is then W x H.
ScreenMetrics ScreenOfSize(int width, int height) {
    ScreenMetrics m = GetScreenMetrics();
    m.screenWidth = width;
    m.screenHeight = height;
    return m;
}

// --out: the canvas as a BMP file, written as the program saves a bitmap, or as a PNG file
// of the same pixels for a name ending in ".png".
bool SaveCanvas(const ScreenCanvas& canvas, const std::string& path) {
    const Bitmap* picture = canvas.Picture();
    if (PictureFormatForName(path) == PictureFormat::kPng)
        return SavePngFile(path, picture);
    return SaveBitmapFileReplacing(
        path, [picture](File& file) { return SaveBitmapFile(file, picture) == 0; });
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
    return RecordMovie(
        path, settings, [&canvas] { return canvas.Picture(); },
        [&session] {
            session.Tick();
            return !FatalRequested();
        });
}

// The bare model operation of one action; false stops the run.
bool RunAction(Run& run, const BatchAction& a) {
    TarvelSession& s = run.session;
    const MovieSettings& movie = run.movie;
    TarvelClock& clock = s.clock;
    switch (a.kind) {
        case BatchActionKind::kHands:
            // A count the clock refuses is a bad value, like one the parser refuses.
            if (!clock.SetHandCount(a.integer)) {
                run.err << kProgram << ": hand count " << a.integer << " refused\n";
                run.failure = kBatchBadOptions;
                return false;
            }
            break;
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
            clock.SetRate(clock.selectedHand, a.value);
            clock.Reset();
            break;
        case BatchActionKind::kPhase:
            clock.SetPhase(clock.selectedHand, a.value);
            clock.Reset();
            break;
        case BatchActionKind::kLoad:
            // Load and Save show their own warnings; a file not read or written ends the run.
            if (!clock.Load(a.path))
                return false;
            break;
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
            if (!SaveCanvas(s.canvas, a.path))
                return false;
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
    }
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

    Run run{session, out, err, options.movie};
    for (const BatchAction& action : options.actions) {
        if (!RunAction(run, action))
            return run.failure;
    }
    return kBatchOk;
}

int TarvelBatchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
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
