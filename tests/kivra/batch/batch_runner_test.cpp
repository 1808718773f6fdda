#include "kivra/batch/batch_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/json_writer.h"
#include "common/memory_bitmap.h"
#include "common/quilddib_messages.h"
#include "common/write_file_replacing.h"
#include "kivra/batch/batch_main.h"
#include "platform/sys/clock.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/batch/batch_run.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_decoders.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;

// A clock whose every reading is `step` milliseconds after the one before: the step timer's
// measurements then depend on how often it is read, as they depend on the machine's speed.
class SteppingClock final : public ClockSource {
  public:
    // previous_ is declared last, so step_ and now_ already hold their values when the constructor
    // hands this out as the clock source.
    explicit SteppingClock(long step) : step_(step), previous_(SetClockSource(this)) {}
    // Clocks must end in the reverse order of their creation, since each puts back the source it
    // found.
    ~SteppingClock() override { SetClockSource(previous_); }
    long MillisecondsSinceStart() override { return now_ += step_; }
    // A calendar time of 0 cannot seed the generator, so runs under this clock pass --seed.
    std::int64_t CalendarSeconds() override { return 0; }

  private:
    long step_;
    long now_ = 0;
    ClockSource* previous_;
};

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value of a top-level field in pretty or compact output, as printed.
std::string Field(const std::string& json, const std::string& key) {
    const std::regex pattern("\"" + key + "\": ([^,\n]+)");
    std::smatch match;
    return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

// The critter records of a state, as printed.
std::vector<std::string> Critters(const std::string& json) {
    std::vector<std::string> records;
    const std::regex record("\\{\"index\"[^}]*\\}");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), record);
         it != std::sregex_iterator(); ++it)
        records.push_back(it->str());
    return records;
}

// A fresh folder for files, removed afterwards.
using BatchFiles = TempFolderTest;

// --- reproducibility ----------------------------------------------------------------------------

// Two machines of different speed: the timer measures 1 ms a step on one, 97 ms on the other.
// With --dt the runs agree to the last bit in every step; without it they part at the tenth
// step, when the first measurement sets dt.
TEST(KivraBatchRun, WithFixedDtTheStateDependsOnTheOptionsAloneNotOnTheClock) {
    for (const char* demo : {"mixed", "chase", "homework"}) {
        SCOPED_TRACE(demo);
        // 40 steps go well past the tenth, so a timer that still had a say in dt would show. The
        // trace on standard output lets one string comparison cover every step.
        const Args fixed = {"--demo",  demo, "--seed",  "31", "--dt",   "0.01",
                            "--steps", "40", "--trace", "-",  "--size", "200x150"};
        BatchRun fast, slow;
        {
            // The block ends this clock's life before the next one starts, so each run has a clock
            // that counts from 0.
            SteppingClock clock(1);
            fast = RunBatch(fixed);
        }
        {
            SteppingClock clock(97);
            slow = RunBatch(fixed);
        }
        ASSERT_EQ(fast.status, kBatchOk) << fast.err;
        EXPECT_EQ(fast.out, slow.out);
        const std::vector<std::string> lines = Lines(fast.out);
        ASSERT_EQ(lines.size(), 40u);
        for (const std::string& line : lines)
            EXPECT_EQ(Field(line, "dt"), "0.01");

        // The same run without --dt, to prove that the two clocks do make a difference when the
        // timer is used.
        const Args measured = {"--demo", demo,      "--seed", "31",     "--steps",
                               "40",     "--trace", "-",      "--size", "200x150"};
        {
            SteppingClock clock(1);
            fast = RunBatch(measured);
        }
        {
            SteppingClock clock(97);
            slow = RunBatch(measured);
        }
        EXPECT_NE(fast.out, slow.out);
    }
}

