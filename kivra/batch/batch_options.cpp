#include "kivra/batch/batch_options.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/movie_file.h"
#include "common/option_values.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/demo_worlds.h"

namespace {

// A value that reads as a number is judged as an id alone: an unknown id is refused without trying
// the names, and id then holds the refused number. Other text is compared with the batch names in
// any letter case.
bool ParseDemo(std::string_view text, int& id) {
    if (ParseNumber(text, id))
        return FindDemo(id) != nullptr;
    for (const DemoEntry& demo : DemoWorlds()) {
        if (EqualsIgnoringCase(text, demo.batchName)) {
            id = demo.id;
            return true;
        }
    }
    return false;
}

// "600 ... 604 or mixed, gravity, ...": the ids as a range, then every name, in menu order.
const std::string& DemoValuesText() {
    // Built on the first call and kept until the program ends, so the views that ExpectedText
    // makes of it stay valid. front() and back() need a demo table with at least one entry.
    static const std::string text = [] {
        const std::span<const DemoEntry> demos = DemoWorlds();
        std::string t =
            std::to_string(demos.front().id) + " ... " + std::to_string(demos.back().id) + " or ";
        for (const DemoEntry& demo : demos) {
            if (&demo != &demos.front())
                t += ", ";
            t += demo.batchName;
        }
        return t;
    }();
    return text;
}

// Splits at the first comma: "3,-2.5" gives x = 3 and y = -2.5, and a second comma would stay in
// the text for y. x may be written before y is refused, so the caller passes a local and copies it
// only on success.
bool ParseCursor(std::string_view text, Vector2& cursor) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    return ParseFiniteNumber(text.substr(0, comma), cursor.x) &&
           ParseFiniteNumber(text.substr(comma + 1), cursor.y);
}

enum class Option {
    kDemo,
    kSeed,
    kSteps,
    kDt,
    kRunSpeed,
    kCursor,
    kSize,
    kBackground,
    kOut,
    kState,
    kTrace,
    kLoadWorld,
    kSaveWorld,
    kEmbedBackground,
    kMovie,
    kFrames,
    kEvery,
    kFps,
    kRecord,
    kRecordCritters,
    kRecordEvery,
    kParameter,
};

struct OptionInfo {
    std::string_view name;
    Option option;
    const char* expected;    // what a good value looks like, for the message; null: the demos'
    bool takesValue = true;  // false: a switch, given without a value
    bool repeats = false;    // may be given more than once
};

// The demo values are put together at run time and cannot stand in the constexpr table, so a null
// entry there leads to them.
std::string_view ExpectedText(const OptionInfo& info) {
    return info.expected != nullptr ? std::string_view(info.expected) : DemoValuesText();
}

constexpr OptionInfo kOptions[] = {
    {"--demo", Option::kDemo, nullptr},
    {"--seed", Option::kSeed, "an integer 0 ... 4294967295"},
    {"--steps", Option::kSteps, "an integer 0 or more"},
    {"--dt", Option::kDt, "a finite number"},
    {"--run-speed", Option::kRunSpeed, "a number -10 ... 10"},
    {"--cursor", Option::kCursor, "X,Y with finite numbers"},
    {"--size", Option::kSize, "WxH, each 1 ... 16384"},
    {"--background", Option::kBackground, "a file name"},
    {"--out", Option::kOut, "a file name"},
    {"--state", Option::kState, "a file name or '-'"},
    {"--trace", Option::kTrace, "a file name or '-'"},
    {"--load-world", Option::kLoadWorld, "a file name"},
    {"--save-world", Option::kSaveWorld, "a file name"},
    {"--embed-background", Option::kEmbedBackground, "no value", false},
    {"--movie", Option::kMovie, kMovieNameExpected},
    {"--frames", Option::kFrames, kMovieFramesExpected},
    {"--every", Option::kEvery, kMovieEveryExpected},
    {"--fps", Option::kFps, kMovieFpsExpected},
    {"--record", Option::kRecord, "a file name or '-'"},
    {"--record-critters", Option::kRecordCritters, "a file name or '-'"},
    {"--record-every", Option::kRecordEvery, "an integer 1 ... 1000000"},
    {"--parameter", Option::kParameter, "KIND.FIELD=V with a kind's parameter and a finite number",
     true, true},
};

const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& info : kOptions) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

