#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kivra/batch/batch_main.h"
#include "kivra/batch/batch_options.h"
#include "tests/kivra/batch/batch_run.h"
#include "tests/kivra/demo_params.h"
#include "tests/support/temp_folder_test.h"

namespace {

class WorldFileRun : public TempFolderTest, public testing::WithParamInterface<int> {};

// A world saved after 100 steps and run on for 100 in a second run is the world of one run of
// 200 steps, to the byte of its state and its trace.
TEST_P(WorldFileRun, SavedAndLoadedRunsOnAsOneRun) {
    const std::string demo = std::to_string(GetParam());
    const std::string world = Path("w.json");
    const BatchRun first = RunBatch({"--demo", demo, "--seed", "5", "--dt", "0.01", "--steps",
                                     "100", "--size", "160x120", "--save-world", world});
    ASSERT_EQ(first.status, kBatchOk) << first.err;
    const BatchRun second = RunBatch({"--load-world", world, "--dt", "0.01", "--steps", "100",
                                      "--size", "160x120", "--state", "-"});
    ASSERT_EQ(second.status, kBatchOk) << second.err;
    const BatchRun whole = RunBatch({"--demo", demo, "--seed", "5", "--dt", "0.01", "--steps",
                                     "200", "--size", "160x120", "--state", "-"});
    ASSERT_EQ(whole.status, kBatchOk) << whole.err;
    EXPECT_EQ(second.out, whole.out);
}

// The picture of a run holds its world: loaded, it runs on as the saved world does, the same
// critters and the same generator state.
TEST_P(WorldFileRun, APictureOfTheRunLoadsAsItsWorld) {
    const std::string demo = std::to_string(GetParam());
    const std::string picture = Path("k.png");
    const std::string world = Path("w.json");
    const BatchRun first =
        RunBatch({"--demo", demo, "--seed", "5", "--dt", "0.01", "--steps", "100", "--size",
                  "160x120", "--out", picture, "--save-world", world});
    ASSERT_EQ(first.status, kBatchOk) << first.err;
    const Args onward = {"--dt", "0.01", "--steps", "100", "--size", "160x120", "--state", "-"};
    Args fromPicture = {"--load-world", picture};
    Args fromWorld = {"--load-world", world};
    fromPicture.insert(fromPicture.end(), onward.begin(), onward.end());
    fromWorld.insert(fromWorld.end(), onward.begin(), onward.end());
    const BatchRun second = RunBatch(fromPicture);
    ASSERT_EQ(second.status, kBatchOk) << second.err;
    EXPECT_EQ(second.out, RunBatch(fromWorld).out);
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, WorldFileRun, testing::ValuesIn(DemoIds()), DemoIdName);

class WorldFileBatchOptions : public TempFolderTest {};

TEST_F(WorldFileBatchOptions, ALoadedWorldIsNotSetUpAgainAndAFaultyOneEndsTheRun) {
    const std::string bad = Path("bad.json");
    WriteWhole(bad, "{\"format\": \"kivra-world\", \"version\": 9}");
    const BatchRun run = RunBatch({"--load-world", bad, "--steps", "1", "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kivra-batch: " + bad + ": version: unknown version 9\n");

    const BatchRun missing = RunBatch({"--load-world", Path("none.json"), "--state", "-"});
    EXPECT_EQ(missing.status, kBatchFailed);
    EXPECT_EQ(missing.err, "kivra-batch: " + Path("none.json") +
                               ": the file cannot be opened: No such file or directory\n");
    const BatchRun folder = RunBatch({"--load-world", Path(""), "--state", "-"});
    EXPECT_EQ(folder.status, kBatchFailed);
    EXPECT_EQ(folder.err,
              "kivra-batch: " + Path("") + ": the file cannot be opened: it is a folder\n");
}

// A picture kivra did not make holds no world, and says so by name.
TEST_F(WorldFileBatchOptions, APictureWithoutAWorldSaysSo) {
    const std::string picture = Path("plain.png");
    ASSERT_EQ(
        RunBatch({"--demo", "600", "--seed", "1", "--steps", "1", "--out", Path("p.bmp")}).status,
        kBatchOk);
    ASSERT_EQ(RunBatch({"convert", Path("p.bmp"), picture}).status, kBatchOk);
    const BatchRun run = RunBatch({"--load-world", picture, "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kivra-batch: plain.png was not made by kivra: it holds no world\n");
}

// An empty file opens as a new world, as in the desktop program, and the run says so.
TEST_F(WorldFileBatchOptions, AnEmptyWorldFileRunsANewWorldAndSaysSo) {
    const std::string empty = Path("empty.json");
    WriteWhole(empty, "");
    const BatchRun run = RunBatch({"--load-world", empty, "--steps", "1", "--state", "-"});
    EXPECT_EQ(run.status, kBatchOk);
    EXPECT_EQ(run.err, "kivra-batch: " + empty + ": the file is empty; it opens as a new world\n");
    EXPECT_NE(run.out.find("\"step\""), std::string::npos);
}

TEST_F(WorldFileBatchOptions, AWorldFileCannotComeWithADemoOrASeed) {
    KivraBatchOptions options;
    std::string error;
    // The two refusals give the options in opposite orders, and the message names --load-world
    // first both times.
    EXPECT_FALSE(
        ParseKivraBatchOptions(Args{"--load-world", "w", "--demo", "chase"}, options, error));
    EXPECT_EQ(error, "--load-world cannot be given with --demo");
    EXPECT_FALSE(ParseKivraBatchOptions(Args{"--seed", "3", "--load-world", "w"}, options, error));
    EXPECT_EQ(error, "--load-world cannot be given with --seed");
    ASSERT_TRUE(
        ParseKivraBatchOptions(Args{"--load-world=a", "--save-world", "b"}, options, error));
    EXPECT_EQ(options.loadWorld, "a");
    EXPECT_EQ(options.saveWorld, "b");
    // A dash is refused as the name of the saved world, although --state takes one.
    EXPECT_FALSE(ParseKivraBatchOptions(Args{"--save-world", "-"}, options, error));
}

TEST_F(WorldFileBatchOptions, EmbedBackgroundIsASwitchOfTheSavedWorld) {
    KivraBatchOptions options;
    std::string error;
    // The switch stands before the option it depends on, so the parser cannot judge it until it
    // has seen the whole line.
    ASSERT_TRUE(
        ParseKivraBatchOptions(Args{"--embed-background", "--save-world", "w"}, options, error));
    EXPECT_TRUE(options.embedBackground);
    // The same options object has just been through a parse that named a world to save. That
    // earlier name must not count here, or this line would be accepted.
    EXPECT_FALSE(ParseKivraBatchOptions(Args{"--embed-background"}, options, error));
    EXPECT_EQ(error, "--embed-background needs --save-world");
    EXPECT_FALSE(ParseKivraBatchOptions(Args{"--embed-background=yes", "--save-world", "w"},
                                        options, error));
    EXPECT_EQ(error, "--embed-background: invalid value 'yes' (expected no value)");
}

// The picture a world embedded is the picture it runs over once its BMP file is gone: 20 steps
// saved and 20 more after opening draw the frame one run of 40 steps draws over the file. A world
// opened that way keeps its picture embedded when saved again.
TEST_F(WorldFileBatchOptions, AWorldWithItsBackgroundEmbeddedDrawsTheSameFrameWithoutTheFile) {
    const std::string bmp = Path("back.bmp");
    const BatchRun made = RunBatch({"--demo", "homework", "--seed", "2", "--dt", "0.01", "--steps",
                                    "3", "--size", "64x48", "--out", bmp});
    ASSERT_EQ(made.status, kBatchOk) << made.err;
    auto run = [&](Args args, const std::string& steps) {
        args.insert(args.end(), {"--dt", "0.01", "--steps", steps, "--size", "96x64"});
        const BatchRun result = RunBatch(args);
        EXPECT_EQ(result.status, kBatchOk) << result.err;
    };
    run({"--demo", "chase", "--seed", "4", "--background", bmp, "--out", Path("whole.bmp")}, "40");
    run({"--demo", "chase", "--seed", "4", "--background", bmp, "--save-world", Path("w.json"),
         "--embed-background"},
        "20");
    ASSERT_TRUE(std::filesystem::remove(bmp));
    run({"--load-world", Path("w.json"), "--out", Path("halves.bmp"), "--save-world",
         Path("again.json")},
        "20");
    EXPECT_EQ(ReadWhole(Path("halves.bmp")), ReadWhole(Path("whole.bmp")));
    EXPECT_NE(ReadWhole(Path("again.json")).find("\"png\": \""), std::string::npos);
}

}  // namespace
