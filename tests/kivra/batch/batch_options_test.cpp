#include "kivra/batch/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Starts from a fresh struct on every call, so nothing carries over between parses. EXPECT_TRUE is
// used because gtest's ASSERT macros need a function returning void; after a failed parse the test
// goes on with whatever the options hold.
KivraBatchOptions Parse(const Args& args) {
    KivraBatchOptions options;
    std::string error;
    EXPECT_TRUE(ParseKivraBatchOptions(args, options, error)) << error;
    return options;
}

TEST(KivraBatchOptions, DefaultsWithoutArguments) {
    const KivraBatchOptions o = Parse({});
    EXPECT_EQ(o.demo, 604);
    // Optional fields stay empty when not given, which lets a missing --dt be told from a --dt of
    // 0.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.steps, 100);
    EXPECT_FALSE(o.dt.has_value());
    EXPECT_FALSE(o.runSpeed.has_value());
    EXPECT_FALSE(o.cursor.has_value());
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.background.empty());
    EXPECT_TRUE(o.out.empty());
    EXPECT_TRUE(o.state.empty());
    EXPECT_TRUE(o.trace.empty());
    EXPECT_FALSE(o.help);
}

TEST(KivraBatchOptions, EveryOptionTakesItsValue) {
    // Mixes the two spellings, --name value and --name=value. A value may itself begin with a
    // dash, as -0.25 and the lone - do, so the word after an option is taken as its value and not
    // read as an option.
    const KivraBatchOptions o =
        Parse({"--demo", "Pendulum", "--seed=4294967295", "--steps", "0", "--dt", "-0.25",
               "--run-speed=-10", "--cursor", "1.5,-2e-1", "--size", "640X8", "--background",
               "bg.bmp", "--out=a.bmp", "--state", "-", "--trace", "t.json"});
    EXPECT_EQ(o.demo, 602);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.steps, 0);
    EXPECT_EQ(o.dt, -0.25);
    EXPECT_EQ(o.runSpeed, -10.0);
    ASSERT_TRUE(o.cursor.has_value());
    EXPECT_EQ(o.cursor->x, 1.5);
    EXPECT_EQ(o.cursor->y, -0.2);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 8);
    EXPECT_EQ(o.background, "bg.bmp");
    EXPECT_EQ(o.out, "a.bmp");
    EXPECT_EQ(o.state, "-");
    EXPECT_EQ(o.trace, "t.json");
}

TEST(KivraBatchOptions, RecordOptionsTakeTheirValuesAndParametersRepeat) {
    const KivraBatchOptions o =
        Parse({"--record", "m.csv", "--record-critters=-", "--record-every", "10", "--parameter",
               "ChaseCritter.chaseStrength=12.5", "--parameter=CursorCritter.followRate=-1"});
    EXPECT_EQ(o.record, "m.csv");
    EXPECT_EQ(o.recordCritters, "-");
    EXPECT_EQ(o.recordEvery, 10);
    using Setting = KivraBatchOptions::ParameterSetting;
    EXPECT_EQ(o.parameters, (std::vector<Setting>{{"ChaseCritter.chaseStrength", 12.5},
                                                  {"CursorCritter.followRate", -1.0}}));
    const KivraBatchOptions defaults = Parse({});
    EXPECT_EQ(defaults.record, "");
    EXPECT_EQ(defaults.recordEvery, 1);
    EXPECT_TRUE(defaults.parameters.empty());
}

struct DemoName {
    const char* text;
    int id;
};

class KivraBatchDemoNames : public testing::TestWithParam<DemoName> {};

TEST_P(KivraBatchDemoNames, NameOrIdGivesTheCommandId) {
    EXPECT_EQ(Parse({"--demo", GetParam().text}).demo, GetParam().id);
}

// Names match without regard to case, and the numbers are accepted in place of the names; each row
// gives the id that must come out.
INSTANTIATE_TEST_SUITE_P(Names, KivraBatchDemoNames,
                         testing::Values(DemoName{"mixed", 600}, DemoName{"GRAVITY", 601},
                                         DemoName{"pendulum", 602}, DemoName{"Chase", 603},
                                         DemoName{"homework", 604}, DemoName{"600", 600},
                                         DemoName{"604", 604}));

struct BadCase {
    Args args;
    const char* message;  // the whole one-line message
};

class KivraBatchBadOptions : public testing::TestWithParam<BadCase> {};