// Other runs draw from the generator and move the wanderers' shared steering. Seed 0 steps the
// generator from where it stands instead of setting it, so it shows the generator's state too.
TEST(KivraBatchRun, EarlierRunsInTheProcessDoNotChangeALaterOne) {
    for (const char* seed : {"5", "0"}) {
        SCOPED_TRACE(seed);
        const Args args = {"--demo",  "mixed", "--seed",  seed, "--dt",   "0.02",
                           "--steps", "60",    "--state", "-",  "--size", "160x120"};
        const BatchRun first = RunBatch(args);
        // These runs disturb the shared state on purpose: one with a seed of its own, the other
        // seeded from the calendar time.
        RunBatch({"--demo", "mixed", "--seed", "9", "--dt", "0.03", "--steps", "7"});
        RunBatch({"--demo", "gravity", "--steps", "3"});
        const BatchRun again = RunBatch(args);
        ASSERT_EQ(first.status, kBatchOk) << first.err;
        EXPECT_EQ(first.out, again.out);
    }
}

TEST(KivraBatchRun, WithoutDtTheTimerMeasuresTheTimeStepAsTheProgramDoes) {
    // Every clock reading 10 ms after the last: the resize restarts the timer and its tenth
    // tick measures 10 ms over 10 steps, 0.001 s a step, times the run speed 0.2.
    SteppingClock clock(10);
    const BatchRun run = RunBatch({"--seed", "3", "--steps", "12", "--trace", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Field(lines[i], "dt"), "0") << i;
    // The result is 0.0002 s. The operations are written out in this order because numbers are
    // printed with up to 17 digits, where another order could round differently and show.
    for (int i = 9; i < 12; ++i)
        EXPECT_EQ(Field(lines[i], "dt"), FormatJsonNumber(10 * 0.001 / 10 * 0.2)) << i;
}

TEST(KivraBatchRun, TheSeedDecidesTheWorldAndDefaultsToTheCalendarTime) {
    ManualClock clock;
    clock.calendarSeconds = 8801;
    // With 0 steps the state is the world as built, so a difference can come only from the seed.
    const Args tail = {"--demo", "chase", "--steps", "0", "--state", "-"};
    auto with = [&](Args head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return RunBatch(head).out;
    };
    EXPECT_EQ(with({"--seed", "8801"}), with({}));
    EXPECT_NE(with({"--seed", "8801"}), with({"--seed", "8802"}));
}

// --- the run's settings -------------------------------------------------------------------------

TEST(KivraBatchRun, StateOptionsApplyBeforeTheSteps) {
    ManualClock clock;  // frozen: the timer never measures anything but 0
    const BatchRun run = RunBatch({"--run-speed", "5", "--cursor", "1.5,-2", "--steps", "1",
                                   "--seed", "1", "--trace", "-", "--size", "100x80"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    // SetRunSpeed before any measurement: dt = 0.01 x 5 from the first step on.
    EXPECT_EQ(Field(run.out, "dt"), "0.050000000000000003");
    EXPECT_EQ(Field(run.out, "runSpeed"), "5");
    // Field would cut the array at its comma, so the text is searched directly.
    EXPECT_NE(run.out.find("\"cursor\": [1.5, -2]"), std::string::npos);
    // The player, first in Homework, sits on the cursor after one step.
    EXPECT_NE(run.out.find("{\"index\": 0, \"kind\": \"CursorCritter\", \"position\": [1.5, -2]"),
              std::string::npos);
}

TEST(KivraBatchRun, StateHasTheFieldsInOrderForEveryCritter) {
    const BatchRun run = RunBatch({"--demo", "603", "--seed", "2", "--dt", "0.01", "--steps", "2",
                                   "--state", "-", "--size", "120x90"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex("^\\{\n  \"step\": 2,\n  \"demo\": 603,\n  \"dt\": 0.01,\n"
                            "  \"runSpeed\": 0.20000000000000001,\n  \"wrap\": 0,\n"
                            "  \"cursor\": \\[0, 0\\],\n  \"critters\": \\[\n")));
    // The pattern fixes the fields' order as well as their names, and the form of the score: a
    // whole number, which may be negative.
    const std::regex critter(
        "\\{\"index\": (\\d+), \"kind\": \"ChaseCritter\", \"position\": \\[[^\\]]+\\], "
        "\"velocity\": \\[[^\\]]+\\], \"heading\": \\[[^\\]]+\\], \"speed\": [^,]+, "
        "\"minSpeed\": [^,]+, \"maxSpeed\": [^,]+, \"radius\": [^,]+, \"score\": -?\\d+\\}");
    // Doubles as the index expected next, so a gap or a swapped record fails inside the loop. A
    // record that does not fit the pattern is skipped and shows up as a wrong index or total.
    int count = 0;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), critter);
         it != std::sregex_iterator(); ++it, ++count)
        EXPECT_EQ((*it)[1].str(), std::to_string(count));
    EXPECT_EQ(count, 24);
    // These eight characters close the last record, the array and the object, with a line break at
    // the end.
    EXPECT_EQ(run.out.substr(run.out.size() - 8), "}\n  ]\n}\n");
}

