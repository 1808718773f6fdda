#include "kivra/document/experiment.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "common/number_text.h"
#include "common/option_values.h"
#include "kivra/document/bounded_json.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/demo_worlds.h"
#include "platform/sys/file.h"

namespace {

// Ordered: the order of "vary"'s keys is the order of the runs and of the table's columns.
using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxExperimentBytes = 16 * 1024 * 1024;
constexpr int kMaxSeedCount = 10'000'000;

bool FiniteNumber(const Json& value, double& out) {
    if (!value.is_number())
        return false;
    out = value.get<double>();
    return std::isfinite(out);
}

bool ParseDemoValue(const Json& value, int& id) {
    if (value.is_number_integer()) {
        id = value.get<int>();
        return FindDemo(id) != nullptr;
    }
    if (!value.is_string())
        return false;
    for (const DemoEntry& demo : DemoWorlds()) {
        if (EqualsIgnoringCase(value.get<std::string>(), demo.batchName)) {
            id = demo.id;
            return true;
        }
    }
    return false;
}

std::string DemoNames() {
    std::string names;
    for (const DemoEntry& demo : DemoWorlds())
        names += (names.empty() ? "" : ", ") + std::string(demo.batchName);
    return names;
}

// What one experiment file says, read field by field; error names the field.
class Reader {
  public:
    explicit Reader(Experiment& e) : e_(e) {}
    std::string error;

    bool Read(const Json& root) {
        if (!root.is_object())
            return Fail("the text is no JSON object");
        for (const auto& [key, value] : root.items()) {
            if (!Field(key, value))
                return false;
        }
        if (e_.demo.has_value() == !e_.world.empty())
            return Fail("name either \"demo\" or \"world\"");
        if (!e_.world.empty() && seedsGiven_)
            return Fail("\"seeds\" cannot be given with \"world\" (the file holds its generator)");
        if (e_.demo && e_.seeds.empty())
            e_.seeds.push_back(1);
        const std::int64_t runs = e_.RunCount();
        if (runs > kMaxExperimentRuns)
            return Fail("more than " + std::to_string(kMaxExperimentRuns) + " runs");
        return true;
    }

  private:
    bool Fail(std::string what) {
        error = std::move(what);
        return false;
    }

    bool Field(const std::string& key, const Json& value) {
        if (key == "demo") {
            int id = 0;
            if (!ParseDemoValue(value, id))
                return Fail("\"demo\" is no demo (expected " +
                            std::to_string(DemoWorlds().front().id) + " ... " +
                            std::to_string(DemoWorlds().back().id) + " or " + DemoNames() + ")");
            e_.demo = id;
            return true;
        }
        if (key == "world") {
            if (!value.is_string() || value.get<std::string>().empty())
                return Fail("\"world\" is no file name");
            e_.world = value.get<std::string>();
            return true;
        }
        if (key == "steps") {
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > std::numeric_limits<int>::max())
                return Fail("\"steps\" is no integer 0 or more");
            e_.steps = value.get<int>();
            return true;
        }
        if (key == "dt") {
            double dt = 0.0;
            if (!FiniteNumber(value, dt))
                return Fail("\"dt\" is no finite number");
            e_.dt = dt;
            return true;
        }
        if (key == "size") {
            if (!value.is_string() ||
                !ParsePixelSize(value.get<std::string>(), kMaxBatchPixelSize, e_.width, e_.height))
                return Fail("\"size\" is no \"WxH\" with each 1 ... " +
                            std::to_string(kMaxBatchPixelSize));
            return true;
        }
        if (key == "seeds")
            return Seeds(value);
        if (key == "vary")
            return Vary(value);
        return Fail("unknown field \"" + key +
                    "\" (expected demo, world, steps, dt, size, seeds, vary)");
    }

