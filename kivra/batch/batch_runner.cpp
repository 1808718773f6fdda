#include "kivra/batch/batch_runner.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/json_output.h"
#include "common/movie_recording.h"
#include "common/random.h"
#include "kivra/batch/batch_main.h"
#include "kivra/batch/state_json.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/document/world_file.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/clock.h"
#include "platform/sys/screen_metrics.h"

namespace {

constexpr const char* kProgram = "kivra-batch";

void ResetProcessState() {
    ResetRandom();
    ResetWanderSteering();
}

void ApplyStateOptions(CKivraDoc& doc, const KivraBatchOptions& options) {
    if (options.runSpeed)
        doc.m_world.SetRunSpeed(*options.runSpeed);
    if (options.cursor)
        doc.m_world.cursor = *options.cursor;
}

// One step of the run; false when its trace line cannot be written. The trace's "step" is the
// document's step count: the steps of this run plus those a loaded world had run.
bool RunStep(CKivraDoc& doc, JsonOutput* trace) {
    doc.Step();
    return !trace || trace->Write(KivraStateJson(doc, doc.m_nStepCount, false));
}

bool RunSteps(CKivraDoc& doc, const KivraBatchOptions& options, JsonOutput* trace) {
    if (options.dt)
        doc.m_world.SetFixedTimeStep(*options.dt);
    for (int step = 1; step <= options.steps; ++step) {
        if (!RunStep(doc, trace))
            return false;
    }
    return true;
}

// The movie's first frame is the canvas as it stands; the run goes on between the frames.
bool RecordCanvasMovie(CKivraDoc& doc, const KivraBatchOptions& options, JsonOutput* trace) {
    const MemoryBitmap& canvas = *doc.m_pCanvas;
    return RecordMovie(
        options.movie, options.movieSettings, [&canvas] { return canvas.Picture(); },
        [&] { return RunStep(doc, trace); });
}

// An output for a path given (nullptr in `output` when none is); false after the message when
// the file cannot be written.
bool OpenOutput(const std::string& path, const char* what, std::ostream& out, std::ostream& err,
                std::unique_ptr<JsonOutput>& output) {
    if (path.empty())
        return true;
    output = JsonOutput::Open(path, kProgram, what, out, err);
    return output != nullptr;
}

}  // namespace

int RunKivraBatch(const KivraBatchOptions& options, std::ostream& out, std::ostream& err) {
    const ScopedScreenMetrics metrics(CanvasMetrics(options.width, options.height));
    ResetProcessState();

    RegisterKivraResources();
    const SpritePictureSet pictures;
    CKivraDoc doc(pictures.Pictures());
    if (!doc.m_pCanvas->Picture() || !doc.m_pBackground->Picture())
        return kBatchFailed;  // the allocation box has been shown

    if (!options.loadWorld.empty()) {
        std::string error;
        if (!ReadWorldFile(doc, options.loadWorld, error)) {
            err << kProgram << ": " << error << "\n";
            return kBatchFailed;
        }
        // An empty file opens as a new world, as the desktop program opens it; a script that
        // meant a saved world is told.
        std::error_code ec;
        if (std::filesystem::is_regular_file(options.loadWorld, ec) &&
            std::filesystem::file_size(options.loadWorld, ec) == 0 && !ec)
            err << kProgram << ": " << options.loadWorld
                << ": the file is empty; it opens as a new world\n";
    } else {
        if (options.seed)
            SeedRandom(*options.seed);
        else
            SeedRandomFromTime();
        doc.SetUpDemo(options.demo);
    }
    // A run on a fixed time step does not depend on the machine: its timer reads a clock that
    // stands still, so the world it saves is the same on every machine.
    std::optional<StillClock> untimed;
    if (options.dt || doc.m_world.FixedTimeStep())
        untimed.emplace();
    ApplyFitResize(doc, FIT_VARY_BACKGROUND, options.width, options.height);
    ApplyStateOptions(doc, options);
    if (!options.background.empty() && !doc.LoadBackground(options.background))
        return kBatchFailed;

    // Both JSON outputs are opened before the steps, so that a file that cannot be written
    // stops the run before it starts; an output not committed leaves an earlier file as it was.
    std::unique_ptr<JsonOutput> trace;
    std::unique_ptr<JsonOutput> state;
    if (!OpenOutput(options.trace, "trace", out, err, trace) ||
        !OpenOutput(options.state, "state", out, err, state))
        return kBatchFailed;
    const bool movie = !options.movie.empty();
    if (!RunSteps(doc, options, trace.get()) || (!movie && trace && !trace->Commit()))
        return kBatchFailed;

    if (!options.out.empty() &&
        !doc.SaveScreenBitmap(options.out, PictureFormatForName(options.out)))
        return kBatchFailed;
    // The trace goes on through the movie's steps and is complete only after them.
    if (movie && !(RecordCanvasMovie(doc, options, trace.get()) && (!trace || trace->Commit())))
        return kBatchFailed;
    if (state && !(state->Write(KivraStateJson(doc, doc.m_nStepCount, true)) && state->Commit()))
        return kBatchFailed;
    if (!options.saveWorld.empty()) {
        std::string error;
        const WorldFileOptions save{options.embedBackground || doc.m_bEmbedBackground,
                                    options.saveWorld};
        if (!WriteWorldFile(doc, options.saveWorld, error, save)) {
            err << kProgram << ": " << error << "\n";
            return kBatchFailed;
        }
    }
    return kBatchOk;
}
