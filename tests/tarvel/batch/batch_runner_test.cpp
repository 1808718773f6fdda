#include "tarvel/batch/batch_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/random.h"
#include "common/world_window.h"
#include "common/write_failure.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_decoders.h"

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
    const std::regex pattern("\n  \"" + key + "\": ([^,\n]+)");
    std::smatch match;
    return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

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
    EXPECT_EQ(std::vector<std::string>(rates.begin() + 20, rates.end()),
              (std::vector<std::string>{"11", "-11", "12", "-12", "13"}));
}

TEST(BatchRunner, SeedAppliesBeforeTheClockWhereverItStands) {
    const BatchRun first = RunBatch({"--seed", "77", "--randomize", "31", "--state", "-"});
    const BatchRun last = RunBatch({"--randomize", "31", "--state", "-", "--seed", "77"});
    ASSERT_EQ(first.status, kBatchOk);
    EXPECT_EQ(first.out, last.out);
}

TEST(BatchRunner, StepsRecordTheTraceAndEachStateShowsItsMoment) {
    const BatchRun run =
        RunBatch({"--seed", "1946", "--state", "-", "--steps", "3", "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
    const std::size_t second = run.out.find("\n{");
    ASSERT_NE(second, std::string::npos);
    const std::string before = run.out.substr(0, second + 1);
    const std::string after = run.out.substr(second + 1);
    EXPECT_EQ(Field(before, "markCount"), "1");
    EXPECT_EQ(Field(after, "markCount"), "4");
    EXPECT_EQ(Field(after, "time"), "0.17999999999999999");  // 0.06 added three times
}

TEST(BatchRunner, ViewStartsFittedWithKeepAspectAtTheGivenSize) {
    const BatchRun run = RunBatch({"--seed", "1946", "--size", "800x400", "--state", "-",
                                   "--keep-aspect", "off", "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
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
    EXPECT_EQ(Field(run.out, "markCount"), "1");
    EXPECT_NE(run.out.find("\"length\": -1000, \"phase\": 6.2831852000000001}"), std::string::npos);
}

// A count the clock refuses is a bad value: the run stops with the status of one.
TEST(BatchRunner, RefusedHandCountStopsWithStatusTwo) {
    for (const char* count : {"0", "-1", "65537", "1000000000"}) {
        const BatchRun run = RunBatch({"--seed", "1946", "--hands", count, "--state", "-"});
        EXPECT_EQ(run.status, kBatchBadOptions) << count;
        EXPECT_EQ(run.err, std::string("tarvel-batch: hand count ") + count + " refused\n");
        EXPECT_TRUE(run.out.empty()) << count;
    }
}

// Standard output that takes nothing, as /dev/full.
class FullStreamBuf : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(BatchRunner, OutputThatCannotBeWrittenIsStatusOne) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"},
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

TEST(BatchRunner, FatalErrorStopsWithStatusOne) {
    WarningCapture capture;
    const BatchRun run = RunBatch({"--seed", "1946", "--rate", "1e-7", "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_TRUE(run.out.empty());
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].caption, "Out of _mark Memory!");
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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // A second write replaces the file.
    ASSERT_EQ(RunBatch({"--seed", "5", "--steps", "1", "--state", path.string()}).status, kBatchOk);
    std::ifstream again(path);
    const std::string replaced((std::istreambuf_iterator<char>(again)),
                               std::istreambuf_iterator<char>());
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
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);
    const BatchRun run = RunBatch({"--seed", "5", "--state", link.string(), "--state", "-"});
    ASSERT_EQ(run.status, kBatchOk) << run.err;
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
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const BatchRun run = RunBatch({"--seed", "5", "--state", fifo.string(), "--state", "-"});
    EXPECT_EQ(run.status, kBatchOk) << run.err;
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
    const std::size_t at = json.find("\"" + key + "\"");
    return at == std::string::npos ? "<missing>" : json.substr(at);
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
    EXPECT_EQ(FromKey(loaded.out, "view"), FromKey(plain.out, "view"));
}

TEST_F(BatchFiles, FileThatCannotBeReadOrWrittenStopsWithStatusOne) {
    const std::string missing = (dir_ / "missing" / "file").string();
    const struct {
        const char* option;
        WarningCapture::Entry warning;
    } cases[] = {
        {"--load", {missing, "Can't open file!", false}},
        {"--save", {missing, "Can't write file!", false}},
        {"--out",
         {"QUILDDIB module", "ReadBitmapFile(): Unable to open bitmap file for writing", false}},
    };
    for (const auto& c : cases) {
        WarningCapture capture;
        const BatchRun run = RunBatch({"--seed", "1", c.option, missing, "--state", "-"});
        EXPECT_EQ(run.status, kBatchFailed) << c.option;
        EXPECT_TRUE(run.out.empty()) << c.option;  // the run stopped there
        EXPECT_EQ(capture.entries, std::vector<WarningCapture::Entry>{c.warning}) << c.option;
    }
}

// --- Pictures -----------------------------------------------------------------------------------

std::unique_ptr<Bitmap> ReadPicture(const fs::path& path) {
    const std::unique_ptr<StdFile> file = StdFile::Open(path.string());
    return file ? LoadBitmapFile(*file) : nullptr;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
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
    SeedRandom(seed);
    TarvelClock clock(5);
    WorldWindow view(10.0, 8.0, 640, 480);
    clock.FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(width, height);
    clock.SetDisplayStyle(style);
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
    EXPECT_FALSE(SamePixels(*eight, *Frame(9, 48, 40, DISPLAY_PIES, 8)));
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
    }
}

TEST_F(BatchFiles, AMovieThatCannotBeWrittenStopsTheRunAndSaysWhy) {
    const std::string movie = (dir_ / "no" / "run.gif").string();
    WarningCapture capture;
    const BatchRun run =
        RunBatch({"--seed", "1", "--movie", movie, "--frames", "2", "--state", "-"});
    EXPECT_EQ(run.status, kBatchFailed);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{
                                   {std::string(kFileNotWrittenCaption),
                                    FileNotWrittenText(movie, SystemErrorText(ENOENT)), false}}));
}

}  // namespace
