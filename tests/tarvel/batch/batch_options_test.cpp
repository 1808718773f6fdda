#include "tarvel/batch/batch_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tarvel/clock/display_style.h"
#include "tarvel/clock/figure_page.h"
#include "tarvel/clock/hand.h"
#include "tarvel/plot/plot_formats.h"

namespace {

using Args = std::vector<std::string>;

// EXPECT_TRUE is used because gtest's ASSERT macros return without a value and cannot stand in a
// function that returns one. After a refused list the caller goes on with whatever the options
// hold, so tests that index actions check its size first.
BatchOptions Parse(const Args& args) {
    BatchOptions options;
    std::string error;
    EXPECT_TRUE(ParseBatchOptions(args, options, error)) << error;
    return options;
}

TEST(BatchOptions, DefaultsWithoutArguments) {
    const BatchOptions options = Parse({});
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_TRUE(options.actions.empty());
}

TEST(BatchOptions, SeedAndSizeAreNotActionsWhereverTheyStand) {
    // 4294967295 is the largest 32-bit unsigned value; one more is refused in the table of bad
    // arguments. Both ways to give a value are used, as the next argument and after an equals
    // sign, and --fit stays at index 0.
    const BatchOptions options = Parse({"--fit", "--seed", "4294967295", "--size=800x600"});
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    ASSERT_EQ(options.actions.size(), 1u);
    EXPECT_EQ(options.actions[0].kind, BatchActionKind::kFit);
}

TEST(BatchOptions, ActionsKeepTheirOrderAndValues) {
    // Values that begin with a minus sign (-1, -inf, -) are among these: what follows an option
    // that needs a value is taken as its value, not as another option.
    const BatchOptions options =
        Parse({"--hands",    "25",          "--preset",     "seven-gon",
               "--preset=3", "--randomize", "count+Rates",  "--randomize",
               "16",         "--permute",   "--time-step",  "0.003",
               "--select",   "-1",          "--length=nan", "--rate",
               "-inf",       "--phase",     "1e1",          "--keep-aspect",
               "off",        "--fit",       "--zoom",       "320,-5,0.6666666666666666",
               "--steps",    "0",           "--state",      "-"});
    const auto& a = options.actions;
    ASSERT_EQ(a.size(), 16u);
    EXPECT_EQ(a[0].kind, BatchActionKind::kHands);
    EXPECT_EQ(a[0].integer, 25);
    EXPECT_EQ(a[1].kind, BatchActionKind::kPreset);
    // A preset is stored as its index whether given by name or by number: seven-gon gives 5, and 3
    // stays 3.
    EXPECT_EQ(a[1].integer, 5);
    EXPECT_EQ(a[2].integer, 3);
    EXPECT_EQ(a[3].kind, BatchActionKind::kRandomize);
    // Names joined by a plus sign are combined as bits, here in mixed letter case. The next entry
    // shows that a plain number works too: 16 equals RANDOM_PHASES.
    EXPECT_EQ(a[3].integer, RANDOM_HAND_COUNT | RANDOM_RATES);
    EXPECT_EQ(a[4].integer, RANDOM_PHASES);
    EXPECT_EQ(a[5].kind, BatchActionKind::kPermute);
    EXPECT_EQ(a[6].kind, BatchActionKind::kTimeStep);
    EXPECT_EQ(a[6].value, 0.003);
    EXPECT_EQ(a[7].kind, BatchActionKind::kSelect);
    EXPECT_EQ(a[7].integer, -1);
    EXPECT_EQ(a[8].kind, BatchActionKind::kLength);
    // NaN is unequal to itself, so EXPECT_EQ could not check it. The parser lets NaN and infinity
    // through for a hand's length and rate, while --zoom refuses NaN.
    EXPECT_TRUE(std::isnan(a[8].value));
    EXPECT_EQ(a[9].kind, BatchActionKind::kRate);
    EXPECT_EQ(a[9].value, -INFINITY);
    EXPECT_EQ(a[10].kind, BatchActionKind::kPhase);
    EXPECT_EQ(a[10].value, 10.0);
    EXPECT_EQ(a[11].kind, BatchActionKind::kKeepAspect);
    EXPECT_EQ(a[11].integer, 0);
    EXPECT_EQ(a[12].kind, BatchActionKind::kFit);
    EXPECT_EQ(a[13].kind, BatchActionKind::kZoom);
    EXPECT_EQ(a[13].px, 320);
    EXPECT_EQ(a[13].py, -5);
    // Exact equality is right here, since the same decimal text gives the same nearest double; a
    // value read through float would differ.
    EXPECT_EQ(a[13].value, 0.6666666666666666);
    EXPECT_EQ(a[14].kind, BatchActionKind::kSteps);
    EXPECT_EQ(a[14].integer, 0);
    EXPECT_EQ(a[15].kind, BatchActionKind::kState);
    EXPECT_EQ(a[15].path, "-");
    // at() throws on an empty list, so a refused argument ends as a test failure and not as a read
    // past the end.
    EXPECT_EQ(Parse({"--state=out/s.json"}).actions.at(0).path, "out/s.json");
}

// Every style of the table is taken by its key and named in the help, so that a new style
// reaches the batch program by its row alone.
TEST(BatchOptions, EveryDisplayStyleIsTakenByItsKeyAndNamedInTheHelp) {
    const std::string usage = BatchUsage();
    for (const DisplayStyleEntry& style : DisplayStyles()) {
        SCOPED_TRACE(style.key);
        const BatchOptions options = Parse({"--style", style.key});
        ASSERT_EQ(options.actions.size(), 1u);
        EXPECT_EQ(options.actions[0].kind, BatchActionKind::kStyle);
        EXPECT_EQ(options.actions[0].integer, style.id);
        EXPECT_NE(usage.find(style.key), std::string::npos);
    }
    EXPECT_NE(usage.find("  --style hands|pies|disks\n"), std::string::npos);
}

TEST(BatchOptions, FileAndDrawingOptionsKeepTheirOrderAndValues) {
    // Style names are matched ignoring case and stored as DISPLAY_ constants, while paths keep
    // their letters as typed.
    const BatchOptions options = Parse(
        {"--load", "in.TVL", "--style", "hands", "--style=Pies", "--style", "DISKS", "--erase",
         "off", "--erase=on", "--steps", "5", "--out", "pictures/a.bmp", "--save=out.tvl"});
    const auto& a = options.actions;
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].kind, BatchActionKind::kLoad);
    EXPECT_EQ(a[0].path, "in.TVL");
    EXPECT_EQ(a[1].kind, BatchActionKind::kStyle);
    EXPECT_EQ(a[1].integer, DISPLAY_HANDS);
    EXPECT_EQ(a[2].integer, DISPLAY_PIES);
    EXPECT_EQ(a[3].integer, DISPLAY_DISKS);
    EXPECT_EQ(a[4].kind, BatchActionKind::kErase);
    EXPECT_EQ(a[4].integer, 0);
    EXPECT_EQ(a[5].integer, 1);
    EXPECT_EQ(a[6].kind, BatchActionKind::kSteps);
    EXPECT_EQ(a[7].kind, BatchActionKind::kOut);
    EXPECT_EQ(a[7].path, "pictures/a.bmp");
    EXPECT_EQ(a[8].kind, BatchActionKind::kSave);
    EXPECT_EQ(a[8].path, "out.tvl");
}