TEST(KivraBatchRun, ScreenMetricsComeBackAfterTheRun) {
    // A run with --size must not leave its 300 x 200 behind in the process-wide metrics, where
    // later code would take it for the real screen.
    const ScreenMetrics before = GetScreenMetrics();
    RunBatch({"--steps", "0", "--size", "300x200"});
    EXPECT_EQ(GetScreenMetrics().fullScreenClientWidth, before.fullScreenClientWidth);
    EXPECT_EQ(GetScreenMetrics().fullScreenClientHeight, before.fullScreenClientHeight);
}

// --- files --------------------------------------------------------------------------------------

TEST_F(BatchFiles, TraceHasOneLinePerStepCountingFromOne) {
    const BatchRun run =
        RunBatch({"--seed", "4", "--dt", "0.01", "--steps", "5", "--trace", Path("trace.json"),
                  "--state", Path("state.json"), "--size", "120x90"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    const std::vector<std::string> lines = Lines(ReadWhole(Path("trace.json")));
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // rfind with position 0 can match only at the start, so a result of 0 means that the line
        // begins with this text.
        EXPECT_EQ(lines[i].rfind("{\"step\": " + std::to_string(i + 1) + ", \"demo\": 604,", 0), 0u)
            << lines[i];
        EXPECT_EQ(lines[i].back(), '}');
    }
    // The last line holds the final state.
    const std::string state = ReadWhole(Path("state.json"));
    EXPECT_EQ(Critters(lines[4]), Critters(state));
    EXPECT_EQ(Critters(state).size(), 13u);
    for (const char* key : {"step", "demo", "dt", "runSpeed", "wrap"})
        EXPECT_EQ(Field(lines[4], key), Field(state, key)) << key;
}

// The cells of a CSV line without quoted cells.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

TEST_F(BatchFiles, RecordHasARowPerStepEndingWithTheFinalScore) {
    const Args run = {"--demo",  "homework", "--seed", "3",       "--dt",    "0.02",
                      "--steps", "100",      "--size", "320x240", "--state", Path("state.json")};
    Args record = run;
    record.insert(record.end(), {"--record", Path("m.csv")});
    ASSERT_EQ(RunBatch(record).status, kBatchOk);
    const std::vector<std::string> lines = Lines(ReadWhole(Path("m.csv")));
    ASSERT_EQ(lines.size(), 101u);
    const std::vector<std::string> header = Cells(lines[0]);
    ASSERT_GE(header.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 5),
              (std::vector<std::string>{"step", "time", "dt", "score", "contacts"}));
    EXPECT_NE(std::find(header.begin(), header.end(), "ChaseCritter.meanSpeed"), header.end());
    const std::string state = ReadWhole(Path("state.json"));
    const std::vector<std::string> last = Cells(lines.back());
    ASSERT_EQ(last.size(), header.size());
    EXPECT_EQ(last[0], "100");
    EXPECT_EQ(last[2], "0.02");
    // The focus (the player, critter 0) holds the score the Score dialog shows.
    const std::string player = Critters(state)[0];
    EXPECT_EQ("\"score\": " + last[3] + "}", player.substr(player.rfind("\"score\"")));
    EXPECT_NE(last[3], "0");  // the run is long enough to score

    // Thinned: every tenth step; JSON Lines has no header.
    Args thinned = run;
    thinned.insert(thinned.end(), {"--record", Path("m.jsonl"), "--record-every", "10",
                                   "--record-critters", Path("c.csv")});
    ASSERT_EQ(RunBatch(thinned).status, kBatchOk);
    const std::vector<std::string> rows = Lines(ReadWhole(Path("m.jsonl")));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].rfind("{\"step\": 10, \"time\": ", 0), 0u) << rows[0];
    EXPECT_EQ(rows[9].rfind("{\"step\": 100, ", 0), 0u) << rows[9];
    const std::vector<std::string> critters = Lines(ReadWhole(Path("c.csv")));
    ASSERT_EQ(critters.size(), 1u + 10u * 13u);
    EXPECT_EQ(critters[0], "step,index,kind,x,y,vx,vy,score");
    EXPECT_EQ(critters[1].rfind("10,0,CursorCritter,", 0), 0u) << critters[1];
    EXPECT_EQ(critters.back().rfind("100,12,", 0), 0u) << critters.back();
    // Recording changes nothing in the run.
    EXPECT_EQ(ReadWhole(Path("state.json")), state);
}

