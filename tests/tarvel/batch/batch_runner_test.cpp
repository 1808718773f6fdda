#include "tarvel/batch/batch_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/picture_format.h"
#include "common/random.h"
#include "common/world_window.h"
#include "common/write_file_replacing.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_decoders.h"
#include "tests/tarvel/plot/plot_reader.h"

namespace {

namespace fs = std::filesystem;

struct BatchRun {
    int status;
    std::string out;
    std::string err;
};

BatchRun RunBatch(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = TarvelBatchMain(args, out, err);
    return {status, out.str(), err.str()};
}

// The number of a top-level field, as printed.
std::string Field(const std::string& json, const std::string& key) {
    // The newline and exactly two spaces before the key keep a field of the same name deeper in
    // the document from matching. The first match is taken, so output with several states must be
    // cut up before a later one is read. The value stays text, because the tests compare printed
    // digits.
    const std::regex pattern("\n  \"" + key + "\": ([^,\n]+)");
    std::smatch match;
    return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

// Takes the rates in print order, of active hands and others alike. Output with two states would
// give the hands of both in one list.
std::vector<std::string> HandRates(const std::string& json) {
    std::vector<std::string> rates;
    const std::regex pattern("\"rate\": ([^,]+),");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern);
         it != std::sregex_iterator(); ++it)
        rates.push_back((*it)[1].str());
    return rates;
}

