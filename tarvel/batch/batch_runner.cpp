#include "tarvel/batch/batch_runner.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "common/bitmap_file.h"
#include "common/random.h"
#include "common/screen_canvas.h"
#include "common/standard_output.h"
#include "common/world_window.h"
#include "platform/sys/cursor.h"
#include "platform/sys/file.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"
#include "tarvel/batch/state_json.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

constexpr const char* kProgram = "tarvel-batch";

struct Session {
    TarvelClock& clock;
    WorldWindow& view;
    ScreenCanvas& canvas;
    std::ostream& out;
    std::ostream& err;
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

// --out: the canvas as a BMP file, written as the program saves a bitmap.
bool SaveCanvas(const ScreenCanvas& canvas, const std::string& path) {
    const Bitmap* picture = canvas.Picture();
    const bool saved = SaveBitmapFileReplacing(
        path, [picture](File& file) { return SaveBitmapFile(file, picture) == 0; });
    SetCursorShape(CursorShape::Arrow);
    return saved;
}

// One tick of the program's run loop.
void RunTicks(Session& s, int count) {
    for (int n = 0; n < count && !FatalRequested(); ++n) {
        s.clock.Project(s.view);
        if (s.clock.eraseOldImages)
            s.canvas.Clear();
        s.clock.Draw(s.canvas.DC(), s.view);
        s.clock.Step();
    }
}

bool WriteState(Session& s, const std::string& path) {
    const std::string json = TarvelStateJson(s.clock, s.view);
    if (path == "-") {
        s.out << json;
        s.out.flush();
        if (!s.out) {
            s.err << kProgram << ": cannot write the state to standard output\n";
            return false;
        }
        return true;
    }
    // Replaced whole or not at all; a device or pipe is written in place.
    errno = 0;
    const std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path);
    if (!file || !file->Write(json.data(), json.size()) || !file->Commit()) {
        s.err << kProgram << ": cannot write state file '" << path << "'";
        if (errno != 0)
            s.err << ": " << std::strerror(errno);
        s.err << "\n";
        return false;
    }
    return true;
}

// The bare model operation of one action; false stops the run.
bool RunAction(Session& s, const BatchAction& a) {
    TarvelClock& clock = s.clock;
    switch (a.kind) {
        case BatchActionKind::kHands:
            // A count the clock refuses is a bad value, like one the parser refuses.
            if (!clock.SetHandCount(a.integer)) {
                s.err << kProgram << ": hand count " << a.integer << " refused\n";
                s.failure = kBatchBadOptions;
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
        case BatchActionKind::kState:
            if (!WriteState(s, a.path))
                return false;
            break;
    }
    return !FatalRequested();
}

}  // namespace

int RunTarvelBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    ClearFatalRequest();

    // As the main window's creation: seed, the clock with 5 hands, the view fitted, the
    // screen-sized black canvas, circles kept round; then the window's first resize gives the
    // view its pixel size. The screen is as large as the window here.
    if (options.seed)
        SeedRandom(*options.seed);
    else
        SeedRandomFromTime();
    TarvelClock clock(5);
    WorldWindow view(10.0, 8.0, 640, 480);
    clock.FitView(view);
    const ScopedScreenMetrics screen(ScreenOfSize(options.width, options.height));
    ScreenCanvas canvas(kBlack);
    view.SetKeepAspect(1);
    view.SetPixelSize(options.width, options.height);
    if (!canvas.Picture() || FatalRequested())
        return kBatchFailed;

    Session session{clock, view, canvas, out, err};
    for (const BatchAction& action : options.actions) {
        if (!RunAction(session, action))
            return session.failure;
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