TEST(KivraBatchRun, AParameterIsSetOnEveryCritterOfItsKind) {
    const Args base = {"--demo",  "chase", "--seed",  "5", "--dt",   "0.01",
                       "--steps", "30",    "--state", "-", "--size", "200x150"};
    Args changed = base;
    changed.insert(changed.end(), {"--parameter", "ChaseCritter.chaseStrength=0"});
    const BatchRun a = RunBatch(base);
    const BatchRun b = RunBatch(changed);
    ASSERT_EQ(b.status, kBatchOk) << b.err;
    EXPECT_NE(a.out, b.out);
    changed.back() = "WanderCritter.turnRange=3";  // no wanderer in the chase demo
    EXPECT_EQ(RunBatch(changed).out, a.out);
}

TEST_F(BatchFiles, OutIsTheWholeCanvasAtTheGivenSize) {
    const BatchRun run = RunBatch({"--demo", "gravity", "--seed", "6", "--steps", "3", "--size",
                                   "150x100", "--out", Path("world.bmp")});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    MemoryBitmap picture;
    ASSERT_TRUE(picture.LoadFile(Path("world.bmp")));
    EXPECT_EQ(picture.Width(), 150);
    EXPECT_EQ(picture.Height(), 100);
}

TEST_F(BatchFiles, APngOutHasThePixelsOfTheBmpOut) {
    const Args run = {"--demo", "chase",   "--seed", "7",      "--dt",
                      "0.01",   "--steps", "30",     "--size", "160x120"};
    for (const char* name : {"world.PNG", "world.bmp"}) {
        Args args = run;
        // Both runs have the same seed and dt, so they paint the same canvas and only the file
        // format differs. The capital PNG shows that the ending is matched without regard to case.
        args.insert(args.end(), {"--out", Path(name)});
        ASSERT_EQ(RunBatch(args).status, kBatchOk);
    }
    MemoryBitmap bmp;
    ASSERT_TRUE(bmp.LoadFile(Path("world.bmp")));
    const std::optional<DecodedPicture> png = ReadPng(Path("world.PNG"));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(*png, PictureOf(*bmp.Picture()));
}