// A fresh folder for state files, removed afterwards.
class BatchFiles : public testing::Test {
  protected:
    void SetUp() override {
        // The name is made of gtest's seed and the test's name, so a later run can come to the
        // same folder. Removing it first clears what an interrupted run left behind; the checks
        // that count the folder's entries need that empty start.
        dir_ = fs::temp_directory_path() /
               ("tarvel_batch_test_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(BatchRunner, GrowingToTwentyFiveHandsAddsTheDefaultRates) {
    const BatchRun run = RunBatch({"--seed", "1946", "--hands", "25", "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_EQ(Field(run.out, "capacity"), "25");
    EXPECT_EQ(Field(run.out, "handCount"), "25");
    const std::vector<std::string> rates = HandRates(run.out);
    ASSERT_EQ(rates.size(), 25u);
    // Hands 20 to 24 are the new ones. Their rates fit index / 2 + 1 in whole numbers, negative
    // for odd indices: 20 gives 11, 21 gives -11 and 24 gives 13.
    EXPECT_EQ(std::vector<std::string>(rates.begin() + 20, rates.end()),
              (std::vector<std::string>{"11", "-11", "12", "-12", "13"}));
}

TEST(BatchRunner, SeedAppliesBeforeTheClockWhereverItStands) {
    // --randomize draws random numbers, so equal output shows that the seed was set before the
    // draw even when --seed comes last. 31 is the largest number the option takes.
    const BatchRun first = RunBatch({"--seed", "77", "--randomize", "31", "--state", "-"});
    const BatchRun last = RunBatch({"--randomize", "31", "--state", "-", "--seed", "77"});
    ASSERT_EQ(first.status, kBatchOk);
    EXPECT_EQ(first.out, last.out);
}

TEST(BatchRunner, StepsRecordTheTraceAndEachStateShowsItsMoment) {
    const BatchRun run =
        RunBatch({"--seed", "1946", "--state", "-", "--steps", "3", "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    // The second document starts at the first brace that opens a line. The cut is made after the
    // newline, so the first part keeps its ending and the second begins with its brace.
    const std::size_t second = run.out.find("\n{");
    ASSERT_NE(second, std::string::npos);
    const std::string before = run.out.substr(0, second + 1);
    const std::string after = run.out.substr(second + 1);
    EXPECT_EQ(Field(before, "markCount"), "1");
    // The starting position is a mark itself, so three steps make four.
    EXPECT_EQ(Field(after, "markCount"), "4");
    EXPECT_EQ(Field(after, "time"), "0.17999999999999999");  // 0.06 added three times
}

TEST(BatchRunner, ViewStartsFittedWithKeepAspectAtTheGivenSize) {
    const BatchRun run = RunBatch({"--seed", "1946", "--size", "800x400", "--state", "-",
                                   "--keep-aspect", "off", "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    // The text holds both states, so both values of keepAspect are found in it, each without a
    // comma because the field ends its object. The offset of 400 is half the width of 800.
    EXPECT_NE(run.out.find("\"pixelWidth\": 800,"), std::string::npos);
    EXPECT_NE(run.out.find("\"pixelHeight\": 400,"), std::string::npos);
    EXPECT_NE(run.out.find("\"keepAspect\": 1\n"), std::string::npos);
    EXPECT_NE(run.out.find("\"keepAspect\": 0\n"), std::string::npos);
    EXPECT_NE(run.out.find("\"offsetX\": 400,"), std::string::npos);
}

TEST(BatchRunner, SelectedHandSettersClampAndRestartTheTrace) {
    const BatchRun run = RunBatch({"--seed", "1946", "--select", "2", "--phase", "10", "--steps",
                                   "2", "--length", "nan", "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_EQ(Field(run.out, "selectedHand"), "2");
    // Two steps would leave three marks; the change of length after them starts the trace again
    // with one. The phase of 10 was brought down to 6.2831852, just under two pi, and the NaN
    // length became -1000.
    EXPECT_EQ(Field(run.out, "markCount"), "1");
    EXPECT_NE(run.out.find("\"length\": -1000, \"phase\": 6.2831852000000001}"), std::string::npos);
}

// A count the clock refuses is a bad value: the run stops with the status of one.
TEST(BatchRunner, RefusedHandCountStopsWithStatusTwo) {
    // All four counts are readable integers and pass the option parser; the refusal comes while
    // the run is under way. The --state behind it prints nothing, since the run has ended.
    for (const char* count : {"0", "-1", "65537", "1000000000"}) {
        const BatchRun run = RunBatch({"--seed", "1946", "--hands", count, "--state", "-"});
        EXPECT_EQ(run.status, kBatchBadOptions) << count;
        EXPECT_EQ(run.err, std::string("tarvel-batch: hand count ") + count + " refused\n");
        EXPECT_TRUE(run.out.empty()) << count;
    }
}

TEST(BatchRunner, VersionPrintsTheVersion) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(TarvelBatchMain(std::vector<std::string>{"--version"}, out, err), kBatchOk);
    EXPECT_EQ(out.str(), std::string("tarvel-batch ") + KT_VERSION + "\n");
    EXPECT_TRUE(err.str().empty());
}

// Standard output that takes nothing, as /dev/full.
class FullStreamBuf : public std::streambuf {
  protected:
    // A streambuf without a buffer hands each character to overflow(); answering eof makes the
    // ostream set its bad bit, which is how the program can notice.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(BatchRunner, OutputThatCannotBeWrittenIsStatusOne) {
    // The lists make the program print its help, its version and a state. Each must notice the
    // failed stream and report it in one line.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
          std::vector<std::string>{"--seed", "1", "--size", "8x8", "--state", "-"}}) {
        FullStreamBuf full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(TarvelBatchMain(args, out, err), kBatchFailed) << args[0];
        const std::string message = err.str();
        EXPECT_NE(message.find("tarvel-batch: cannot write"), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
}

// A value the clock refuses (its trace would not fit) is reported, the clock stays as it was
// and the run goes on to its end, which then fails.
TEST(BatchRunner, RefusedValueIsReportedAndTheRunGoesOnToFail) {
    const BatchRun before = RunBatch({"--seed", "1946", "--time-step", "0.003", "--state", "-"});
    ASSERT_EQ(before.status, kBatchOk);
    WarningCapture capture;
    // With the angle taken as rate times time, a rate of 0.00004 at a time step of 0.003 moves a
    // hand 0.00000012 radians a tick, so a full turn needs about 52 million ticks.
    const BatchRun run = RunBatch({"--seed", "1946", "--time-step", "0.003", "--rate", "0.00004",
                                   "--state", "-", "--steps", "2", "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].caption, "Out of _mark Memory!");
    EXPECT_FALSE(capture.entries[0].fatal);
    // The first state after the refused rate is byte for byte the state without it, so nothing was
    // half changed. The rest is the second state, where two steps have joined the starting mark.
    EXPECT_EQ(run.out.substr(0, before.out.size()), before.out);
    EXPECT_EQ(Field(run.out.substr(before.out.size()), "markCount"), "3");
}

// Without a sink of its own the program writes the warning to standard error.
TEST(BatchRunner, RefusedValueWarnsOnStandardError) {
    // With no WarningCapture in scope the warning goes to the process's own standard error, not to
    // the stream handed to the program, so RunBatch() cannot return it.
    testing::internal::CaptureStderr();
    const BatchRun run = RunBatch({"--seed", "1946", "--time-step", "0.003", "--rate", "4e-5"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, kBatchFailed);
    // rfind from position 0 finds the text at the very start or not at all, which makes it a
    // starts-with test.
    EXPECT_EQ(err.rfind("Out of _mark Memory!: One turn of the slowest hand", 0), 0u) << err;
}

TEST(BatchRunner, BadOptionGivesStatusTwoAndOneLine) {
    const BatchRun run = RunBatch({"--seed", "1946", "--style", "pie"});
    EXPECT_EQ(run.status, kBatchBadOptions);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err,
              "tarvel-batch: --style: invalid value 'pie' (expected hands, pies or disks)\n");
}

TEST_F(BatchFiles, StateFileIsWrittenWholeAndNoTemporaryStays) {
    const fs::path path = dir_ / "state.json";
    const BatchRun toFile = RunBatch({"--seed", "5", "--state", path.string()});
    ASSERT_EQ(toFile.status, kBatchOk) << toFile.err;
    const BatchRun toStdout = RunBatch({"--seed", "5", "--state", "-"});
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, toStdout.out);
    // One entry means that state.json is alone in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // A second write replaces the file.
    ASSERT_EQ(RunBatch({"--seed", "5", "--steps", "1", "--state", path.string()}).status, kBatchOk);
    std::ifstream again(path);
    const std::string replaced((std::istreambuf_iterator<char>(again)),
                               std::istreambuf_iterator<char>());
    // The start and one step make two marks, so the new text has taken the place of the old.
    EXPECT_EQ(Field(replaced, "markCount"), "2");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(BatchFiles, ReplacingKeepsPermissionsAndSymbolicLinks) {
    const fs::path real = dir_ / "real.json";
    const fs::path link = dir_ / "link.json";
    std::ofstream(real) << "old";
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022 and from the 0600
    // of mkstemp, so a replacement that did not carry the old mode over would show.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);
    const BatchRun run = RunBatch({"--seed", "5", "--state", link.string(), "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    // The path given is the link, so the text must arrive in the file it points to. A rename onto
    // the link itself would put a regular file in its place and leave real.json with its old text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), run.out);
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Renaming a file over a device or a pipe would replace it (with enough rights, even
// /dev/null); such paths are written in place.
TEST_F(BatchFiles, PathThatIsNotARegularFileIsWrittenInPlace) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is opened first, because opening a pipe for writing waits for a reader;
    // O_NONBLOCK lets this open return before there is a writer. Nothing is read until the run is
    // over, so the state has to fit the pipe's buffer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const BatchRun run = RunBatch({"--seed", "5", "--state", fifo.string(), "--state", "-"});
    EXPECT_EQ(run.status, kBatchOk) << run.err;
    // There is room for one byte more than expected, so extra output shows as a longer result and
    // is not cut off.
    std::string written(run.out.size() + 1, '\0');
    const ssize_t count = ::read(reader, written.data(), written.size());
    ::close(reader);
    ASSERT_GE(count, 0);
    written.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(written, run.out);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(BatchFiles, StateFileThatCannotBeWrittenGivesStatusOne) {
    const fs::path path = dir_ / "missing" / "state.json";
    // The parent folder is absent, so the first state has nowhere to go. The second would print to
    // standard output if the run went on.
    const BatchRun run = RunBatch({"--seed", "5", "--state", path.string(), "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_TRUE(run.out.empty());  // the run stopped there
    EXPECT_EQ(run.err.rfind("tarvel-batch: cannot write state file '" + path.string() + "': ", 0),
              0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// A write that fails part way (a full disk) leaves the earlier state file whole.
TEST_F(BatchFiles, StateWriteThatFailsKeepsTheEarlierFile) {
    const fs::path path = dir_ / "state.json";
    std::ofstream(path) << "earlier";
    BatchRun run;
    {
        // A state takes more than the 100 bytes allowed here, so the write breaks off part way.
        // The block ends the limit's scope before the checks.
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Valid());
        run = RunBatch({"--seed", "5", "--state", path.string()});
    }
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(run.err.rfind("tarvel-batch: cannot write state file '" + path.string() + "'", 0), 0u)
        << run.err;
    EXPECT_EQ(ReadAll(path), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// --- Parameter files ----------------------------------------------------------------------------

std::string FromKey(const std::string& json, const std::string& key) {
    // Gives the text from the first mention of the key to the end, not the key's value alone, so
    // two runs are compared in all that is printed from there on.
    const std::size_t at = json.find("\"" + key + "\"");
    return at == std::string::npos ? "<missing>" : json.substr(at);
}

// A field of the "figure" object, as printed.
std::string FigureField(const std::string& figure, const std::string& key) {
    const std::regex pattern("\n    \"" + key + "\": ([^,\n]+)");
    std::smatch match;
    return std::regex_search(figure, match, pattern) ? match[1].str() : "<missing>";
}

// The "view" object alone: the state's figure follows it.
std::string ViewOf(const std::string& json) {
    const std::string view = FromKey(json, "view");
    return view.substr(0, view.find("\"figure\""));
}

TEST_F(BatchFiles, SavedParametersLoadIntoAnotherRun) {
    const std::string path = (dir_ / "square.TVL").string();
    const BatchRun saved = RunBatch({"--seed", "1", "--preset", "Square", "--time-step", "0.1",
                                     "--save", path, "--state", "-"});
    ASSERT_EQ(saved.status, kBatchOk) << saved.err;
    EXPECT_EQ(ReadAll(path).rfind("\nTimestep is 0.1\nFile handcount is 20\nActive handcount is 5\n"
                                  "Hand 0\nLength 1\nRate 1\nPhase 0\nHand 1\nLength -0.333333\n",
                                  0),
              0u);

    const BatchRun loaded = RunBatch({"--seed", "2", "--load", path, "--state", "-"});
    ASSERT_EQ(loaded.status, kBatchOk) << loaded.err;
    EXPECT_EQ(Field(loaded.out, "timeStep"), "0.10000000000000001");
    EXPECT_EQ(Field(loaded.out, "markCount"), "1");
    const std::vector<std::string> savedRates = HandRates(saved.out);
    const std::vector<std::string> loadedRates = HandRates(loaded.out);
    ASSERT_EQ(loadedRates.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(loadedRates.begin(), loadedRates.begin() + 6),
              std::vector<std::string>(savedRates.begin(), savedRates.begin() + 6));
    // Hands beyond the active ones plus one keep the loading clock's values.
    const BatchRun plain = RunBatch({"--seed", "2", "--state", "-"});
    EXPECT_EQ(loadedRates[6], HandRates(plain.out)[6]);
    // Loading is the bare model operation: the view is not refitted.
    EXPECT_EQ(ViewOf(loaded.out), ViewOf(plain.out));
}

// A file whose values the clock cannot take loads nothing; the run goes on and then fails.
TEST_F(BatchFiles, FileNeedingATraceBeyondTheBoundLoadsNothingAndTheRunFails) {
    const std::string path = (dir_ / "slow.TVL").string();
    // At 1e-07 times 0.003 radians a tick, one turn would take some 21 thousand million ticks. The
    // time step is acceptable by itself, yet it is not taken over either: the output equals that
    // of a run without --load.
    std::ofstream(path) << "\nTimestep is 0.003\nFile handcount is 1\nActive handcount is 1\n"
                           "Hand 0\nLength 1\nRate 1e-07\nPhase 0";
    WarningCapture capture;
    const BatchRun run = RunBatch({"--seed", "2", "--load", path, "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].caption, path);
    const BatchRun plain = RunBatch({"--seed", "2", "--state", "-"});
    EXPECT_EQ(run.out, plain.out);
}

// A file that yields no value is reported and fails the run; one that stops early is applied as
// far as it goes and reported, and the run goes on to succeed. Either way the words name the file
// (as the caption, and without its folder in the text) and the run goes on.
TEST_F(BatchFiles, FilesThatGiveNothingOrStopEarlySaySo) {
    std::string random(100 * 1024, '\0');
    std::uint32_t x = 12345;
    for (char& c : random) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    const struct {
        const char* name;
        std::string text;
        int status;
        std::string warning;  // after the path and ": "
    } cases[] = {
        {"empty.TVL", "", kBatchFailed, "empty.TVL holds no clock: nothing was loaded."},
        {"junk.TVL", "this is no clock at all", kBatchFailed,
         "junk.TVL holds no clock: nothing was loaded."},
        {"comma.TVL", "\nTimestep is 0,05", kBatchFailed,
         "comma.TVL holds no clock: nothing was loaded."},
        {"random.TVL", random, kBatchFailed, "random.TVL holds no clock: nothing was loaded."},
        {"short.TVL",
         "\nTimestep is 0.1\nFile handcount is 4\nActive handcount is 4\nHand 0\nLength 2\nRate "
         "3",
         kBatchOk,
         "short.TVL ends at line 7, inside hand 0: hands 1\u2013"
         "3 were kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / c.name).string();
        std::ofstream(path, std::ios::binary) << c.text;
        WarningCapture capture;
        const BatchRun run = RunBatch({"--seed", "2", "--load", path, "--state", "-"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{{path, c.warning, false}}));
        EXPECT_FALSE(run.out.empty());  // the run went on
    }
    // What the short file gave was applied.
    const std::string path = (dir_ / "short.TVL").string();
    const BatchRun run = RunBatch({"--seed", "2", "--load", path, "--state", "-"});
    EXPECT_EQ(Field(run.out, "timeStep"), "0.10000000000000001");
    EXPECT_EQ(Field(run.out, "handCount"), "4");
    EXPECT_EQ(HandRates(run.out)[0], "3");
}

// A picture and a drawing the run made open as the clock that made them: the hands the
// parameter file kept (exact for a preset's values, to its six digits otherwise).
TEST_F(BatchFiles, PicturesAndDrawingsItMadeLoadAsTheirClock) {
    const std::string png = (dir_ / "c.png").string();
    const std::string svg = (dir_ / "c.svg").string();
    const std::string tvl = (dir_ / "c.TVL").string();
    for (const bool randomized : {false, true}) {
        SCOPED_TRACE(randomized);
        std::vector<std::string> make = {"--seed", "1", "--preset", "Square", "--time-step", "0.1"};
        if (randomized)
            make.insert(make.end(), {"--randomize", "rates+lengths+phases", "--hands", "7"});
        make.insert(make.end(),
                    {"--steps", "30", "--out", png, "--svg", svg, "--save", tvl, "--state", "-"});
        const BatchRun made = RunBatch(make);
        ASSERT_EQ(made.status, kBatchOk) << made.err;
        const BatchRun fromTvl = RunBatch({"--seed", "2", "--load", tvl, "--state", "-"});
        for (const std::string& picture : {png, svg}) {
            SCOPED_TRACE(picture);
            const BatchRun loaded = RunBatch({"--seed", "2", "--load", picture, "--state", "-"});
            ASSERT_EQ(loaded.status, kBatchOk) << loaded.err;
            EXPECT_EQ(loaded.out, fromTvl.out);
            EXPECT_EQ(Field(loaded.out, "handCount"), Field(made.out, "handCount"));
            EXPECT_EQ(Field(loaded.out, "timeStep"), Field(made.out, "timeStep"));
            // The setters take the active hands and one more (the rest keep the loading
            // clock's values).
            const std::vector<std::string> madeRates = HandRates(made.out);
            const std::vector<std::string> loadedRates = HandRates(loaded.out);
            ASSERT_EQ(loadedRates.size(), madeRates.size());
            if (!randomized) {
                EXPECT_EQ(std::vector(loadedRates.begin(), loadedRates.begin() + 6),
                          std::vector(madeRates.begin(), madeRates.begin() + 6));
            }
        }
    }
}

// A picture or drawing without a clock says so by name and loads nothing.
TEST_F(BatchFiles, PicturesWithoutAClockSaySo) {
    const std::string png = (dir_ / "plain.png").string();
    const std::unique_ptr<Bitmap> bitmap = Bitmap::Create(4, 3, 32);
    ASSERT_TRUE(SavePicture(png, bitmap.get()));
    const std::string svg = (dir_ / "plain.svg").string();
    std::ofstream(svg) << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                          "<metadata>Timestep is 0.5</metadata></svg>";
    const BatchRun plain = RunBatch({"--seed", "2", "--state", "-"});
    for (const auto& [path, name] : {std::pair{png, "plain.png"}, std::pair{svg, "plain.svg"}}) {
        WarningCapture capture;
        const BatchRun run = RunBatch({"--seed", "2", "--load", path, "--state", "-"});
        EXPECT_EQ(run.status, kBatchFailed);
        EXPECT_EQ(
            capture.entries,
            (std::vector<WarningCapture::Entry>{
                {path, std::string(name) + " was not made by tarvel: it holds no clock", false}}));
        EXPECT_EQ(run.out, plain.out);
    }
}

// "figure" tells the figure's own period, which is shorter than the trace where the rates share
// a factor, and its symmetry; the n-gons keep theirs through a file's six digits.
TEST_F(BatchFiles, StateTellsTheFiguresPeriodAndSymmetry) {
    const struct {
        std::vector<std::string> rates;
        double period;
        const char* symmetry;
    } cases[] = {
        {{"2", "-4", "6"}, std::numbers::pi, "1"},
        {{"100", "-200"}, 2 * std::numbers::pi / 100, "3"},
        {{"0", "3"}, 2 * std::numbers::pi / 3, "0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--seed", "4", "--hands", std::to_string(c.rates.size())};
        for (std::size_t i = 0; i < c.rates.size(); ++i)
            args.insert(args.end(), {"--select", std::to_string(i), "--rate", c.rates[i]});
        args.push_back("--state");
        args.push_back("-");
        const BatchRun run = RunBatch(args);
        ASSERT_EQ(run.status, kBatchOk) << run.err;
        const std::string figure = FromKey(run.out, "figure");
        EXPECT_NEAR(std::stod(FigureField(figure, "period")), c.period, 1e-15) << figure;
        EXPECT_EQ(FigureField(figure, "rotationalSymmetry"), c.symmetry) << figure;
    }

    const std::string path = (dir_ / "seven.TVL").string();
    const BatchRun saved =
        RunBatch({"--seed", "5", "--preset", "Seven-Gon", "--save", path, "--state", "-"});
    const BatchRun loaded = RunBatch({"--seed", "6", "--load", path, "--state", "-"});
    for (const BatchRun* run : {&saved, &loaded}) {
        ASSERT_EQ(run->status, kBatchOk) << run->err;
        EXPECT_EQ(FromKey(run->out, "figure"),
                  "\"figure\": {\n    \"period\": 43.982297150257104,\n    \"periodTicks\": 733,\n"
                  "    \"rotationalSymmetry\": 7,\n    \"mirror\": true\n  }\n}\n");
    }
    // A figure that does not close has no period.
    const BatchRun open = RunBatch(
        {"--seed", "4", "--hands", "2", "--select", "1", "--rate", "1.41421356", "--state", "-"});
    EXPECT_EQ(FromKey(open.out, "figure"),
              "\"figure\": {\n    \"period\": null,\n    \"periodTicks\": null,\n"
              "    \"rotationalSymmetry\": null,\n    \"mirror\": false\n  }\n}\n");
}

TEST_F(BatchFiles, FileThatCannotBeReadOrWrittenStopsWithStatusOne) {
    const std::string missing = (dir_ / "missing" / "file").string();
    // One path serves all four options: its parent folder does not exist, so it can be neither
    // read nor written. A warning is given as caption, text and fatal flag. The whole list of
    // captured entries is compared, so a second warning would fail the case too.
    const struct {
        const char* option;
        WarningCapture::Entry warning;
    } cases[] = {
        {"--load", {missing, "Can't open file!", false}},
        {"--save", {missing, "Can't write file!", false}},
        {"--out",
         {"QUILDDIB module", "ReadBitmapFile(): Unable to open bitmap file for writing", false}},
        {"--svg", {missing, "Can't write file!\nNo such file or directory", false}},
    };
    for (const auto& c : cases) {
        WarningCapture capture;
        const BatchRun run = RunBatch({"--seed", "1", c.option, missing, "--state", "-"});
        EXPECT_EQ(run.status, kBatchFailed) << c.option;
        EXPECT_TRUE(run.out.empty()) << c.option;  // the run stopped there
        EXPECT_EQ(capture.entries, std::vector<WarningCapture::Entry>{c.warning}) << c.option;
    }
}

// --- Fitting drawings ---------------------------------------------------------------------------

// The records of the active hands, as printed.
std::vector<std::string> ActiveHands(const std::string& json) {
    std::vector<std::string> hands;
    const std::regex pattern("\\{\"color\": [^}]*\\}");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern);
         it != std::sregex_iterator(); ++it)
        hands.push_back(it->str());
    // The hands beyond handCount are printed but not active. The minimum keeps resize() from
    // adding empty strings when fewer records were found. The text must hold a state, since stoi
    // throws on <missing>.
    hands.resize(
        std::min(hands.size(), static_cast<std::size_t>(std::stoi(Field(json, "handCount")))));
    return hands;
}

class BatchFits : public BatchFiles {
  protected:
    void SetUp() override {
        // The base class makes the folder that the sample file is written into.
        BatchFiles::SetUp();
        // Twelve samples of a clock with the rates 1, -2, 3, 5 and lengths 2, 1, 0.5, 0.25.
        std::ofstream out(Path("clock.txt"));
        // Seventeen digits bring each double back unchanged when the file is read.
        out.precision(17);
        for (int n = 0; n < 12; ++n) {
            // The times run from 0 to 11/12 of a turn, so the closed curve does not repeat its
            // first point.
            const double t = 2 * 3.141592653589793 * n / 12;
            const double rates[] = {1, -2, 3, 5};
            const double lengths[] = {2, 1, 0.5, 0.25};
            double x = 0, y = 0;
            for (int i = 0; i < 4; ++i) {
                // Each hand starts at its own index in radians: at n = 0 they stand at 0, 1, 2 and
                // 3.
                x += lengths[i] * std::cos(rates[i] * t + i);
                y += lengths[i] * std::sin(rates[i] * t + i);
            }
            out << x << " " << y << "\n";
        }
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
};

TEST_F(BatchFits, HandsBeforeOrAfterAFitGiveTheSameClock) {
    const std::string file = Path("clock.txt");
    const BatchRun before =
        RunBatch({"--seed", "4", "--hands", "3", "--fit-points", file, "--state", "-"});
    const BatchRun after =
        RunBatch({"--seed", "4", "--fit-points", file, "--hands", "3", "--state", "-"});
    ASSERT_EQ(before.status, kBatchOk) << before.err;
    ASSERT_EQ(after.status, kBatchOk) << after.err;
    // The active hands, and so the figure, are the same; the hand records beyond them are
    // what the five-hand fit left in one case and the clock's own in the other.
    EXPECT_EQ(ActiveHands(before.out), ActiveHands(after.out));
    EXPECT_EQ(FromKey(before.out, "tips"), FromKey(after.out, "tips"));
    EXPECT_EQ(Field(before.out, "timeStep"), Field(after.out, "timeStep"));
    EXPECT_EQ(Field(after.out, "handCount"), "3");
    EXPECT_EQ(Field(after.out, "markCapacity"), "12");
    const std::vector<std::string> rates = HandRates(after.out);
    // The longest hands come first, so three hands keep the rates 1, -2 and 3 with the lengths 2,
    // 1 and 0.5, and the shortest, with rate 5, is dropped.
    EXPECT_EQ(std::vector<std::string>(rates.begin(), rates.begin() + 3),
              (std::vector<std::string>{"1", "-2", "3"}));
}

TEST_F(BatchFits, AFitTakesTheActiveHandCount) {
    const std::string file = Path("clock.txt");
    const BatchRun run = RunBatch({"--seed", "4", "--fit-points", file, "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_EQ(Field(run.out, "handCount"), "5");
    const std::vector<std::string> rates = HandRates(run.out);
    // The points were made from four hands, so they settle only the first four rates of the five.
    EXPECT_EQ(std::vector<std::string>(rates.begin(), rates.begin() + 4),
              (std::vector<std::string>{"1", "-2", "3", "5"}));
    // At most as many hands as the fit has terms.
    const BatchRun all =
        RunBatch({"--seed", "4", "--fit-points", file, "--hands", "40", "--state", "-"});
    // Twelve points give twelve terms, so 40 is lowered to 12 and not refused. That fits the 20
    // hands the clock has room for, and the capacity stays.
    EXPECT_EQ(Field(all.out, "handCount"), "12");
    EXPECT_EQ(Field(all.out, "capacity"), "20");
}

// --hands applies the fit again only while the hands are as the fit left them.
TEST_F(BatchFits, HandsRefitUntilTheClockIsReshaped) {
    const std::string file = Path("clock.txt");
    // A style, steps and --fit come between the fit and --hands. None of them changes the hands,
    // so the count of 2 still applies to the fit. The second run asks for two hands before fitting
    // and must end with the same ones.
    const BatchRun kept = RunBatch({"--seed", "4", "--fit-points", file, "--style", "hands",
                                    "--steps", "5", "--fit", "--hands", "2", "--state", "-"});
    const BatchRun direct = RunBatch({"--seed", "4", "--hands", "2", "--fit-points", file,
                                      "--style", "hands", "--steps", "5", "--fit", "--state", "-"});
    ASSERT_EQ(kept.status, kBatchOk) << kept.err;
    EXPECT_EQ(Field(kept.out, "handCount"), "2");
    EXPECT_EQ(ActiveHands(kept.out), ActiveHands(direct.out));
    EXPECT_EQ(ActiveHands(kept.out).size(), 2u);

    // The preset puts other hands in place of the fitted ones, so --hands has no fit left to apply
    // again.
    const BatchRun reshaped = RunBatch({"--seed", "4", "--fit-points", file, "--preset", "Square",
                                        "--hands", "7", "--state", "-"});
    ASSERT_EQ(reshaped.status, kBatchOk) << reshaped.err;
    EXPECT_EQ(Field(reshaped.out, "handCount"), "7");
    EXPECT_EQ(HandRates(reshaped.out)[6], "13");  // Square's rate, not a term of the fit

    const BatchRun refused =
        RunBatch({"--seed", "4", "--fit-points", file, "--hands", "0", "--state", "-"});
    // A refused count is a bad value after a fit too: the run stops there.
    EXPECT_EQ(refused.status, kBatchBadOptions);
    EXPECT_EQ(refused.err, "tarvel-batch: hand count 0 refused\n");
}

TEST_F(BatchFits, DrawnCurvesAreResampled) {
    const BatchRun points =
        RunBatch({"--seed", "4", "--fit-points", Path("clock.txt"), "--resample", "--state", "-"});
    ASSERT_EQ(points.status, kBatchOk) << points.err;
    // The same twelve points gave a capacity of 12 without --resample. The drawing below gets 1024
    // without the option.
    EXPECT_EQ(Field(points.out, "markCapacity"), "1024");

    std::ofstream(Path("square.svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0 h10 v10 h-10 z\"/></svg>";
    const BatchRun svg =
        RunBatch({"--seed", "4", "--fit-svg", Path("square.svg"), "--hands", "6", "--state", "-"});
    ASSERT_EQ(svg.status, kBatchOk) << svg.err;
    EXPECT_EQ(Field(svg.out, "markCapacity"), "1024");
    EXPECT_EQ(Field(svg.out, "handCount"), "6");
    // A square about the origin, drawn clockwise on the screen, so clockwise once turned
    // right side up: the rates -1, 3, -5, 7, -9, 11, in some order of length.
    std::vector<std::string> rates = HandRates(svg.out);
    rates.resize(6);
    // A quarter turn maps the square onto itself, which leaves rates that differ by multiples of
    // 4. They are sorted as text, by characters, so 11 comes before 3.
    std::sort(rates.begin(), rates.end());
    EXPECT_EQ(rates, (std::vector<std::string>{"-1", "-5", "-9", "11", "3", "7"}));
}

// The width over the height of the recorded marks in a --state text.
double MarksAspect(const std::string& json) {
    const std::size_t at = json.find("\"marks\": [");
    EXPECT_NE(at, std::string::npos);
    const std::regex pair("\\[(-?[0-9.eE+-]+), (-?[0-9.eE+-]+)\\]");
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const std::string marks = json.substr(at, json.find("\"view\"", at) - at);
    for (auto it = std::sregex_iterator(marks.begin(), marks.end(), pair);
         it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1].str()), y = std::stod((*it)[2].str());
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return (maxX - minX) / (maxY - minY);
}

// Every subpath, the basic shapes and the transforms shape the figure.
TEST_F(BatchFits, SvgStrokesShapesAndTransformsShapeTheFigure) {
    const struct {
        const char* name;
        const char* body;
        double lowest;  // bounds of the figure's width over its height
        double highest;
    } cases[] = {
        {"squares.svg", "<path d=\"M0 0 H10 V10 H0 Z M20 0 H30 V10 H20 Z M40 0 H50 V10 H40 Z\"/>",
         2.0, 1e9},
        {"rect.svg", "<rect x=\"5\" y=\"5\" width=\"40\" height=\"10\"/>", 3.6, 4.4},
        {"turned.svg", "<path transform=\"rotate(90)\" d=\"M0 0 H80 V10 H0 Z\"/>", 1 / 8.8,
         1 / 7.2},
        {"grouped.svg", "<g transform=\"scale(1 0.25)\"><circle cx=\"0\" cy=\"0\" r=\"10\"/></g>",
         3.6, 4.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Path(c.name))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\">" << c.body << "</svg>";
        const BatchRun run = RunBatch({"--seed", "4", "--hands", "60", "--fit-svg", Path(c.name),
                                       "--steps", "1100", "--state", "-"});
        ASSERT_EQ(run.status, kBatchOk) << run.err;
        ASSERT_EQ(Field(run.out, "markCount"), "1024");
        const double aspect = MarksAspect(run.out);
        EXPECT_GE(aspect, c.lowest);
        EXPECT_LE(aspect, c.highest);
    }
}

// Three squares in a row: one chain traces them with its pen lifted between them. The picture
// has the squares' outlines and no trace between them; the figure has a subpath a square; the
// parameter file keeps the spans, and loading it lifts the pen in the same places.
TEST_F(BatchFits, SeveralStrokesAreTracedWithThePenLiftedBetween) {
    std::ofstream(Path("three.svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"10\" y=\"30\" width=\"60\" "
           "height=\"60\"/><rect x=\"130\" y=\"30\" width=\"60\" height=\"60\"/><rect "
           "x=\"250\" y=\"30\" width=\"60\" height=\"60\"/></svg>";
    const BatchRun run =
        RunBatch({"--seed", "4", "--hands", "150", "--fit-svg", Path("three.svg"), "--fit",
                  "--style", "hands", "--steps", "1100", "--out", Path("three.bmp"), "--svg",
                  Path("three.svg.svg"), "--save", Path("three.TVL"), "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_EQ(Field(run.out, "markCount"), "1024");
    const std::unique_ptr<StdFile> file = StdFile::Open(Path("three.bmp"));
    ASSERT_TRUE(file);
    const std::unique_ptr<Bitmap> picture = LoadBitmapFile(*file);
    ASSERT_TRUE(picture);
    // The squares are 2 world units wide with gaps of 2 (x from -5 to 5, y from -1 to 1).
    const std::string view = ViewOf(run.out);
    const double scaleX = std::stod(FigureField(view, "scaleX"));
    const double scaleY = std::stod(FigureField(view, "scaleY"));
    const double offsetX = std::stod(FigureField(view, "offsetX"));
    const double offsetY = std::stod(FigureField(view, "offsetY"));
    const auto traced = [&](double x0, double x1, double y0, double y1) {
        int white = 0;
        for (int py = static_cast<int>(offsetY - y1 * scaleY);
             py <= static_cast<int>(offsetY - y0 * scaleY); ++py) {
            for (int px = static_cast<int>(x0 * scaleX + offsetX);
                 px <= static_cast<int>(x1 * scaleX + offsetX); ++px)
                white += picture->PixelColor(px, py) == kWhite;
        }
        return white;
    };
    for (const double left : {-5.0, -1.0, 3.0}) {
        SCOPED_TRACE(left);
        EXPECT_GT(traced(left - 0.1, left + 0.1, -0.8, 0.8), 5);           // the left side
        EXPECT_GT(traced(left + 1.9, left + 2.1, -0.8, 0.8), 5);           // the right side
        EXPECT_EQ(traced(left + 0.3, left + 1.7, -0.7, 0.7), 0);           // inside
        EXPECT_EQ(traced(left + 2.3, left + 3.7, -1.5, 1.5), 0) << "gap";  // the gap after it
    }
    const std::string figure = ReadAll(Path("three.svg.svg"));
    const std::string d = figure.substr(figure.find(" d=\"M "), 200000);
    EXPECT_EQ(std::count(d.begin(), d.begin() + d.find("\"/>"), 'M'), 3);

    const std::string text = ReadAll(Path("three.TVL"));
    ASSERT_NE(text.find("\nPen-up spans 3\n"), std::string::npos);
    const BatchRun loaded = RunBatch(
        {"--seed", "9", "--load", Path("three.TVL"), "--save", Path("again.TVL"), "--state", "-"});
    ASSERT_EQ(loaded.status, kBatchOk) << loaded.err;
    const std::string again = ReadAll(Path("again.TVL"));
    EXPECT_EQ(again.substr(again.find("\nPen-up")), text.substr(text.find("\nPen-up")));
}

TEST_F(BatchFits, RefusedDrawingStopsWithStatusOne) {
    std::ofstream(Path("one.txt")) << "1 2\n";
    std::ofstream(Path("bad.svg")) << "<svg><path d=\"M 1 1\"/></svg>";
    // Each option gets one file that is absent and one that can be read but holds no curve: a
    // single point, or a move without a line. The caption of the warning is the file's path.
    const struct {
        const char* option;
        std::string file;
        const char* text;
    } cases[] = {
        {"--fit-points", Path("missing.txt"), "Can't open file!"},
        {"--fit-points", Path("one.txt"),
         "The file holds only one point; a curve needs two or more."},
        {"--fit-svg", Path("missing.svg"), "Can't open file!"},
        {"--fit-svg", Path("bad.svg"), "The path has no segments."},
    };
    for (const auto& c : cases) {
        WarningCapture capture;
        const BatchRun run = RunBatch({"--seed", "1", c.option, c.file, "--state", "-"});
        EXPECT_EQ(run.status, kBatchFailed) << c.file;
        EXPECT_TRUE(run.out.empty()) << c.file;
        EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{{c.file, c.text, false}}));
    }
}

// --smooth-trace: the picture and the figure take the chain's path between the marks; the
// marks and the state stay as they are.
TEST_F(BatchFits, SmoothTraceChangesThePicturesNotTheMarks) {
    const auto run = [&](const char* smooth, const char* name) {
        return RunBatch({"--seed", "12", "--randomize", "rates", "--fit", "--smooth-trace", smooth,
                         "--steps", "120", "--out", Path((std::string(name) + ".bmp").c_str()),
                         "--svg", Path((std::string(name) + ".svg").c_str()), "--state", "-"});
    };
    const BatchRun off = run("off", "off");
    const BatchRun on = run("on", "on");
    ASSERT_EQ(off.status, kBatchOk) << off.err;
    ASSERT_EQ(on.status, kBatchOk) << on.err;
    EXPECT_EQ(on.out, off.out);
    const auto bytes = [&](const char* file) {
        std::ifstream in(Path(file), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(bytes("on.bmp"), bytes("off.bmp"));
    EXPECT_GT(bytes("on.svg").size(), 4 * bytes("off.svg").size());
}

// --- Pictures -----------------------------------------------------------------------------------

std::unique_ptr<Bitmap> ReadPicture(const fs::path& path) {
    // The result is null when the file cannot be opened, so callers check it before use.
    const std::unique_ptr<StdFile> file = StdFile::Open(path.string());
    return file ? LoadBitmapFile(*file) : nullptr;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    // The sizes must agree first, because std::equal reads a.Width() pixels from b's row as well.
    // Rows are then fetched one by one, with no assumption that they lie next to each other in
    // memory.
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != b.BitCount())
        return false;
    for (int y = 0; y < a.Height(); ++y) {
        if (!std::equal(a.Row32(y), a.Row32(y) + a.Width(), b.Row32(y)))
            return false;
    }
    return true;
}

// The frame the program draws at tick `ticks` (counted from 1): the clock as the previous
// tick's Step left it, drawn once onto a copy of `under` (black when null).
std::unique_ptr<Bitmap> Frame(std::uint32_t seed, int width, int height, int style, int ticks,
                              const Bitmap* under = nullptr) {
    // The seed comes before the clock, so that the clock is made from the same random numbers as
    // in the run. The view is fitted at 640x480 and gets the picture's size afterwards; the pixels
    // can match only if this leads to the same view as the program's start.
    SeedRandom(seed);
    TarvelClock clock(5);
    WorldWindow view(10.0, 8.0, 640, 480);
    clock.FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(width, height);
    clock.SetDisplayStyle(style);
    // A tick draws before it steps: frame 1 shows the starting clock, and frame 7 the clock after
    // six steps.
    for (int n = 0; n < ticks - 1; ++n)
        clock.Step();
    std::unique_ptr<Bitmap> picture = Bitmap::Create(width, height, 32);
    Dc dc(picture.get());
    if (under)
        dc.BitBlt(0, 0, width, height, *under, 0, 0);
    clock.Project(view);
    clock.Draw(dc, view);
    return picture;
}

TEST_F(BatchFiles, StepsDrawEveryTickAndOutWritesTheCanvas) {
    const fs::path erased = dir_ / "erased.bmp";
    const fs::path kept = dir_ / "kept.bmp";
    const fs::path blank = dir_ / "blank.bmp";
    // One run writes the canvas at three moments: before the first tick, after seven erased ticks,
    // and after one more drawn without erasing.
    ASSERT_EQ(RunBatch({"--seed", "9", "--size", "48x40", "--out", blank.string(), "--style",
                        "pies", "--steps", "7", "--out", erased.string(), "--erase", "off",
                        "--steps", "1", "--out", kept.string()})
                  .status,
              kBatchOk);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);

    const std::unique_ptr<Bitmap> black = ReadPicture(blank);
    ASSERT_NE(black, nullptr);
    EXPECT_TRUE(SamePixels(*black, *Bitmap::Create(48, 40, 32)));

    const std::unique_ptr<Bitmap> seven = ReadPicture(erased);
    ASSERT_NE(seven, nullptr);
    EXPECT_TRUE(SamePixels(*seven, *Frame(9, 48, 40, DISPLAY_PIES, 7)));

    // Without erasing, the eighth frame is drawn over the seventh, its pies combining with it.
    const std::unique_ptr<Bitmap> eight = ReadPicture(kept);
    ASSERT_NE(eight, nullptr);
    EXPECT_TRUE(SamePixels(*eight, *Frame(9, 48, 40, DISPLAY_PIES, 8, seven.get())));
    // The same frame drawn on black is different, so the check before it does tell the two modes
    // apart.
    EXPECT_FALSE(SamePixels(*eight, *Frame(9, 48, 40, DISPLAY_PIES, 8)));
}

// --- Figures ------------------------------------------------------------------------------------

// Each --svg writes the clock as it is at that point of the command line, with the figure
// options given before it; the options run in order like the others.
TEST_F(BatchFiles, SvgRunsInOrderWithTheOptionsBeforeIt) {
    const fs::path first = dir_ / "first.svg";
    const fs::path later = dir_ / "later.svg";
    const fs::path hands = dir_ / "hands.svg";
    const BatchRun run =
        RunBatch({"--seed", "3", "--size", "400x300", "--svg", first.string(), "--steps", "20",
                  "--svg", later.string(), "--svg-hands", "on", "--svg-px-mm", "0.5", "--style",
                  "hands", "--svg", hands.string()});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(run.err.empty());
    const std::string a = ReadAll(first);
    const std::string b = ReadAll(later);
    const std::string c = ReadAll(hands);
    // 400 by 300 pixels on 100 by 75 mm is 0.25 mm a pixel, the value used when --svg-px-mm is not
    // given. At 0.5 the page doubles to 200 by 150 mm.
    EXPECT_NE(a.find("width=\"100mm\" height=\"75mm\""), std::string::npos);
    EXPECT_NE(c.find("width=\"200mm\" height=\"150mm\""), std::string::npos);
    // The trace grew by 20 marks: 40 numbers more in the one path.
    EXPECT_EQ(std::count(a.begin(), a.end(), '<'), std::count(b.begin(), b.end(), '<'));
    // Forty more numbers of at least ten characters each make over 400 bytes.
    EXPECT_GT(b.size(), a.size() + 20 * 2 * 10);
    // Five coloured hands after the trace.
    const auto paths = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("<path"); at != std::string::npos;
             at = text.find("<path", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(paths(b), 1u);
    EXPECT_EQ(paths(c), 6u);
}

// A figure that cannot be completed (a full disk) leaves the earlier file and says why.
TEST_F(BatchFiles, SvgWriteThatFailsKeepsTheEarlierFile) {
    const fs::path path = dir_ / "fig.svg";
    std::ofstream(path) << "earlier";
    BatchRun run;
    WarningCapture capture;
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Valid());
        // A hundred steps give 101 marks, which is 202 numbers; at ten characters each they take
        // about 2000 bytes, twice the limit.
        run = RunBatch({"--seed", "5", "--steps", "100", "--svg", path.string(), "--state", "-"});
    }
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{
                                   {path.string(), "Can't write file!\nFile too large", false}}));
    EXPECT_EQ(ReadAll(path), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// --out by extension: a PNG holds the pixels of the BMP of the same frame, in every style.
TEST_F(BatchFiles, APngOutHasThePixelsOfTheBmpOut) {
    for (const char* style : {"hands", "pies", "disks"}) {
        SCOPED_TRACE(style);
        const std::string png = (dir_ / "canvas.png").string();
        const std::string bmp = (dir_ / "canvas.bmp").string();
        ASSERT_EQ(RunBatch({"--seed", "3", "--size", "96x72", "--preset", "6", "--fit", "--style",
                            style, "--steps", "120", "--out", png, "--out", bmp})
                      .status,
                  kBatchOk);
        const std::unique_ptr<Bitmap> picture = ReadPicture(bmp);
        ASSERT_NE(picture, nullptr);
        // An unreadable PNG comes back as nullopt, which is unequal to a picture, so it fails here
        // without a check of its own.
        EXPECT_EQ(ReadPng(png), PictureOf(*picture));
    }
}

// A movie starts from the picture --out writes in its place and takes a frame every K ticks;
// the options after it go on from its last frame.
TEST_F(BatchFiles, AMoviesFramesAreTheCanvasEveryKTicks) {
    for (const char* name : {"run.webp", "run.GIF"}) {
        SCOPED_TRACE(name);
        const std::string movie = (dir_ / name).string();
        const std::string first = (dir_ / "first.png").string();
        const std::string last = (dir_ / "last.png").string();
        ASSERT_EQ(
            RunBatch({"--seed",  "9",       "--size",   "48x40",   "--style",
                      "pies",    "--steps", "5",        "--out",   first,
                      "--movie", movie,     "--frames", "3",       "--every",
                      "4",       "--out",   last,       "--state", (dir_ / "state.json").string()})
                .status,
            kBatchOk);
        const std::optional<DecodedMovie> read =
            std::string(name).ends_with(".GIF") ? ReadGifMovie(movie) : ReadWebPMovie(movie);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->frames.size(), 3u);
        EXPECT_EQ(read->frames[0], ReadPng(first));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read->frames[i], PictureOf(*Frame(9, 48, 40, DISPLAY_PIES, 5 + 4 * i)))
                << "frame " << i;
        EXPECT_EQ(read->frames[2], ReadPng(last));
        // A WebP film keeps the clock that drew it in its metadata, after the frames.
        if (std::string(name).ends_with(".webp")) {
            const std::string bytes = ReadAll(movie);
            const std::size_t metadata = bytes.find("XMP ");
            EXPECT_NE(metadata, std::string::npos);
            EXPECT_GT(metadata, bytes.rfind("ANMF"));
            EXPECT_NE(
                bytes.find("<kt:tarvel-clock>\nTimestep is 0.06\nFile handcount is 20\n", metadata),
                std::string::npos);
        }
    }
}

TEST_F(BatchFiles, AMovieThatCannotBeWrittenStopsTheRunAndSaysWhy) {
    const std::string movie = (dir_ / "no" / "run.gif").string();
    WarningCapture capture;
    const BatchRun run =
        RunBatch({"--seed", "1", "--movie", movie, "--frames", "2", "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_TRUE(run.out.empty());
    // The expected text is built from the system's message for ENOENT, so the check does not
    // depend on how the system words it.
    EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{
                                   {std::string(kFileNotWrittenCaption),
                                    FileNotWrittenText(movie, SystemErrorText(ENOENT)), false}}));
}

}  // namespace

// --- Plots --------------------------------------------------------------------------------------

namespace {

// The number after `word` in the report line, as printed.
double ReportedNumber(const std::string& report, const std::string& word) {
    const std::size_t at = report.find(word);
    return at == std::string::npos ? -1.0 : std::strtod(report.c_str() + at + word.size(), nullptr);
}

}  // namespace

// A drawn star (a points file of its outline, fitted) as HPGL and G-code on the pages asked
// for: a plotter reads both (every coordinate on the sheet, the pen lifted for every travel),
// and standard error reports the travel, no longer after ordering than before.
TEST_F(BatchFits, ADrawnStarPlotsOnThePageAskedFor) {
    {
        std::ofstream out(Path("star.txt"));
        out.precision(17);
        for (int i = 0; i < 10; ++i) {
            const double angle = 3.141592653589793 * (0.5 + i / 5.0);
            const double radius = i % 2 == 0 ? 10.0 : 4.0;
            out << radius * std::cos(angle) << " " << radius * std::sin(angle) << "\n";
        }
    }
    const struct {
        const char* paper;
        double width, height;
    } pages[] = {{"A4", 210.0, 297.0}, {"letter-landscape", 279.4, 215.9}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.paper);
        const BatchRun run = RunBatch({"--seed",
                                       "4",
                                       "--fit-points",
                                       Path("star.txt"),
                                       "--resample",
                                       "--hands",
                                       "40",
                                       "--fit",
                                       "--steps",
                                       "1100",
                                       "--svg-hands",
                                       "on",
                                       "--plot-page",
                                       page.paper,
                                       "--plot-margin",
                                       "15",
                                       "--plot-pen-up",
                                       "G0 Z5",
                                       "--plot-pen-down",
                                       "G1 Z0",
                                       "--plot",
                                       Path("star.hpgl"),
                                       "--plot",
                                       Path("star.gcode")});
        ASSERT_EQ(run.status, kBatchOk) << run.err;
        std::istringstream lines(run.err);
        for (const char* name : {"star.hpgl", "star.gcode"}) {
            std::string line;
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_TRUE(line.starts_with("tarvel-batch: " + Path(name) + ": pen-up travel "))
                << line;
            const double before = ReportedNumber(line, "pen-up travel ");
            const double after = ReportedNumber(line, "mm before ordering, ");
            EXPECT_GT(before, 0.0) << line;
            EXPECT_LE(after, before) << line;
            EXPECT_NE(line.find(" mm/min"), std::string::npos) << line;
        }
        for (const ReadPlot& plot : {ReadHpgl(ReadAll(Path("star.hpgl"))),
                                     ReadGcode(ReadAll(Path("star.gcode")), "G0 Z5", "G1 Z0")}) {
            EXPECT_TRUE(plot.faults.empty()) << plot.faults.front();
            EXPECT_TRUE(plot.endsLifted);
            EXPECT_GE(plot.strokes.size(), 7u);  // the trace, five hands' colours, the chain
            for (const Vector2& p : plot.visited) {
                ASSERT_GE(p.x, 0.0);
                ASSERT_GE(p.y, 0.0);
                ASSERT_LE(p.x, page.width);
                ASSERT_LE(p.y, page.height);
            }
        }
    }
}

// The page asked for lays later SVG files out on it too, with the pen width asked for.
TEST_F(BatchFiles, PlotPageAndPenWidthHoldForLaterSvgFiles) {
    const fs::path before = dir_ / "before.svg";
    const fs::path after = dir_ / "after.svg";
    const BatchRun run =
        RunBatch({"--seed", "3", "--preset", "3", "--fit", "--steps", "200", "--svg",
                  before.string(), "--plot-page", "A3-landscape", "--plot-margin", "20",
                  "--svg-pen-mm", "0.35", "--svg", after.string()});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    EXPECT_NE(ReadAll(before).find("width=\"160mm\" height=\"120mm\""), std::string::npos);
    EXPECT_NE(ReadAll(after).find("width=\"420mm\" height=\"297mm\""), std::string::npos);
}

TEST_F(BatchFiles, PlotThatCannotBeWrittenStopsWithStatusOne) {
    const std::string missing = (dir_ / "no" / "such.hpgl").string();
    WarningCapture capture;
    const BatchRun run = RunBatch({"--seed", "1", "--steps", "5", "--plot", missing});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_EQ(capture.entries,
              (std::vector<WarningCapture::Entry>{
                  {missing, "Can't write file!\nNo such file or directory", false}}));
}
