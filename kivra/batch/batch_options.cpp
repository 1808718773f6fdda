#include "kivra/batch/batch_options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "kivra/world/demo_worlds.h"

namespace {

// The whole text as a number: no sign prefix '+', no spaces, nothing left over, in range.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseFinite(std::string_view text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool ParseDemo(std::string_view text, int& id) {
    if (ParseNumber(text, id))
        return id >= DEMO_MIXED && id <= DEMO_HOMEWORK;
    static constexpr struct {
        std::string_view name;
        int id;
    } kDemos[] = {{"mixed", DEMO_MIXED},
                  {"gravity", DEMO_GRAVITY},
                  {"pendulum", DEMO_PENDULUM},
                  {"chase", DEMO_CHASE},
                  {"homework", DEMO_HOMEWORK}};
    for (const auto& demo : kDemos) {
        if (EqualsIgnoringCase(text, demo.name)) {
            id = demo.id;
            return true;
        }
    }
    return false;
}

bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width >= 1 && width <= kMaxBatchPixelSize && height >= 1 && height <= kMaxBatchPixelSize;
}

bool ParseCursor(std::string_view text, Vector2& cursor) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    return ParseFinite(text.substr(0, comma), cursor.x) &&
           ParseFinite(text.substr(comma + 1), cursor.y);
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
};

struct OptionInfo {
    std::string_view name;
    Option option;
    const char* expected;  // what a good value looks like, for the message
};

constexpr OptionInfo kOptions[] = {
    {"--demo", Option::kDemo, "600 ... 604 or mixed, gravity, pendulum, chase, homework"},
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
};

const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& info : kOptions) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

bool ParseFileName(std::string_view text, std::string& path, bool standardOutput) {
    if (text.empty() || (text == "-" && !standardOutput))
        return false;
    path = std::string(text);
    return true;
}

bool ApplyValue(Option option, std::string_view value, KivraBatchOptions& o) {
    switch (option) {
        case Option::kDemo:
            return ParseDemo(value, o.demo);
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
            if (!ParseFinite(value, dt))
                return false;
            o.dt = dt;
            return true;
        }
        case Option::kRunSpeed: {
            // The range the Parameters dialog accepts.
            double speed = 0.0;
            if (!ParseFinite(value, speed) || speed < -10.0 || speed > 10.0)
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
            return ParseSize(value, o.width, o.height);
        case Option::kBackground:
            return ParseFileName(value, o.background, false);
        case Option::kOut:
            return ParseFileName(value, o.out, false);
        case Option::kState:
            return ParseFileName(value, o.state, true);
        case Option::kTrace:
            return ParseFileName(value, o.trace, true);
    }
    return false;
}

std::string Quoted(std::string_view s) {
    std::string quoted(1, '\'');
    quoted += s;
    quoted += '\'';
    return quoted;
}

}  // namespace

bool ParseKivraBatchOptions(std::span<const std::string> args, KivraBatchOptions& options,
                            std::string& error) {
    options = KivraBatchOptions{};
    std::vector<Option> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            error = "unexpected argument " + Quoted(arg);
            return false;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionInfo* info = FindOption(name);
        if (!info) {
            error = "unknown option " + Quoted(name);
            return false;
        }
        for (Option earlier : seen) {
            if (earlier == info->option) {
                error = std::string(name) + " given more than once";
                return false;
            }
        }
        seen.push_back(info->option);

        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = std::string(name) + " needs a value (" + info->expected + ")";
            return false;
        }
        if (!ApplyValue(info->option, value, options)) {
            error = std::string(name) + ": invalid value " + Quoted(value) + " (expected " +
                    info->expected + ")";
            return false;
        }
    }
    return true;
}

const char* KivraBatchUsage() {
    return "usage: kivra-batch [options]\n"
           "       kivra-batch convert IN OUT\n"
           "Runs one kivra world without a window, as the program runs a document: the sprite\n"
           "pictures are loaded, a new document is made, the generator is seeded, the demo is\n"
           "set up as the Demo menu does, the size is applied as the view's first resize in the\n"
           "'Vary Background Size To Fit Window' mode; then --run-speed, --cursor and\n"
           "--background take effect, in that order, and the steps run.\n"
           "  --demo ID|NAME     600 ... 604 or mixed, gravity, pendulum, chase, homework\n"
           "                     (default homework)\n"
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
           "  --out FILE         the canvas after the last step, as Save Screen Bitmap writes it\n"
           "  --state FILE       the final state as JSON ('-': standard output)\n"
           "  --trace FILE       one JSON line of state after each step ('-': standard output)\n"
           "convert IN OUT reads a BMP file as the program reads a background and writes it as\n"
           "the program saves a picture.\n";
}