// The movie goes on from the picture --out writes: its frame i is the canvas after
// steps + i x every steps, and --state and --trace are of the last of them.
TEST_F(BatchFiles, AMoviesFramesAreTheCanvasEveryKSteps) {
    const Args run = {"--demo", "mixed", "--seed", "7", "--dt", "0.01", "--size", "120x90"};
    // Runs afresh from the start to the given step and reads the picture, so a movie frame is
    // compared with a run that made no movie.
    auto out = [&](int steps) {
        Args args = run;
        args.insert(args.end(), {"--steps", std::to_string(steps), "--out", Path("step.png")});
        EXPECT_EQ(RunBatch(args).status, kBatchOk);
        return ReadPng(Path("step.png"));
    };
    for (const char* name : {"run.webp", "run.gif"}) {
        SCOPED_TRACE(name);
        Args args = run;
        // 10 steps, then 4 frames 3 steps apart: the frames show steps 10, 13, 16 and 19. The run
        // ends at step 19, so the trace has 19 lines.
        args.insert(args.end(), {"--steps", "10", "--movie", Path(name), "--frames", "4", "--every",
                                 "3", "--trace", Path("trace.json"), "--state", Path("state.json"),
                                 "--out", Path("first.png")});
        const BatchRun movie = RunBatch(args);
        ASSERT_EQ(movie.status, kBatchOk) << movie.err;
        const std::optional<DecodedMovie> read = std::string(name).ends_with(".gif")
                                                     ? ReadGifMovie(Path(name))
                                                     : ReadWebPMovie(Path(name));
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->frames.size(), 4u);
        EXPECT_EQ(read->width, 120);
        EXPECT_EQ(read->height, 90);
        EXPECT_EQ(read->frames[0], ReadPng(Path("first.png")));
        // Both formats must give back every pixel exactly, GIF with its palette included.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(read->frames[i], out(10 + 3 * i)) << "frame " << i;
        EXPECT_EQ(Lines(ReadWhole(Path("trace.json"))).size(), 19u);
        EXPECT_EQ(Field(ReadWhole(Path("state.json")), "step"), "19");
    }
}

TEST_F(BatchFiles, AMovieThatCannotBeWrittenKeepsTheEarlierFileAndSaysWhy) {
    WriteWhole(Path("run.gif"), "earlier");
    WarningCapture warnings;
    BatchRun run;
    {
        // The limit lasts only for this block, so reading the results and cleaning up are not
        // affected. A write past 2000 bytes fails with EFBIG, the error the warning must name.
        FileSizeLimit disk(2000);
        ASSERT_TRUE(disk.Valid());
        run = RunBatch({"--demo", "mixed", "--seed", "7", "--dt", "0.01", "--steps", "1", "--size",
                        "200x150", "--movie", Path("run.gif"), "--frames", "5"});
    }
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(warnings.entries,
              (std::vector<WarningCapture::Entry>{
                  {std::string(kFileNotWrittenCaption),
                   FileNotWrittenText(Path("run.gif"), SystemErrorText(EFBIG)), false}}));
    EXPECT_EQ(ReadWhole(Path("run.gif")), "earlier");
    // One entry in the folder means that no half-written file was left beside run.gif.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(BatchFiles, TheBackgroundIsStretchedUnderTheCritters) {
    MemoryBitmap red;
    red.Resize(1, 1);
    red.SetPixel(0, 0, MakeColor(255, 0, 0));
    ASSERT_TRUE(red.SaveFile(Path("red.bmp")));
    const BatchRun run = RunBatch({"--seed", "6", "--steps", "1", "--size", "400x300",
                                   "--background", Path("red.bmp"), "--out", Path("world.bmp")});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    MemoryBitmap picture;
    ASSERT_TRUE(picture.LoadFile(Path("world.bmp")));
    int red_pixels = 0;
    int other = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            (picture.GetPixel(x, y) == MakeColor(255, 0, 0) ? red_pixels : other)++;
    // The single red pixel is stretched over all 120000 pixels, and the sprites may cover less
    // than half of them.
    EXPECT_GT(red_pixels, 400 * 300 / 2);
    EXPECT_GT(other, 0);  // the sprites
}