// --resample holds for every points file, wherever it stands; the fits are actions in order.
TEST(BatchOptions, FitsAreActionsAndResampleHoldsEverywhere) {
    const BatchOptions plain = Parse({"--fit-points", "a.txt", "--hands", "7"});
    EXPECT_FALSE(plain.resample);
    // --resample stands last, behind both files, and still sets the flag; it adds no fourth
    // action.
    const BatchOptions options =
        Parse({"--fit-points", "a.txt", "--hands", "7", "--fit-svg=b.svg", "--resample"});
    EXPECT_TRUE(options.resample);
    const auto& a = options.actions;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].kind, BatchActionKind::kFitPoints);
    EXPECT_EQ(a[0].path, "a.txt");
    EXPECT_EQ(a[1].kind, BatchActionKind::kHands);
    EXPECT_EQ(a[2].kind, BatchActionKind::kFitSvg);
    EXPECT_EQ(a[2].path, "b.svg");
}

TEST(BatchOptions, FigureOptionsKeepTheirOrderAndValues) {
    // Figure options are actions too and so keep their place among the files: hands are switched
    // on after a.svg and before b.svg.
    const BatchOptions options = Parse({"--svg", "a.svg", "--svg-hands", "on", "--svg-px-mm=0.1",
                                        "--svg", "b.svg", "--svg-hands=off", "--svg-px-mm", "100"});
    const auto& a = options.actions;
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].kind, BatchActionKind::kSvg);
    EXPECT_EQ(a[0].path, "a.svg");
    EXPECT_EQ(a[1].kind, BatchActionKind::kSvgHands);
    EXPECT_EQ(a[1].integer, 1);
    EXPECT_EQ(a[2].kind, BatchActionKind::kSvgPxMm);
    EXPECT_EQ(a[2].value, 0.1);
    EXPECT_EQ(a[3].path, "b.svg");
    EXPECT_EQ(a[4].integer, 0);
    EXPECT_EQ(a[5].value, 100.0);
}

