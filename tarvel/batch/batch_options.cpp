#include "tarvel/batch/batch_options.h"

#include <string>
#include <string_view>
#include <utility>

#include "common/movie_file.h"
#include "common/option_values.h"
#include "tarvel/clock/clock_svg.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/figure_page.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/presets.h"
#include "tarvel/plot/plot_drawing.h"
#include "tarvel/plot/plot_formats.h"

namespace {

// Takes an index or a name in any case: "3" and "square" both mean the fourth preset in the usage
// text. A number decides the result alone, so one out of range fails without a try at the names.
// The index may already have been overwritten when this returns false.
bool ParsePreset(std::string_view text, int& index) {
    if (ParseNumber(text, index))
        return index >= 0 && index < kPresetCount;
    for (int i = 0; i < kPresetCount; ++i) {
        if (EqualsIgnoringCase(text, kPresetNames[i])) {
            index = i;
            return true;
        }
    }
    return false;
}

// A number 0 ... 31, or flag names joined by '+'.
bool ParseRandomizeFlags(std::string_view text, int& flags) {
    // A number is judged here alone: "32" fails at once and is never tried as a name. The limit 31
    // is all five flags together.
    if (ParseNumber(text, flags))
        return flags >= 0 && flags <= 31;
    struct Name {
        std::string_view name;
        int flag;
    };
    static constexpr Name kNames[] = {{"count", RANDOM_HAND_COUNT},
                                      {"colors", RANDOM_COLORS},
                                      {"rates", RANDOM_RATES},
                                      {"lengths", RANDOM_LENGTHS},
                                      {"phases", RANDOM_PHASES}};
    // The names are combined into flags by OR, so it has to start from zero whatever the caller or
    // the failed number reading left in it.
    flags = 0;
    // Takes one name a turn. For "count+rates" the first part is "count", the text left is
    // "rates", and the second turn finds no '+' and ends with both flags set. An empty part
    // matches no name, so an empty text, "count+" and "+count" all fail. A name given twice does
    // no harm, as its bit is merely set again.
    while (true) {
        const std::size_t plus = text.find('+');
        const std::string_view part = text.substr(0, plus);
        bool known = false;
        for (const Name& n : kNames) {
            if (EqualsIgnoringCase(part, n.name)) {
                flags |= n.flag;
                known = true;
            }
        }
        if (!known)
            return false;
        // Without a '+', substr was given npos and took the whole rest, so this part was the last
        // one.
        if (plus == std::string_view::npos)
            return true;
        text.remove_prefix(plus + 1);
    }
}

// Splits at the first two commas. In "320,240,1.5" they are at 3 and 7, so the middle part starts
// at 4 and has 7 - 3 - 1 = 3 characters, which gives px 320, py 240 and value 1.5. A third comma
// would fall into the factor and spoil it as a number. On failure the action may be partly filled;
// ApplyValue then drops it.
bool ParseZoom(std::string_view text, BatchAction& action) {
    const std::size_t first = text.find(',');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos)
        return false;
    return ParseNumber(text.substr(0, first), action.px) &&
           ParseNumber(text.substr(first + 1, second - first - 1), action.py) &&
           ParseFiniteNumber(text.substr(second + 1), action.value) && action.value > 0.0;
}

bool ParseStyle(std::string_view text, int& style) {
    for (const DisplayStyleEntry& s : DisplayStyles()) {
        if (EqualsIgnoringCase(text, s.key)) {
            style = s.id;
            return true;
        }
    }
    return false;
}

// "hands, pies or disks", from the style table.
const std::string& StyleValuesText() {
    static const std::string text = DisplayStyleKeysText(", ", " or ");
    return text;
}

// A paper's key, with "-landscape" to lay it on its side or "-portrait" to stand it up.
bool ParsePaper(std::string_view text, BatchAction& action) {
    action.px = 0;
    for (const auto& [suffix, landscape] : {std::pair{std::string_view("-landscape"), 1},
                                            std::pair{std::string_view("-portrait"), 0}}) {
        if (text.size() > suffix.size() &&
            EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix)) {
            text.remove_suffix(suffix.size());
            action.px = landscape;
            break;
        }
    }
    const PaperSize* paper = FindPaperSize(text);
    if (paper == nullptr)
        return false;
    action.integer = static_cast<int>(paper - PaperSizes().data());
    return true;
}