TEST_F(BatchFiles, AFileThatCannotBeReadOrWrittenIsStatusOne) {
    WriteWhole(Path("state.json"), "earlier");
    WarningCapture warnings;

    BatchRun run = RunBatch({"--background", Path("missing.bmp"), "--state", Path("state.json")});
    EXPECT_EQ(run.status, kBatchFailed);
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].caption, kQuilddibCaption);
    EXPECT_EQ(warnings.entries[0].text, kOpenBitmapFileFailed);
    EXPECT_EQ(ReadWhole(Path("state.json")), "earlier");

    // The capture gathers entries across runs, so it is emptied to let the next count of 1 stand
    // for this run alone.
    warnings.entries.clear();
    run = RunBatch({"--steps", "1", "--out", Path("no/such.bmp"), "--state", Path("state.json")});
    EXPECT_EQ(run.status, kBatchFailed);
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].text, kCreateBitmapFileFailed);
    EXPECT_EQ(ReadWhole(Path("state.json")), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // Trace and state files report their failure in one line on the error stream, while pictures
    // report it through a warning.
    run =
        RunBatch({"--steps", "1", "--trace", Path("no/such.json"), "--state", Path("state.json")});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(
        run.err.rfind("kivra-batch: cannot write trace file '" + Path("no/such.json") + "'", 0), 0u)
        << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u);
    EXPECT_EQ(ReadWhole(Path("state.json")), "earlier");

    run = RunBatch({"--steps", "1", "--state", Path("no/such.json")});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(
        run.err.rfind("kivra-batch: cannot write state file '" + Path("no/such.json") + "'", 0), 0u)
        << run.err;
}

TEST_F(BatchFiles, ATraceThatDoesNotFitOnTheDiskLeavesTheEarlierFile) {
    WriteWhole(Path("trace.json"), "earlier");
    BatchRun run;
    {
        // 200 lines in 20000 bytes would leave 100 bytes a line, and one line holds the records of
        // 13 critters, so the limit is met during the run.
        FileSizeLimit disk(20000);  // a few steps' lines
        ASSERT_TRUE(disk.Valid());
        run = RunBatch({"--seed", "1", "--dt", "0.01", "--steps", "200", "--trace",
                        Path("trace.json"), "--size", "64x48"});
    }
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(run.err.rfind("kivra-batch: cannot write trace file '" + Path("trace.json") + "'", 0),
              0u)
        << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u);
    EXPECT_EQ(ReadWhole(Path("trace.json")), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(KivraBatchMain, BadOptionsAreStatusTwoWithOneLine) {
    // A convert command with a single file name is refused with the same status as an unknown
    // option.
    for (const Args& args : {Args{"--steps", "x"}, Args{"--demo", "nine"}, Args{"--what"},
                             Args{"convert", "only-one.bmp"}}) {
        const BatchRun run = RunBatch(args);
        EXPECT_EQ(run.status, kBatchBadOptions) << args[0];
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(KivraBatchMain, HelpPrintsTheUsage) {
    const BatchRun run = RunBatch({"--help"});
    EXPECT_EQ(run.status, kBatchOk);
    EXPECT_EQ(run.out.rfind("usage: kivra-batch [options]\n", 0), 0u);
}

TEST(KivraBatchMain, VersionPrintsTheVersion) {
    const BatchRun run = RunBatch({"--version"});
    EXPECT_EQ(run.status, kBatchOk);
    EXPECT_EQ(run.out, std::string("kivra-batch ") + KT_VERSION + "\n");
    // --version is accepted only by itself; next to another option it counts as a bad option.
    EXPECT_EQ(RunBatch({"--steps", "1", "--version"}).status, kBatchBadOptions);
}

// Standard output that takes nothing, as /dev/full.
class FullStreamBuf : public std::streambuf {
  protected:
    // No buffer is set up, so each character comes here, and eof makes the stream go bad. The
    // program can notice the loss only by checking the stream after it writes.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(KivraBatchMain, OutputThatCannotBeWrittenIsStatusOne) {
    // Usage text and state output are both tried, since each must turn a failed write into status
    // one.
    for (const Args& args : {Args{"--help"}, Args{"--seed", "1", "--dt", "0.01", "--steps", "1",
                                                  "--size", "16x16", "--state", "-"}}) {
        FullStreamBuf full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(KivraBatchMain(args, out, err), kBatchFailed) << args[0];
        EXPECT_NE(err.str().find("kivra-batch: cannot write"), std::string::npos) << err.str();
        EXPECT_EQ(Lines(err.str()).size(), 1u) << err.str();
    }
}

}  // namespace