TEST_P(KivraBatchBadOptions, RefusedWithOneLine) {
    KivraBatchOptions options;
    std::string error;
    EXPECT_FALSE(ParseKivraBatchOptions(GetParam().args, options, error));
    // Comparing the complete text also checks that nothing, such as a line break, follows the
    // message.
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KivraBatchBadOptions,
    testing::Values(
        BadCase{{"--frobnicate"}, "unknown option '--frobnicate'"},
        BadCase{{"run"}, "unexpected argument 'run'"},
        BadCase{{"--steps"}, "--steps needs a value (an integer 0 or more)"},
        BadCase{{"--steps", "-1"}, "--steps: invalid value '-1' (expected an integer 0 or more)"},
        BadCase{{"--steps", "12x"}, "--steps: invalid value '12x' (expected an integer 0 or more)"},
        BadCase{{"--demo", "599"},
                "--demo: invalid value '599' (expected 600 ... 604 or mixed, gravity, pendulum, "
                "chase, homework)"},
        BadCase{{"--demo", "magnets"},
                "--demo: invalid value 'magnets' (expected 600 ... 604 or mixed, gravity, "
                "pendulum, chase, homework)"},
        BadCase{{"--seed", "-1"},
                "--seed: invalid value '-1' (expected an integer 0 ... 4294967295)"},
        BadCase{{"--seed", "4294967296"},
                "--seed: invalid value '4294967296' (expected an integer 0 ... 4294967295)"},
        BadCase{{"--dt", "nan"}, "--dt: invalid value 'nan' (expected a finite number)"},
        BadCase{{"--dt", "inf"}, "--dt: invalid value 'inf' (expected a finite number)"},
        BadCase{{"--dt="}, "--dt: invalid value '' (expected a finite number)"},
        BadCase{{"--run-speed", "10.5"},
                "--run-speed: invalid value '10.5' (expected a number -10 ... 10)"},
        BadCase{{"--cursor", "1"},
                "--cursor: invalid value '1' (expected X,Y with finite numbers)"},
        BadCase{{"--cursor", "1,inf"},
                "--cursor: invalid value '1,inf' (expected X,Y with finite numbers)"},
        BadCase{{"--size", "0x10"},
                "--size: invalid value '0x10' (expected WxH, each 1 ... 16384)"},
        BadCase{{"--size", "16385x10"},
                "--size: invalid value '16385x10' (expected WxH, each 1 ... 16384)"},
        BadCase{{"--size", "640"}, "--size: invalid value '640' (expected WxH, each 1 ... 16384)"},
        BadCase{{"--out", "-"}, "--out: invalid value '-' (expected a file name)"},
        BadCase{{"--background", ""}, "--background: invalid value '' (expected a file name)"},
        BadCase{{"--state", ""}, "--state: invalid value '' (expected a file name or '-')"},
        BadCase{{"--steps", "1", "--steps=2"}, "--steps given more than once"},
        BadCase{{"--movie", "a.mp4", "--frames", "2"},
                "--movie: invalid value 'a.mp4' (expected a file name ending in .webp or .gif)"},
        BadCase{{"--movie", "a.gif"}, "--movie needs --frames"},
        BadCase{{"--frames", "2"}, "--frames needs --movie"},
        BadCase{{"--every", "2"}, "--every needs --movie"},
        BadCase{{"--fps", "2"}, "--fps needs --movie"},
        BadCase{{"--movie", "a.gif", "--frames", "0"},
                "--frames: invalid value '0' (expected an integer 1 ... 100000)"},
        BadCase{{"--movie", "a.gif", "--frames", "100001"},
                "--frames: invalid value '100001' (expected an integer 1 ... 100000)"},
        BadCase{{"--movie", "a.gif", "--frames", "2", "--every", "0"},
                "--every: invalid value '0' (expected an integer 1 ... 1000000)"},
        BadCase{{"--movie", "a.gif", "--frames", "2", "--fps", "101"},
                "--fps: invalid value '101' (expected an integer 1 ... 100)"},
        BadCase{{"--movie", "a.gif", "--frames", "2", "--movie=b.gif"},
                "--movie given more than once"},
        BadCase{{"--record", ""}, "--record: invalid value '' (expected a file name or '-')"},
        BadCase{{"--record-every", "2"}, "--record-every needs --record or --record-critters"},
        BadCase{{"--record", "a.csv", "--record-every", "0"},
                "--record-every: invalid value '0' (expected an integer 1 ... 1000000)"},
        BadCase{{"--parameter", "ChaseCritter.speed=1"},
                "--parameter: invalid value 'ChaseCritter.speed=1' (expected KIND.FIELD=V with a "
                "kind's parameter and a finite number)"},
        BadCase{{"--parameter", "ChaseCritter.chaseStrength=inf"},
                "--parameter: invalid value 'ChaseCritter.chaseStrength=inf' (expected "
                "KIND.FIELD=V with a kind's parameter and a finite number)"},
        BadCase{{"--parameter", "ChaseCritter.chaseStrength"},
                "--parameter: invalid value 'ChaseCritter.chaseStrength' (expected "
                "KIND.FIELD=V with a kind's parameter and a finite number)"}));

TEST(KivraBatchOptions, AMovieTakesItsFramesStepAndRate) {
    KivraBatchOptions o = Parse({"--movie", "run.WebP", "--frames", "60"});
    // The ending is matched without regard to case, and the name is kept as typed.
    EXPECT_EQ(o.movie, "run.WebP");
    EXPECT_EQ(o.movieSettings.frames, 60);
    EXPECT_EQ(o.movieSettings.every, 1);
    EXPECT_EQ(o.movieSettings.fps, 25);
    // The other movie options come before --movie here, so whether it is present can be judged
    // only after the last argument. The numbers are the upper limits.
    o = Parse({"--fps=100", "--every", "1000000", "--frames", "100000", "--movie", "run.gif"});
    EXPECT_EQ(o.movie, "run.gif");
    EXPECT_EQ(o.movieSettings.frames, 100000);
    EXPECT_EQ(o.movieSettings.every, 1000000);
    EXPECT_EQ(o.movieSettings.fps, 100);
}

TEST(KivraBatchOptions, HelpIsNoted) {
    // Asking for help is not an error: parsing succeeds and the caller acts on the flag.
    EXPECT_TRUE(Parse({"--steps", "3", "--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
}

}  // namespace