bool ParseInRange(std::string_view text, double low, double high, double& value) {
    return ParseFiniteNumber(text, value) && value >= low && value <= high;
}

// Unlike the preset, flag and style names, these two words must be in lower case: "On" is refused.
bool ParseOnOff(std::string_view text, int& flag) {
    if (text == "on") {
        flag = 1;
        return true;
    }
    if (text == "off") {
        flag = 0;
        return true;
    }
    return false;
}

// How the value of each option is read.
enum class ValueType {
    kNone,
    kResample,  // no value; sets options.resample
    kSeed,
    kSize,
    kInt,
    kCount,  // int >= 0
    kDouble,
    kPreset,
    kFlags,
    kStyle,
    kOnOff,
    kZoom,
    kMillimetres,  // a page size of a pixel the figure takes
    kPenMm,        // a pen's width
    kPlotFile,     // a file name with a plot format's extension
    kPaper,
    kMargin,
    kTolerance,
    kPenCommand,
    kFeed,
    kPath,   // a file name or "-"
    kFile,   // a file name
    kMovie,  // a file name with an animation extension
    // The last three are whole numbers within the movie limits; they are stored in options.movie
    // and make no action.
    kFrames,
    kEvery,
    kFps,
};

struct OptionInfo {
    std::string_view name;
    ValueType type;
    BatchActionKind kind;  // the action made; not used by --seed and --size
    const char* expected;  // what a good value looks like, for the message; null: the styles'
};

std::string_view ExpectedText(const OptionInfo& info) {
    return info.expected != nullptr ? std::string_view(info.expected) : StyleValuesText();
}

constexpr OptionInfo kOptions[] = {
    {"--seed", ValueType::kSeed, BatchActionKind::kFit, "an integer 0 ... 4294967295"},
    {"--size", ValueType::kSize, BatchActionKind::kFit, "WxH, each 1 ... 16384"},
    {"--hands", ValueType::kInt, BatchActionKind::kHands, "an integer"},
    {"--preset", ValueType::kPreset, BatchActionKind::kPreset, "a preset name or an index 0 ... 6"},
    {"--randomize", ValueType::kFlags, BatchActionKind::kRandomize,
     "0 ... 31 or names joined by '+': count, colors, rates, lengths, phases"},
    {"--permute", ValueType::kNone, BatchActionKind::kPermute, ""},
    {"--time-step", ValueType::kDouble, BatchActionKind::kTimeStep, "a number"},
    {"--select", ValueType::kInt, BatchActionKind::kSelect, "an integer"},
    {"--length", ValueType::kDouble, BatchActionKind::kLength, "a number"},
    {"--rate", ValueType::kDouble, BatchActionKind::kRate, "a number"},
    {"--phase", ValueType::kDouble, BatchActionKind::kPhase, "a number"},
    {"--load", ValueType::kFile, BatchActionKind::kLoad, "a file name"},
    {"--save", ValueType::kFile, BatchActionKind::kSave, "a file name"},
    {"--style", ValueType::kStyle, BatchActionKind::kStyle, nullptr},
    {"--erase", ValueType::kOnOff, BatchActionKind::kErase, "on or off"},
    {"--smooth-trace", ValueType::kOnOff, BatchActionKind::kSmooth, "on or off"},
    {"--keep-aspect", ValueType::kOnOff, BatchActionKind::kKeepAspect, "on or off"},
    {"--fit", ValueType::kNone, BatchActionKind::kFit, ""},
    {"--zoom", ValueType::kZoom, BatchActionKind::kZoom,
     "PX,PY,FACTOR with integer pixels and a factor above 0"},
    {"--steps", ValueType::kCount, BatchActionKind::kSteps, "an integer 0 or more"},
    {"--out", ValueType::kFile, BatchActionKind::kOut, "a file name"},
    {"--state", ValueType::kPath, BatchActionKind::kState, "a file name or '-'"},
    {"--fit-points", ValueType::kFile, BatchActionKind::kFitPoints, "a file name"},
    {"--fit-svg", ValueType::kFile, BatchActionKind::kFitSvg, "a file name"},
    {"--resample", ValueType::kResample, BatchActionKind::kFit, ""},
    {"--svg", ValueType::kFile, BatchActionKind::kSvg, "a file name"},
    {"--svg-hands", ValueType::kOnOff, BatchActionKind::kSvgHands, "on or off"},
    {"--svg-px-mm", ValueType::kMillimetres, BatchActionKind::kSvgPxMm, "a number 0.001 ... 100"},
    {"--svg-pen-mm", ValueType::kPenMm, BatchActionKind::kSvgPenMm, "a number 0 ... 10"},
    {"--plot", ValueType::kPlotFile, BatchActionKind::kPlot,
     "a file name ending in .hpgl, .plt or .gcode"},
    {"--plot-page", ValueType::kPaper, BatchActionKind::kPlotPage,
     "A4, A3 or letter, with -landscape to lay it on its side"},
    {"--plot-margin", ValueType::kMargin, BatchActionKind::kPlotMargin, "a number 0 ... 100"},
    {"--plot-tolerance", ValueType::kTolerance, BatchActionKind::kPlotTolerance,
     "a number 0 ... 10"},
    {"--plot-pen-up", ValueType::kPenCommand, BatchActionKind::kPlotPenUp,
     "one line of printable text, 1 ... 80 characters"},
    {"--plot-pen-down", ValueType::kPenCommand, BatchActionKind::kPlotPenDown,
     "one line of printable text, 1 ... 80 characters"},
    {"--plot-feed", ValueType::kFeed, BatchActionKind::kPlotFeed, "a number 1 ... 100000"},
    {"--movie", ValueType::kMovie, BatchActionKind::kMovie, kMovieNameExpected},
    {"--frames", ValueType::kFrames, BatchActionKind::kMovie, kMovieFramesExpected},
    {"--every", ValueType::kEvery, BatchActionKind::kMovie, kMovieEveryExpected},
    {"--fps", ValueType::kFps, BatchActionKind::kMovie, kMovieFpsExpected},
};

