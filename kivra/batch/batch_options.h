#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/movie_recording.h"
#include "common/vector2.h"
#include "kivra/world/demo_worlds.h"

// The command line of a kivra-batch run, parsed without side effects: nothing is run, printed
// or exited here, so the parser can be driven by tests and fuzzers with any argument list.
// An option's value follows it as the next argument or after '=' ("--steps 50", "--steps=50").
// Each option may be given once (--parameter as often as needed). ("convert IN OUT" is a command of
// its own, see batch_main.h.)
struct KivraBatchOptions {
    int demo = DEMO_HOMEWORK;           // demo command id, one of DemoWorlds()
    std::optional<std::uint32_t> seed;  // unset: seeded from the calendar time
    int steps = 100;                    // world steps to run, 0 or more
    std::optional<double> dt;           // unset: measured by the step timer, as in the program
    std::optional<double> runSpeed;     // through World::SetRunSpeed, -10 ... 10
    std::optional<Vector2> cursor;      // the world cursor, as a mouse click would set it
    int width = 1024;                   // canvas and world pixel size
    int height = 768;
    std::string background;        // a BMP file loaded as the background; empty: white
    std::string out;               // the canvas after the last step as a BMP file; empty: none
    std::string state;             // the final state as JSON; "-": standard output; empty: none
    std::string trace;             // one JSON line of state after each step; "-" as above
    std::string loadWorld;         // a world file opened instead of setting up --demo; empty: none
    std::string saveWorld;         // the world after the last step as a world file; empty: none
    bool embedBackground = false;  // --save-world keeps the background picture in the file
    std::string movie;  // an animation (.webp or .gif) recorded after the steps; empty: none
    MovieSettings movieSettings;  // its frames (--frames, needed with --movie), --every, --fps
    std::string record;           // a row of measurements after each step (CSV, or .jsonl); "-"
    std::string recordCritters;   // a row per critter after each step, likewise
    int recordEvery = 1;          // rows after every K-th step of the run only
    // Kinds' parameters set on every critter of the kind after the demo is set up
    // (--parameter KIND.FIELD=V, which may be given more than once), in the order given.
    struct ParameterSetting {
        std::string name;  // "KIND.FIELD": the kind's class name and the parameter's key
        double value = 0.0;
        bool operator==(const ParameterSetting&) const = default;
    };
    std::vector<ParameterSetting> parameters;
    bool help = false;
};

// Parses the arguments that follow the program name. A bad option or value gives false and a
// one-line message (without the program name) in error.
bool ParseKivraBatchOptions(std::span<const std::string> args, KivraBatchOptions& options,
                            std::string& error);

// The usage text printed by --help.
const char* KivraBatchUsage();