// "-" stands for standard output and passes only where standardOutput is true, as for --state and
// --trace. A refused name leaves path as it was.
bool ParseFileName(std::string_view text, std::string& path, bool standardOutput) {
    if (text.empty() || (text == "-" && !standardOutput))
        return false;
    path = std::string(text);
    return true;
}

bool ParseParameterSetting(std::string_view text, KivraBatchOptions& o) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return false;
    KivraBatchOptions::ParameterSetting setting;
    setting.name = std::string(text.substr(0, equals));
    if (!FindKindParameter(setting.name) ||
        !ParseFiniteNumber(text.substr(equals + 1), setting.value))
        return false;
    o.parameters.push_back(std::move(setting));
    return true;
}

bool ApplyValue(Option option, std::string_view value, KivraBatchOptions& o) {
    switch (option) {
        case Option::kDemo:
            return ParseDemo(value, o.demo);
        case Option::kEmbedBackground:
            o.embedBackground = true;
            return true;
        case Option::kSeed: {
            std::uint32_t seed = 0;
            if (!ParseNumber(value, seed))
                return false;
            o.seed = seed;
            return true;
        }
        case Option::kSteps:
            return ParseNumber(value, o.steps) && o.steps >= 0;
        case Option::kDt: {
            double dt = 0.0;
            if (!ParseFiniteNumber(value, dt))
                return false;
            o.dt = dt;
            return true;
        }
        case Option::kRunSpeed: {
            // The range the Parameters dialog accepts.
            double speed = 0.0;
            if (!ParseFiniteNumber(value, speed) || speed < -10.0 || speed > 10.0)
                return false;
            o.runSpeed = speed;
            return true;
        }
        case Option::kCursor: {
            Vector2 cursor;
            if (!ParseCursor(value, cursor))
                return false;
            o.cursor = cursor;
            return true;
        }
        case Option::kSize:
            return ParsePixelSize(value, kMaxBatchPixelSize, o.width, o.height);
        case Option::kBackground:
            return ParseFileName(value, o.background, false);
        case Option::kOut:
            return ParseFileName(value, o.out, false);
        case Option::kState:
            return ParseFileName(value, o.state, true);
        case Option::kTrace:
            return ParseFileName(value, o.trace, true);
        case Option::kLoadWorld:
            return ParseFileName(value, o.loadWorld, false);
        case Option::kSaveWorld:
            return ParseFileName(value, o.saveWorld, false);
        case Option::kMovie:
            return ParseMovieName(value, o.movie);
        case Option::kFrames:
            return ParseIntInRange(value, 1, kMaxMovieFrames, o.movieSettings.frames);
        case Option::kEvery:
            return ParseIntInRange(value, 1, kMaxMovieEvery, o.movieSettings.every);
        case Option::kFps:
            return ParseIntInRange(value, kMinMovieFps, kMaxMovieFps, o.movieSettings.fps);
        case Option::kRecord:
            return ParseFileName(value, o.record, true);
        case Option::kRecordCritters:
            return ParseFileName(value, o.recordCritters, true);
        case Option::kRecordEvery:
            return ParseIntInRange(value, 1, 1000000, o.recordEvery);
        case Option::kParameter:
            return ParseParameterSetting(value, o);
    }
    return false;
}

}  // namespace

bool ParseKivraBatchOptions(std::span<const std::string> args, KivraBatchOptions& options,
                            std::string& error) {
    options = KivraBatchOptions{};
    std::vector<Option> seen;
    const bool read =
        ReadOptionWords(args, options.help, error, [&](const OptionWord& word, std::size_t& i) {
            const OptionInfo* info = FindOption(word.name);
            if (!info) {
                error = UnknownOptionText(word.name);
                return false;
            }
            for (Option earlier : seen) {
                if (earlier == info->option && !info->repeats) {
                    error = RepeatedOptionText(word.name);
                    return false;
                }
            }
            seen.push_back(info->option);

            if (!info->takesValue) {
                if (word.value) {
                    error = InvalidValueText(word.name, *word.value, ExpectedText(*info));
                    return false;
                }
                return ApplyValue(info->option, {}, options);
            }
            std::string_view value;
            if (!TakeOptionValue(word, args, i, value)) {
                error = MissingValueText(word.name, ExpectedText(*info));
                return false;
            }
            if (!ApplyValue(info->option, value, options)) {
                error = InvalidValueText(word.name, value, ExpectedText(*info));
                return false;
            }
            return true;
        });
    if (!read || options.help)
        return read;
    // A world file brings its own world, demo and generator state.
    for (Option a : seen) {
        if (a != Option::kLoadWorld)
            continue;
        for (Option b : seen) {
            if (b == Option::kDemo || b == Option::kSeed) {
                error = std::string("--load-world cannot be given with ") +
                        (b == Option::kDemo ? "--demo" : "--seed");
                return false;
            }
        }
    }
    auto given = [&](Option option) {
        return std::find(seen.begin(), seen.end(), option) != seen.end();
    };
    if (given(Option::kRecordEvery) && !given(Option::kRecord) && !given(Option::kRecordCritters)) {
        error = "--record-every needs --record or --record-critters";
        return false;
    }
    if (given(Option::kEmbedBackground) && !given(Option::kSaveWorld)) {
        error = "--embed-background needs --save-world";
        return false;
    }
    error = MovieOptionsMismatchText(given(Option::kMovie), given(Option::kFrames),
                                     given(Option::kEvery), given(Option::kFps));
    return error.empty();
}