// Names must match in full and in case; there are no abbreviations. The pointer leads into the
// constant table, so it stays valid for the whole run.
const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& option : kOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// Reads value into options: --seed and --size set how the clock is made, every other
// option appends its action.
bool ApplyValue(const OptionInfo& info, std::string_view value, BatchOptions& options) {
    if (info.type == ValueType::kSeed) {
        std::uint32_t seed = 0;
        if (!ParseNumber(value, seed))
            return false;
        options.seed = seed;
        return true;
    }
    if (info.type == ValueType::kSize)
        return ParsePixelSize(value, kMaxBatchPixelSize, options.width, options.height);
    if (info.type == ValueType::kResample) {
        options.resample = true;
        return true;
    }
    if (info.type == ValueType::kFrames)
        return ParseIntInRange(value, 1, kMaxMovieFrames, options.movie.frames);
    if (info.type == ValueType::kEvery)
        return ParseIntInRange(value, 1, kMaxMovieEvery, options.movie.every);
    if (info.type == ValueType::kFps)
        return ParseIntInRange(value, kMinMovieFps, kMaxMovieFps, options.movie.fps);

    BatchAction action{info.kind, 0, 0.0, 0, 0, {}};
    bool ok = true;
    switch (info.type) {
        case ValueType::kNone:
            break;
        case ValueType::kInt:
            ok = ParseNumber(value, action.integer);
            break;
        case ValueType::kCount:
            ok = ParseNumber(value, action.integer) && action.integer >= 0;
            break;
        case ValueType::kDouble:
            // "inf" and "nan" are taken too: the clock's clamps decide what they become.
            ok = ParseNumber(value, action.value);
            break;
        case ValueType::kPreset:
            ok = ParsePreset(value, action.integer);
            break;
        case ValueType::kFlags:
            ok = ParseRandomizeFlags(value, action.integer);
            break;
        case ValueType::kStyle:
            ok = ParseStyle(value, action.integer);
            break;
        case ValueType::kOnOff:
            ok = ParseOnOff(value, action.integer);
            break;
        case ValueType::kZoom:
            ok = ParseZoom(value, action);
            break;
        case ValueType::kMillimetres:
            ok = ParseFiniteNumber(value, action.value) &&
                 action.value >= FigureOptions::kMinMillimetresPerPixel &&
                 action.value <= FigureOptions::kMaxMillimetresPerPixel;
            break;
        case ValueType::kPenMm:
            ok = ParseInRange(value, 0.0, FigureOptions::kMaxPenMillimetres, action.value);
            break;
        case ValueType::kPlotFile:
            action.path = std::string(value);
            ok = PlotFormatForName(value) != nullptr;
            break;
        case ValueType::kPaper:
            ok = ParsePaper(value, action);
            break;
        case ValueType::kMargin:
            ok = ParseInRange(value, 0.0, FigurePage::kMaxMarginMm, action.value);
            break;
        case ValueType::kTolerance:
            ok = ParseInRange(value, 0.0, PlotSettings::kMaxToleranceMm, action.value);
            break;
        case ValueType::kPenCommand:
            action.path = std::string(value);
            ok = IsPenCommand(value);
            break;
        case ValueType::kFeed:
            ok = ParseInRange(value, PlotSettings::kMinFeed, PlotSettings::kMaxFeed, action.value);
            break;
        case ValueType::kPath:
            action.path = std::string(value);
            ok = !value.empty();
            break;
        case ValueType::kFile:
            action.path = std::string(value);
            ok = !value.empty() && value != "-";
            break;
        case ValueType::kMovie:
            ok = ParseMovieName(value, action.path);
            break;
        case ValueType::kSeed:
        case ValueType::kSize:
        case ValueType::kResample:
        case ValueType::kFrames:
        case ValueType::kEvery:
        case ValueType::kFps:
            ok = false;
            break;
    }
    if (ok)
        options.actions.push_back(std::move(action));
    return ok;
}

}  // namespace