TEST(BatchOptions, PlotOptionsKeepTheirOrderAndValues) {
    const BatchOptions options = Parse(
        {"--plot-page", "A3-landscape", "--plot-margin", "12.5", "--plot-tolerance=0.1",
         "--plot-pen-up", "G0 Z5", "--plot-pen-down", "G1 Z0", "--plot-feed", "3000",
         "--svg-pen-mm", "0.3", "--plot", "a.PLT", "--plot-page", "letter", "--plot", "b.gcode"});
    const auto& a = options.actions;
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0].kind, BatchActionKind::kPlotPage);
    EXPECT_EQ(PaperSizes()[a[0].integer].key, "A3");
    EXPECT_EQ(a[0].px, 1);
    EXPECT_EQ(a[1].kind, BatchActionKind::kPlotMargin);
    EXPECT_EQ(a[1].value, 12.5);
    EXPECT_EQ(a[2].kind, BatchActionKind::kPlotTolerance);
    EXPECT_EQ(a[2].value, 0.1);
    EXPECT_EQ(a[3].kind, BatchActionKind::kPlotPenUp);
    EXPECT_EQ(a[3].path, "G0 Z5");
    EXPECT_EQ(a[4].kind, BatchActionKind::kPlotPenDown);
    EXPECT_EQ(a[4].path, "G1 Z0");
    EXPECT_EQ(a[5].kind, BatchActionKind::kPlotFeed);
    EXPECT_EQ(a[5].value, 3000.0);
    EXPECT_EQ(a[6].kind, BatchActionKind::kSvgPenMm);
    EXPECT_EQ(a[6].value, 0.3);
    EXPECT_EQ(a[7].kind, BatchActionKind::kPlot);
    EXPECT_EQ(a[7].path, "a.PLT");
    EXPECT_EQ(PaperSizes()[a[8].integer].key, "letter");
    EXPECT_EQ(a[8].px, 0);
    EXPECT_EQ(a[9].path, "b.gcode");
    // The help and the messages name every paper and plot format there is.
    const std::string usage = BatchUsage();
    EXPECT_NE(usage.find(PaperKeysText(", ", " or ")), std::string::npos);
    EXPECT_NE(usage.find("--plot-page"), std::string::npos);
    std::string error;
    BatchOptions refused;
    EXPECT_FALSE(ParseBatchOptions(std::vector<std::string>{"--plot", "a.svg"}, refused, error));
    EXPECT_NE(error.find("ending in " + PlotExtensionsText()), std::string::npos) << error;
}

TEST(BatchOptions, PresetNamesMatchIgnoringCase) {
    const struct {
        const char* text;
        int index;
    } cases[] = {{"Line", 0},     {"smooth triangle", 1}, {"TRIANGLE", 2},   {"Square", 3},
                 {"pentagon", 4}, {"Seven-Gon", 5},       {"twelve-gon", 6}, {"6", 6}};
    for (const auto& c : cases) {
        const BatchOptions options = Parse({"--preset", c.text});
        ASSERT_EQ(options.actions.size(), 1u) << c.text;
        EXPECT_EQ(options.actions[0].integer, c.index) << c.text;
    }
}

