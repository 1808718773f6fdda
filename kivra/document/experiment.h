#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vector2.h"

// An experiment: one world run again and again, once for every combination of the values of
// some settings and every seed, each run as kivra-batch runs one world with the same options.
// It is a JSON object:
//   {"demo": ID|NAME  or  "world": FILE,   the world (a world file: no seeds)
//    "steps": N, "dt": D, "size": "WxH",   as --steps, --dt, --size (dt and size optional)
//    "seeds": [S, ...]  or  "seeds": N,     a list, or a count meaning 1 ... N (default 1)
//    "vary": {"runSpeed": [...], "cursor": [[x, y], ...], "KIND.FIELD": [...]}}
// The runs come in this order: the first key of "vary" changes slowest, the seeds fastest.
struct ExperimentAxis {
    enum class Kind { kRunSpeed, kCursor, kParameter };
    std::string key;  // as written in "vary": the table's column
    Kind kind = Kind::kParameter;
    std::vector<double> numbers;  // runSpeed and parameters
    std::vector<Vector2> points;  // the cursor
    std::size_t Size() const { return kind == Kind::kCursor ? points.size() : numbers.size(); }
    // Value i as the table writes it: 17 significant digits; a cursor as "X,Y".
    std::string Text(std::size_t i) const;
};

struct Experiment {
    std::optional<int> demo;  // a demo's command id, or
    std::string world;        // a world file (relative names from the experiment's folder)
    int steps = 100;
    std::optional<double> dt;
    int width = 1024;
    int height = 768;
    std::vector<std::uint32_t> seeds;  // empty with a world file
    std::vector<ExperimentAxis> vary;

    // Every combination times every seed (a world file counts as one seed).
    std::int64_t RunCount() const;
    // The values of run r (0 ... RunCount() - 1): an index into each axis, and the seed's.
    struct Run {
        std::vector<std::size_t> values;  // one per axis of vary
        std::size_t seed = 0;             // into seeds (0 with a world file)
    };
    Run RunAt(std::int64_t r) const;
};

// More runs than this are refused: an experiment that would run for years is a mistake.
inline constexpr std::int64_t kMaxExperimentRuns = 10'000'000;

// The experiment in text; false with what is wrong (naming fileName) otherwise. Everything is
// checked here, so a run never starts on an experiment that would fail half way.
bool ParseExperiment(std::string_view text, const std::string& fileName, Experiment& experiment,
                     std::string& error);
// The same of a file: kUnreadable when the file cannot be read, kMalformed when it is no
// experiment, error saying why either way.
enum class ExperimentRead { kOk, kUnreadable, kMalformed };
ExperimentRead ReadExperimentFile(const std::string& path, Experiment& experiment,
                                  std::string& error);