bool ParseBatchOptions(std::span<const std::string> args, BatchOptions& options,
                       std::string& error) {
    options = BatchOptions{};
    bool seenSeed = false;
    bool seenSize = false;
    bool seenMovie = false;
    bool seenFrames = false;
    bool seenEvery = false;
    bool seenFps = false;
    const bool read =
        ReadOptionWords(args, options.help, error, [&](const OptionWord& word, std::size_t& i) {
            const OptionInfo* info = FindOption(word.name);
            if (!info) {
                error = UnknownOptionText(word.name);
                return false;
            }
            seenMovie = seenMovie || info->type == ValueType::kMovie;
            if ((word.name == "--seed" && std::exchange(seenSeed, true)) ||
                (word.name == "--size" && std::exchange(seenSize, true)) ||
                (word.name == "--frames" && std::exchange(seenFrames, true)) ||
                (word.name == "--every" && std::exchange(seenEvery, true)) ||
                (word.name == "--fps" && std::exchange(seenFps, true))) {
                error = RepeatedOptionText(word.name);
                return false;
            }

            std::string_view value;
            if (info->type == ValueType::kNone || info->type == ValueType::kResample) {
                if (word.value) {
                    error = std::string(word.name) + " takes no value";
                    return false;
                }
            } else if (!TakeOptionValue(word, args, i, value)) {
                error = MissingValueText(word.name, ExpectedText(*info));
                return false;
            }

            if (!ApplyValue(*info, value, options)) {
                error = InvalidValueText(word.name, value, ExpectedText(*info));
                return false;
            }
            return true;
        });
    if (!read || options.help)
        return read;
    error = MovieOptionsMismatchText(seenMovie, seenFrames, seenEvery, seenFps);
    return error.empty();
}