TEST(BatchOptions, BadArgumentsGiveAOneLineMessage) {
    const struct {
        Args args;
        const char* message;  // a part of the message
    } cases[] = {
        {{"--hand", "3"}, "unknown option '--hand'"},
        {{"--draw", "a.bmp"}, "unknown option '--draw'"},
        {{"steps"}, "unexpected argument 'steps'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--hands"}, "--hands needs a value"},
        {{"--hands", "3.5"}, "--hands: invalid value '3.5'"},
        {{"--hands", "+3"}, "--hands: invalid value '+3'"},
        {{"--hands", "99999999999"}, "--hands: invalid value"},
        {{"--seed", "-1"}, "--seed: invalid value '-1'"},
        {{"--seed", "4294967296"}, "--seed: invalid value"},
        {{"--seed", "1", "--seed", "2"}, "--seed given more than once"},
        {{"--size", "640"}, "--size: invalid value '640'"},
        {{"--size", "0x480"}, "--size: invalid value"},
        {{"--size", "640x16385"}, "--size: invalid value"},
        {{"--size", "640x480x3"}, "--size: invalid value"},
        {{"--size", "1x1", "--size", "2x2"}, "--size given more than once"},
        {{"--preset", "Hexagon"}, "--preset: invalid value 'Hexagon'"},
        {{"--preset", "7"}, "--preset: invalid value '7'"},
        {{"--preset", "-1"}, "--preset: invalid value"},
        {{"--randomize", "32"}, "--randomize: invalid value"},
        {{"--randomize", "rates+"}, "--randomize: invalid value"},
        {{"--randomize", "rates+sizes"}, "--randomize: invalid value"},
        {{"--randomize", ""}, "--randomize: invalid value"},
        {{"--permute=1"}, "--permute takes no value"},
        {{"--time-step", "fast"}, "--time-step: invalid value 'fast'"},
        {{"--time-step", "0.1x"}, "--time-step: invalid value"},
        {{"--time-step", ""}, "--time-step: invalid value"},
        {{"--keep-aspect", "yes"}, "--keep-aspect: invalid value 'yes'"},
        {{"--zoom", "1,2"}, "--zoom: invalid value"},
        {{"--zoom", "1,2,0"}, "--zoom: invalid value"},
        {{"--zoom", "1,2,-1.5"}, "--zoom: invalid value"},
        {{"--zoom", "1,2,nan"}, "--zoom: invalid value"},
        {{"--zoom", "1.5,2,1"}, "--zoom: invalid value"},
        {{"--zoom", "1,2,1,4"}, "--zoom: invalid value"},
        {{"--steps", "-1"}, "--steps: invalid value '-1'"},
        {{"--load"}, "--load needs a value"},
        {{"--load", "-"}, "--load: invalid value '-' (expected a file name)"},
        {{"--save="}, "--save: invalid value ''"},
        {{"--out", "-"}, "--out: invalid value '-'"},
        {{"--style", "pie"}, "--style: invalid value 'pie' (expected hands, pies or disks)"},
        {{"--style", "1009"}, "--style: invalid value"},
        {{"--erase", "1"}, "--erase: invalid value '1' (expected on or off)"},
        {{"--state"}, "--state needs a value"},
        {{"--svg", "-"}, "--svg: invalid value '-' (expected a file name)"},
        {{"--svg"}, "--svg needs a value"},
        {{"--svg-hands", "yes"}, "--svg-hands: invalid value 'yes' (expected on or off)"},
        {{"--svg-px-mm", "0"}, "--svg-px-mm: invalid value '0' (expected a number 0.001 ... 100)"},
        {{"--svg-px-mm", "100.5"}, "--svg-px-mm: invalid value"},
        {{"--svg-px-mm", "nan"}, "--svg-px-mm: invalid value"},
        {{"--svg-px-mm", "inf"}, "--svg-px-mm: invalid value"},
        {{"--svg-px-mm", "-0.25"}, "--svg-px-mm: invalid value"},
        {{"--svg-pen-mm", "-0.1"},
         "--svg-pen-mm: invalid value '-0.1' (expected a number 0 ... 10)"},
        {{"--svg-pen-mm", "nan"}, "--svg-pen-mm: invalid value"},
        {{"--plot", "-"}, "--plot: invalid value '-' (expected a file name ending in .hpgl"},
        {{"--plot", "p.svg"}, "--plot: invalid value 'p.svg'"},
        {{"--plot"}, "--plot needs a value"},
        {{"--plot-page", "A5"}, "--plot-page: invalid value 'A5' (expected A4, A3 or letter"},
        {{"--plot-page", "-landscape"}, "--plot-page: invalid value"},
        {{"--plot-margin", "100.5"},
         "--plot-margin: invalid value '100.5' (expected a number 0 ... 100)"},
        {{"--plot-margin", "inf"}, "--plot-margin: invalid value"},
        {{"--plot-tolerance", "-0.01"},
         "--plot-tolerance: invalid value '-0.01' (expected a number 0 ... 10)"},
        {{"--plot-pen-up", ""},
         "--plot-pen-up: invalid value '' (expected one line of printable text"},
        {{"--plot-pen-down", "M5\tM3"}, "--plot-pen-down: invalid value"},
        {{"--plot-feed", "0.5"},
         "--plot-feed: invalid value '0.5' (expected a number 1 ... 100000)"},
        {{"--plot-feed", "1e6"}, "--plot-feed: invalid value"},
        {{"--state="}, "--state: invalid value ''"},
        {{"--fit-points"}, "--fit-points needs a value"},
        {{"--fit-points", "-"}, "--fit-points: invalid value '-' (expected a file name)"},
        {{"--fit-svg="}, "--fit-svg: invalid value ''"},
        {{"--resample=on"}, "--resample takes no value"},
        {{"--movie", "a.png", "--frames", "2"}, "--movie: invalid value 'a.png' (expected a file"},
        {{"--movie", "a.webp"}, "--movie needs --frames"},
        {{"--frames", "3"}, "--frames needs --movie"},
        {{"--every", "3"}, "--every needs --movie"},
        {{"--fps", "3"}, "--fps needs --movie"},
        {{"--movie", "a.gif", "--frames", "-1"}, "--frames: invalid value '-1'"},
        {{"--movie", "a.gif", "--frames", "2", "--every", "1000001"}, "--every: invalid value"},
        {{"--movie", "a.gif", "--frames", "2", "--fps", "0"}, "--fps: invalid value '0'"},
        {{"--movie", "a.gif", "--frames", "2", "--frames", "3"}, "--frames given more than once"},
    };
    for (const auto& c : cases) {
        BatchOptions options;
        std::string error;
        EXPECT_FALSE(ParseBatchOptions(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(BatchOptions, AMovieIsAnActionAndItsSettingsHoldWhereverTheyStand) {
    // The settings stand on both sides of the movies and are kept once for both: 60 frames, one
    // every 7 ticks. The rate is not given and comes out as the default, 25.
    const BatchOptions options = Parse(
        {"--every", "7", "--movie", "a.gif", "--steps", "2", "--movie=b.WEBP", "--frames", "60"});
    ASSERT_EQ(options.actions.size(), 3u);
    EXPECT_EQ(options.actions[0].kind, BatchActionKind::kMovie);
    EXPECT_EQ(options.actions[0].path, "a.gif");
    EXPECT_EQ(options.actions[2].kind, BatchActionKind::kMovie);
    EXPECT_EQ(options.actions[2].path, "b.WEBP");
    EXPECT_EQ(options.movie.frames, 60);
    EXPECT_EQ(options.movie.every, 7);
    EXPECT_EQ(options.movie.fps, 25);
}

TEST(BatchOptions, HelpIsAFlag) {
    EXPECT_TRUE(Parse({"--help"}).help);
    // The short form is seen after other options as well.
    EXPECT_TRUE(Parse({"--steps", "3", "-h"}).help);
}

}  // namespace