namespace {

constexpr const char* kUsageHead =
    "usage: kivra-batch [options]\n"
    "       kivra-batch convert IN OUT\n"
    "       kivra-batch sweep EXPERIMENT.json [--jobs N] [--shard K/M] --out TABLE.csv\n"
    "       kivra-batch merge PART.csv... --out TABLE.csv\n"
    "       kivra-batch --version\n"
    "Runs one kivra world without a window, as the program runs a document: the sprite\n"
    "pictures are loaded, a new document is made, the generator is seeded, the demo is\n"
    "set up as the Demo menu does, the size is applied as the view's first resize in the\n"
    "'Vary Background Size To Fit Window' mode; then --run-speed, --cursor and\n"
    "--background take effect, in that order, and the steps run.\n"
    "  --demo ID|NAME     ";
constexpr const char* kUsageTail =
    "  --seed S           seed of the random generator, set right before the demo is\n"
    "                     built (default: the calendar time; 0 steps the generator\n"
    "                     from its state instead, as seeding with 0 always does)\n"
    "  --steps N          world steps to run (default 100)\n"
    "  --dt D             fixed time step: dt is D in every step and the step timer's\n"
    "                     measurements are not used (default: measured in real time)\n"
    "  --run-speed V      run speed, -10 ... 10, set as the Parameters dialog sets it\n"
    "  --cursor X,Y       the world cursor the mouse would set\n"
    "  --size WxH         canvas and world pixel size (default 1024x768)\n"
    "  --background FILE  a BMP file loaded as the background\n"
    "  --out FILE         the canvas after the --steps steps, as Save Screen Bitmap\n"
    "                     writes it: a BMP file, or a PNG file of the same pixels for a\n"
    "                     name ending in .png\n"
    "  --movie FILE       an animation of the canvas: animated WebP (lossless) for a\n"
    "                     name ending in .webp, animated GIF for .gif. Its first frame is\n"
    "                     the canvas after the --steps steps, the picture --out writes;\n"
    "                     each further frame follows K more steps, so the movie adds\n"
    "                     (N - 1) x K steps to the run (--trace goes on through them)\n"
    "  --frames N         frames of the movie, 1 ... 100000 (needed with --movie)\n"
    "  --every K          steps from one frame to the next, 1 ... 1000000 (default 1)\n"
    "  --fps F            frames a second the movie plays, 1 ... 100 (default 25)\n"
    "  --state FILE       the final state as JSON ('-': standard output), after the\n"
    "                     movie's steps when there is one\n"
    "  --trace FILE       one JSON line of state after each step ('-': standard output)\n"
    "  --load-world FILE  open a world file instead of setting up --demo (not with --demo\n"
    "                     or --seed): its world, step count and generator state are\n"
    "                     restored in place of step 4, the rest runs as above\n"
    "  --save-world FILE  the world after the last step as a world file, written after\n"
    "                     --out and --state\n"
    "  --embed-background keep the background picture inside the saved world file (as\n"
    "                     a PNG picture) instead of naming its file; a world opened\n"
    "                     with an embedded background keeps it embedded without this\n"
    "  --parameter KIND.FIELD=V\n"
    "                     set a kind's parameter (KIND: the kind's class name, FIELD: the\n"
    "                     parameter's key, as world files name both) on every critter of\n"
    "                     that kind, after --run-speed and --cursor; may be given more\n"
    "                     than once\n"
    "  --record FILE      a row of measurements after each step ('-': standard output):\n"
    "                     comma-separated values with a header line, or JSON Lines (one\n"
    "                     object a line, keys as the columns) for a name ending in .jsonl.\n"
    "                     Columns: step (the world's step count), time (world seconds,\n"
    "                     the steps' dt summed), dt (world seconds of that step), score\n"
    "                     (the Score dialog's: the focus critter's), contacts (pairs of\n"
    "                     critters that touched in that step), then for every kind K of\n"
    "                     critter: K.count, K.meanSpeed (world units a second; 0 for no\n"
    "                     critters) and K.score (their scores summed). Doubles carry 17\n"
    "                     significant digits.\n"
    "  --record-critters FILE\n"
    "                     a row per critter after each step, as --record writes them:\n"
    "                     step, index, kind (the class name), x, y (world units), vx, vy\n"
    "                     (world units a second), score\n"
    "  --record-every K   rows after every K-th step of the run only, 1 ... 1000000\n"
    "                     (default 1), for --record and --record-critters\n"
    "convert IN OUT reads a BMP file as the program reads a background and writes it as\n"
    "the program saves a picture (a PNG file when OUT ends in .png).\n"
    "\n"
    "sweep runs an experiment: one world run for every combination of the values in\n"
    "\"vary\" and every seed, each run exactly as the single run with the same options\n"
    "(--demo or --load-world, --seed, --steps, --dt, --size, --run-speed, --cursor,\n"
    "--parameter). The experiment is a JSON object:\n"
    "  {\"demo\": \"chase\",        a demo's id or name, or \"world\": \"FILE\" (a world\n"
    "                             file, found beside the experiment; no seeds then)\n"
    "   \"steps\": 100, \"dt\": 0.01, \"size\": \"320x240\",   as the options (dt, size optional)\n"
    "   \"seeds\": [1, 2, 3],       a list, or a count N meaning 1 ... N (default 1)\n"
    "   \"vary\": {\"runSpeed\": [0.5, 1], \"cursor\": [[0, 0], [1, 2]],\n"
    "            \"KIND.FIELD\": [10, 50]}}   a kind's parameter, as --parameter\n"
    "The runs go in this order: the first key of vary changes slowest, the seeds\n"
    "fastest. TABLE.csv gets one row a run in that order: run (1 ... the run count),\n"
    "the varied values under their vary keys (a cursor as \"X,Y\"), seed, then the\n"
    "columns of --record's row after the last step. A malformed experiment (an unknown\n"
    "parameter, an empty list, more than 10000000 runs) or a bad --shard is refused\n"
    "before any run, with status 2.\n"
    "  --jobs N           runs in N processes at once, 1 ... 1024 (default: one for each\n"
    "                     processor); the table is the same for every N\n"
    "  --shard K/M        only the K-th of M nearly equal consecutive parts of the runs\n"
    "  --out TABLE.csv    the table ('-': standard output)\n"
    "merge joins such parts into the whole table, in the order of their runs; parts that\n"
    "overlap or leave runs out between them are refused. On one machine with GNU parallel:\n"
    "  parallel kivra-batch sweep e.json --jobs 1 --shard {}/8 --out part{}.csv ::: $(seq 8)\n"
    "  kivra-batch merge part*.csv --out table.csv\n"
    "On a cluster, one task of a job array for each part (SLURM):\n"
    "  sbatch --array=1-64 --wrap 'kivra-batch sweep e.json --shard $SLURM_ARRAY_TASK_ID/64\n"
    "         --out part$SLURM_ARRAY_TASK_ID.csv'\n"
    "  kivra-batch merge part*.csv --out table.csv\n";

}  // namespace

// The demo lines come from the demo table, so that the help names every world there is.
const char* KivraBatchUsage() {
    // Static, because the pointer returned points into this string and must outlive the call. The
    // default demo is read from a fresh KivraBatchOptions, so the help follows a change of that
    // default; its id must be in the demo table, as the entry found is used directly.
    static const std::string usage =
        std::string(kUsageHead) + DemoValuesText() + "\n                     (default " +
        FindDemo(KivraBatchOptions{}.demo)->batchName + ")\n" + kUsageTail;
    return usage.c_str();
}