namespace {

constexpr const char* kUsageHead =
    "usage: tarvel-batch [options]\n"
    "       tarvel-batch --version\n"
    "Runs the Tarvel clock without a window. The clock is made first (seeded by --seed,\n"
    "or from the calendar time; 5 hands; view fitted; keep-aspect on; sized by --size);\n"
    "then the other options run in the order given.\n"
    "  --seed S              seed of the random generator\n"
    "  --size WxH            window and screen size in pixels (default 640x480)\n"
    "  --hands N             number of active hands; right after a fit (or after\n"
    "                        actions that leave its hands as they are) the fit again\n"
    "                        with the N longest terms, at most as many as it has\n"
    "  --preset NAME|INDEX   Line, Smooth Triangle, Triangle, Square, Pentagon,\n"
    "                        Seven-Gon, Twelve-Gon (0 ... 6)\n"
    "  --randomize FLAGS     a number, or count+colors+rates+lengths+phases\n"
    "  --permute             rearrange the active hands\n"
    "  --time-step V         clock time per step\n"
    "  --select I            hand edited by --length, --rate and --phase\n"
    "  --length V, --rate V, --phase V\n"
    "                        set a field of the selected hand, then restart the trace\n"
    "  --load FILE           read a parameter file (*.TVL)\n"
    "  --save FILE           write a parameter file\n"
    "  --style ";
constexpr const char* kUsageTail =
    "\n"
    "                        how the hands are drawn over the trace\n"
    "  --erase on|off        clear the picture before each frame\n"
    "  --smooth-trace on|off draw the chain's path between the marks (View > Smooth Trace)\n"
    "  --keep-aspect on|off  keep world circles round\n"
    "  --fit                 fit the view to the chain\n"
    "  --zoom PX,PY,FACTOR   zoom by FACTOR around the world point under pixel PX,PY\n"
    "  --steps N             run N ticks: project, clear when erasing, draw, step\n"
    "  --out FILE            write the picture as a BMP file, or as a PNG file of the\n"
    "                        same pixels for a name ending in .png\n"
    "  --state FILE          write the state as JSON to FILE ('-': standard output)\n"
    "  --movie FILE          record an animation: animated WebP (lossless) for a name\n"
    "                        ending in .webp, animated GIF for .gif. Its first frame\n"
    "                        is the picture --out would write in its place; each\n"
    "                        further frame follows K more ticks, so it runs\n"
    "                        (N - 1) x K ticks, and the options after it go on from\n"
    "                        the last frame\n"
    "  --frames N            frames of each movie, 1 ... 100000 (needed with --movie)\n"
    "  --every K             ticks from one frame to the next, 1 ... 1000000\n"
    "                        (default 1)\n"
    "  --fps F               frames a second the movie plays, 1 ... 100 (default 25)\n"
    "  --fit-points FILE     fit the hands to a points file: \"x y\" lines, samples\n"
    "                        evenly spaced in time over one turn; as many hands as\n"
    "                        are active, the longest terms of the fit\n"
    "  --resample            read every --fit-points file as a drawn curve: resampled\n"
    "                        by arc length to 1024 points\n"
    "  --fit-svg FILE        fit the hands to an SVG file's paths and shapes, each\n"
    "                        a stroke traced in order with the pen lifted between\n"
    "                        them, resampled by arc length to 1024 points\n"
    "  --svg FILE            write the figure as an SVG file: the trace in world\n"
    "                        coordinates over the view, on a page in millimetres\n"
    "  --svg-hands on|off    include the hands at the current time in later --svg\n"
    "                        files (default off; pies and disks as outlines)\n"
    "  --svg-px-mm V         millimetres a picture pixel in later --svg files\n"
    "                        (default 0.25)\n"
    "  --svg-pen-mm V        every stroke's width in millimetres in later --svg\n"
    "                        files (default 0: the picture's pens at --svg-px-mm)\n"
    "  --plot FILE           write the figure for a pen plotter: HPGL for a name\n"
    "                        ending in .hpgl or .plt, G-code for .gcode. The figure\n"
    "                        is fitted and centred on the page; strokes that meet\n"
    "                        are joined, simplified and ordered for less pen-up\n"
    "                        travel, which standard error reports. With\n"
    "                        --svg-hands on the hands go with it, a pen a colour\n"
    "  --plot-page PAPER     A4, A3 or letter (add -landscape to lay it on its\n"
    "                        side) for later --plot files (default A4), and lays\n"
    "                        later --svg files out on it too\n"
    "  --plot-margin MM      margin around the figure on the page (default 10)\n"
    "  --plot-tolerance MM   how far simplifying may move a line (default 0.05)\n"
    "  --plot-pen-up TEXT    G-code line that lifts the pen (default \"M3 S30\")\n"
    "  --plot-pen-down TEXT  G-code line that lowers the pen (default \"M5\")\n"
    "  --plot-feed V         G-code feed rate in mm a minute (default 2000)\n";

}  // namespace

// The --style line comes from the style table, so that the help names every style there is.
const char* BatchUsage() {
    static const std::string usage =
        std::string(kUsageHead) + DisplayStyleKeysText("|", "|") + kUsageTail;
    return usage.c_str();
}
