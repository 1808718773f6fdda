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
#include "kivra/document/measurements.h"
#include "kivra/document/view_fit.h"
#include "kivra/document/world_file.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_kinds.h"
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
    for (const KivraBatchOptions::ParameterSetting& setting : options.parameters) {
        const KindParameterRef ref = FindKindParameter(setting.name);
        const CritterList& list = *doc.m_pCritters;
        for (int i = 0; i < list.Count(); ++i) {
            Critter& critter = *list(i);
            if (&KindOf(critter) == ref.kind)
                ref.kind->Parameter(critter, ref.index) = setting.value;
        }
    }
}

// What goes out after each step: the trace's state line, and the measurement rows after every
// K-th step. The measurements are taken only when someone asked for them (a file, or the
// sweep's final row), so a plain run's step costs what it did.
struct StepOutputs {
    JsonOutput* trace = nullptr;
    JsonOutput* record = nullptr;
    JsonOutput* recordCritters = nullptr;
    double lastDt = 0.0;  // the time step the last step ran with
    int every = 1;
    std::int64_t stepsRun = 0;
    std::unique_ptr<MeasurementRows> recordRows;
    std::unique_ptr<MeasurementRows> critterRows;
    WorldMeasurement measurement;
    std::string text;
};

// One step of the run; false when a line cannot be written. The trace's "step" is the
// document's step count: the steps of this run plus those a loaded world had run.
bool RunStep(CKivraDoc& doc, StepOutputs& outputs) {
    const double dt = doc.m_world.dt;
    doc.Step();
    ++outputs.stepsRun;
    if (outputs.trace && !outputs.trace->Write(KivraStateJson(doc, doc.m_nStepCount, false)))
        return false;
    outputs.lastDt = dt;
    if (outputs.stepsRun % outputs.every != 0)
        return true;
    if (outputs.record) {
        MeasureWorld(doc, dt, outputs.measurement);
        outputs.text.clear();
        outputs.recordRows->AppendWorld(outputs.measurement, outputs.text);
        if (!outputs.record->Write(outputs.text))
            return false;
    }
    if (outputs.recordCritters) {
        outputs.text.clear();
        outputs.critterRows->AppendCritters(doc.m_nStepCount, *doc.m_pCritters, outputs.text);
        if (!outputs.recordCritters->Write(outputs.text))
            return false;
    }
    return true;
}

bool RunSteps(CKivraDoc& doc, const KivraBatchOptions& options, StepOutputs& outputs) {
    if (options.dt)
        doc.m_world.SetFixedTimeStep(*options.dt);
    for (int step = 1; step <= options.steps; ++step) {
        if (!RunStep(doc, outputs))
            return false;
    }
    return true;
}

// The movie's first frame is the canvas as it stands; the run goes on between the frames.
bool RecordCanvasMovie(CKivraDoc& doc, const KivraBatchOptions& options, StepOutputs& outputs) {
    const MemoryBitmap& canvas = *doc.m_pCanvas;
    const std::string source = WorldSourceText(doc, options.movie);
    return RecordMovie(
        options.movie, options.movieSettings, [&canvas] { return canvas.Picture(); },
        [&] { return RunStep(doc, outputs); }, PictureText{kKivraWorldKeyword, source});
}

bool CommitAll(std::initializer_list<JsonOutput*> outputs) {
    for (JsonOutput* output : outputs) {
        if (output && !output->Commit())
            return false;
    }
    return true;
}

// Opens a measurement file and writes its header.
bool OpenRecord(const std::string& path, const char* what, std::ostream& out, std::ostream& err,
                std::unique_ptr<JsonOutput>& output, std::unique_ptr<MeasurementRows>& rows,
                bool critters) {
    if (path.empty())
        return true;
    output = JsonOutput::Open(path, kProgram, what, out, err);
    if (!output)
        return false;
    rows = std::make_unique<MeasurementRows>(MeasurementFormatForName(path));
    return output->Write(critters ? rows->CritterHeader() : rows->WorldHeader());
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
    RegisterKivraResources();
    const SpritePictureSet pictures;
    return RunKivraBatchWith(pictures.Pictures(), options, out, err, nullptr);
}

int RunKivraBatchWith(const SpritePictures& pictures, const KivraBatchOptions& options,
                      std::ostream& out, std::ostream& err, WorldMeasurement* last) {
    const ScopedScreenMetrics metrics(CanvasMetrics(options.width, options.height));
    ResetProcessState();

    CKivraDoc doc(pictures);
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
    std::unique_ptr<JsonOutput> record;
    std::unique_ptr<JsonOutput> recordCritters;
    StepOutputs outputs;
    if (!OpenOutput(options.trace, "trace", out, err, trace) ||
        !OpenOutput(options.state, "state", out, err, state) ||
        !OpenRecord(options.record, "record", out, err, record, outputs.recordRows, false) ||
        !OpenRecord(options.recordCritters, "critter record", out, err, recordCritters,
                    outputs.critterRows, true))
        return kBatchFailed;
    outputs.trace = trace.get();
    outputs.record = record.get();
    outputs.recordCritters = recordCritters.get();
    outputs.every = options.recordEvery;
    outputs.lastDt = doc.m_world.dt;
    const bool movie = !options.movie.empty();
    if (!RunSteps(doc, options, outputs) ||
        (!movie && !CommitAll({trace.get(), record.get(), recordCritters.get()})))
        return kBatchFailed;

    if (!options.out.empty() &&
        !doc.SaveScreenBitmap(options.out, PictureFormatForName(options.out)))
        return kBatchFailed;
    // The trace goes on through the movie's steps and is complete only after them.
    if (movie && !(RecordCanvasMovie(doc, options, outputs) &&
                   CommitAll({trace.get(), record.get(), recordCritters.get()})))
        return kBatchFailed;
    if (last)
        MeasureWorld(doc, outputs.lastDt, *last);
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