    bool Seeds(const Json& value) {
        seedsGiven_ = true;
        if (value.is_number_integer()) {
            const std::int64_t n = value.get<std::int64_t>();
            if (n < 1 || n > kMaxSeedCount)
                return Fail("\"seeds\" as a count is no integer 1 ... " +
                            std::to_string(kMaxSeedCount));
            for (std::int64_t s = 1; s <= n; ++s)
                e_.seeds.push_back(static_cast<std::uint32_t>(s));
            return true;
        }
        if (!value.is_array() || value.empty())
            return Fail("\"seeds\" is neither a count nor a list of seeds");
        for (const Json& seed : value) {
            if (!seed.is_number_unsigned() ||
                seed.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
                return Fail("\"seeds\" holds a value that is no integer 0 ... 4294967295");
            e_.seeds.push_back(static_cast<std::uint32_t>(seed.get<std::uint64_t>()));
        }
        return true;
    }

    bool Vary(const Json& value) {
        if (!value.is_object())
            return Fail("\"vary\" is no object of parameters and lists of values");
        for (const auto& [key, values] : value.items()) {
            ExperimentAxis axis;
            axis.key = key;
            if (key == "runSpeed")
                axis.kind = ExperimentAxis::Kind::kRunSpeed;
            else if (key == "cursor")
                axis.kind = ExperimentAxis::Kind::kCursor;
            else if (!FindKindParameter(key))
                return Fail("\"vary\": unknown parameter \"" + key +
                            "\" (expected runSpeed, cursor or a kind's parameter, "
                            "KIND.FIELD as world files name them)");
            if (!values.is_array() || values.empty())
                return Fail("\"vary\": \"" + key + "\" is no list of one value or more");
            for (const Json& v : values) {
                if (!AxisValue(axis, v))
                    return false;
            }
            e_.vary.push_back(std::move(axis));
        }
        return true;
    }

    bool AxisValue(ExperimentAxis& axis, const Json& v) {
        const std::string where = "\"vary\": \"" + axis.key + "\" holds ";
        if (axis.kind == ExperimentAxis::Kind::kCursor) {
            Vector2 p;
            if (!v.is_array() || v.size() != 2 || !FiniteNumber(v[0], p.x) ||
                !FiniteNumber(v[1], p.y))
                return Fail(where + "a value that is no [x, y] of finite numbers");
            axis.points.push_back(p);
            return true;
        }
        double number = 0.0;
        if (!FiniteNumber(v, number))
            return Fail(where + "a value that is no finite number");
        // The range the Parameters dialog and --run-speed accept.
        if (axis.kind == ExperimentAxis::Kind::kRunSpeed && (number < -10.0 || number > 10.0))
            return Fail(where + "a run speed outside -10 ... 10");
        axis.numbers.push_back(number);
        return true;
    }

    Experiment& e_;
    bool seedsGiven_ = false;
};

}  // namespace

std::string ExperimentAxis::Text(std::size_t i) const {
    if (kind == Kind::kCursor)
        return std::string(FormatNumber(points[i].x).view()) + "," +
               std::string(FormatNumber(points[i].y).view());
    return std::string(FormatNumber(numbers[i]).view());
}

// Saturates above the limit, so that a product of many long lists cannot overflow.
std::int64_t Experiment::RunCount() const {
    std::int64_t runs = world.empty() ? static_cast<std::int64_t>(seeds.size()) : 1;
    for (const ExperimentAxis& axis : vary) {
        const auto size = static_cast<std::int64_t>(axis.Size());
        if (size != 0 && runs > (kMaxExperimentRuns + 1) / size)
            return kMaxExperimentRuns + 1;
        runs *= size;
    }
    return runs;
}

Experiment::Run Experiment::RunAt(std::int64_t r) const {
    Run run;
    const std::int64_t seedCount = world.empty() ? static_cast<std::int64_t>(seeds.size()) : 1;
    run.seed = static_cast<std::size_t>(r % seedCount);
    r /= seedCount;
    run.values.resize(vary.size());
    for (std::size_t a = vary.size(); a-- > 0;) {
        const auto size = static_cast<std::int64_t>(vary[a].Size());
        run.values[a] = static_cast<std::size_t>(r % size);
        r /= size;
    }
    return run;
}

bool ParseExperiment(std::string_view text, const std::string& fileName, Experiment& experiment,
                     std::string& error) {
    const std::string prefix = fileName + ": ";
    Json root;
    std::string wrong;
    JsonBounds bounds;
    bounds.maxValues = 2 * static_cast<std::size_t>(kMaxExperimentRuns);
    if (text.size() > kMaxExperimentBytes) {
        error = prefix + "the file is too large to be an experiment";
        return false;
    }
    if (!ParseBoundedJson(text, bounds, root, wrong)) {
        error = prefix + "not an experiment: " + wrong;
        return false;
    }
    Experiment parsed;
    Reader reader(parsed);
    try {
        if (!reader.Read(root)) {
            error = prefix + reader.error;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = prefix + "not read: there is not enough memory for the experiment";
        return false;
    }
    experiment = std::move(parsed);
    return true;
}

ExperimentRead ReadExperimentFile(const std::string& path, Experiment& experiment,
                                  std::string& error) {
    std::unique_ptr<StdFile> file = StdFile::Open(path);
    if (!file) {
        error = path + ": the file cannot be opened";
        return ExperimentRead::kUnreadable;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const std::size_t n = file->Read(buffer, sizeof buffer);
        text.append(buffer, n);
        if (text.size() > kMaxExperimentBytes) {
            error = path + ": the file is too large to be an experiment";
            return ExperimentRead::kMalformed;
        }
        if (n < sizeof buffer)
            break;
    }
    if (!ParseExperiment(text, path, experiment, error))
        return ExperimentRead::kMalformed;
    // A world file named in the experiment is found beside it, as a world file finds its
    // background.
    if (!experiment.world.empty() && std::filesystem::path(experiment.world).is_relative())
        experiment.world =
            (std::filesystem::path(path).parent_path() / experiment.world).lexically_normal();
    return ExperimentRead::kOk;
}
