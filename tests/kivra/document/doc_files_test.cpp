#include <gtest/gtest.h>
#include <algorithm>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/picture_format.h"
#include "common/png_read.h"
#include "common/quilddib_messages.h"
#include "common/write_file_replacing.h"
#include "doc_test_support.h"
#include "kivra/document/background_picture.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "platform/gfx/color.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_decoders.h"

namespace {

namespace fs = std::filesystem;

constexpr Color kRed = MakeColor(200, 30, 40);
constexpr Color kBlue = MakeColor(10, 20, 230);
constexpr int kCanvasWidth = 120;
constexpr int kCanvasHeight = 90;

WarningCapture::Entry Box(std::string_view caption, std::string_view text) {
    return {std::string(caption), std::string(text), false};
}

// Records every cursor shape asked for while it lives.
class CursorLog final : public CursorSink {
  public:
    // SetCursorSink hands back the sink it replaces, and the destructor puts that one back. Logs
    // that overlap must therefore end in the reverse order of their making, as locals do.
    CursorLog() : previous_(SetCursorSink(this)) {}
    ~CursorLog() override { SetCursorSink(previous_); }
    void SetCursor(CursorShape shape) override { shapes.push_back(shape); }
    // Declared before previous_, whose initialiser installs this object as the sink, so the list
    // already exists when the first shape can arrive.
    std::vector<CursorShape> shapes;

  private:
    CursorSink* previous_;
};

// A file that cannot be opened reads as an empty string, the same as a file with no bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// next line runs. What the file held before is dropped.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder for each test's files, and a document on a small canvas.
class DocFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps the tests of one program apart. A parameterised test's name contains a slash, so
        // its folder is nested and create_directories has to make the parent too.
        dir_ = fs::temp_directory_path() /
               ("kivra_doc_test_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since several tests
        // compare the full list of files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        doc_ = std::make_unique<CKivraDoc>(SharedPictures().Pictures());
    }
    void TearDown() override {
        doc_.reset();
        fs::remove_all(dir_);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    // Lists everything in the folder, so a forgotten temporary file shows up. The order of a
    // directory listing is unspecified, which is why the tests compare with one name or none.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Clear fills with the colour set just before it, so the two calls must keep this order.
    void PaintBackground(Color color) {
        doc_->m_pBackground->SetColor(color);
        doc_->m_pBackground->Clear();
        doc_->InvalidateCanvas();
    }

    // As a member it takes effect before SetUp makes the document, whose background and canvas get
    // this size. Being declared first, it is also destroyed after doc_.
    ScopedCanvasSize canvasSize_{kCanvasWidth, kCanvasHeight};
    fs::path dir_;
    std::unique_ptr<CKivraDoc> doc_;
};

// --- Load Background ----------------------------------------------------------------------------

TEST_F(DocFilesTest, LoadBackgroundStretchesThePictureOverTheFixedSize) {
    MemoryBitmap picture;  // keeps its own size: 2 x 1, red then blue
    picture.Resize(2, 1);
    picture.SetPixel(0, 0, kRed);
    picture.SetPixel(1, 0, kBlue);
    ASSERT_TRUE(picture.SaveFile(PathOf("two.bmp")));
    doc_ = std::make_unique<CKivraDoc>(SpritePictures{});  // no sprite covers the background

    CursorLog cursor;
    WarningCapture warnings;
    ASSERT_TRUE(doc_->LoadBackground(PathOf("two.bmp")));
    EXPECT_TRUE(warnings.entries.empty());
    // Set once around the whole load, nothing below it setting it again.
    EXPECT_EQ(cursor.shapes, (std::vector{CursorShape::Wait, CursorShape::Arrow}));

    const MemoryBitmap& background = *doc_->m_pBackground;
    EXPECT_EQ(background.Width(), kCanvasWidth);
    EXPECT_EQ(background.Height(), kCanvasHeight);
    EXPECT_EQ(background.GetPixel(0, 0), kRed);
    // Two pixels over 120 columns give 60 columns each: x = 59 is the last red one and x = 60 the
    // first blue one, with no blending between them. The single row fills all 90.
    EXPECT_EQ(background.GetPixel(kCanvasWidth / 2 - 1, kCanvasHeight - 1), kRed);
    EXPECT_EQ(background.GetPixel(kCanvasWidth / 2, 0), kBlue);
    EXPECT_EQ(background.GetPixel(kCanvasWidth - 1, kCanvasHeight - 1), kBlue);

    // It reaches the canvas with the next step.
    EXPECT_EQ(doc_->m_pCanvas->GetPixel(kCanvasWidth - 1, kCanvasHeight - 1), kWhite);
    // The world covers only the window's part of the canvas. The pixel checked below is the last
    // one, so the window has to be as large as the canvas.
    doc_->m_window.SetPixelSize(kCanvasWidth, kCanvasHeight);
    doc_->Step();
    EXPECT_EQ(doc_->m_pCanvas->GetPixel(kCanvasWidth - 1, kCanvasHeight - 1), kBlue);
}

// A PNG file loads as a BMP file does: stretched over the fixed size, every colour as the file
// has it.
TEST_F(DocFilesTest, LoadBackgroundReadsAPngFile) {
    MemoryBitmap picture;
    picture.Resize(2, 1);
    picture.SetPixel(0, 0, kRed);
    picture.SetPixel(1, 0, kBlue);
    ASSERT_TRUE(SavePicture(PathOf("two.png"), PictureFormat::kPng, picture.Picture()));
    doc_ = std::make_unique<CKivraDoc>(SpritePictures{});
    WarningCapture warnings;
    ASSERT_TRUE(doc_->LoadBackground(PathOf("two.png")));
    EXPECT_TRUE(warnings.entries.empty());
    const MemoryBitmap& background = *doc_->m_pBackground;
    EXPECT_EQ(background.GetPixel(0, 0), kRed);
    EXPECT_EQ(background.GetPixel(kCanvasWidth - 1, kCanvasHeight - 1), kBlue);
}

// One faulty input and the messages it must raise, in order. The name also becomes the ending of
// the test's name.
struct BadBackground {
    const char* name;
    const char* file;  // written into the folder; null: no such file
    std::string bytes;
    std::vector<WarningCapture::Entry> warnings;
};

class LoadBadBackgroundTest : public DocFilesTest,
                              public testing::WithParamInterface<BadBackground> {};

TEST_P(LoadBadBackgroundTest, KeepsTheOldBackgroundAndShowsTheMessages) {
    const BadBackground& bad = GetParam();
    std::string path = PathOf("missing.bmp");
    if (bad.file) {
        path = PathOf(bad.file);
        WriteBytes(path, bad.bytes);
    }
    // A plain colour makes a change to even one pixel visible in the count below.
    PaintBackground(kRed);

    CursorLog cursor;
    WarningCapture warnings;
    EXPECT_FALSE(doc_->LoadBackground(path));
    EXPECT_EQ(warnings.entries, bad.warnings);
    // The arrow must come back after a failed load as well.
    EXPECT_EQ(cursor.shapes, (std::vector{CursorShape::Wait, CursorShape::Arrow}));
    const std::vector<Color> pixels = Pixels(*doc_->m_pBackground->Picture());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRed),
              static_cast<std::ptrdiff_t>(pixels.size()));
    EXPECT_EQ(doc_->m_pBackground->Width(), kCanvasWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadBadBackgroundTest,
    testing::Values(
        BadBackground{"Missing", nullptr, "", {Box(kQuilddibCaption, kOpenBitmapFileFailed)}},
        BadBackground{"Short",
                      "short.bmp",
                      "BM",
                      {Box(kQuilddibCaption, kFileHeaderReadFailed),
                       Box("Failure in Bitmap Loading!", "CFile")}},
        BadBackground{"NeitherBmpNorPng",
                      "notes.txt",
                      "GIF89a, or words: no picture the program reads",
                      {Box(kBackgroundCaption,
                           "notes.txt is not a picture that can be a "
                           "background: it is neither a BMP nor a PNG file.")}},
        BadBackground{"BrokenPng",
                      "broken.png",
                      std::string("\x89PNG\r\n\x1a\n", 8) + "and no more of a PNG file",
                      {Box(kPngReadCaption,
                           "The PNG picture cannot be read: the file is "
                           "damaged or incomplete (PNG decoder: no[20]m: "
                           "invalid chunk type)."),
                       Box("Failure in Bitmap Loading!", "CFile")}}),
    [](const testing::TestParamInfo<BadBackground>& info) { return info.param.name; });

// --- Save Screen Bitmap -------------------------------------------------------------------------

// The picture the view shows: the world region, not what the canvas holds beyond it (white, or
// left there by an earlier, larger region).
TEST_F(DocFilesTest, SaveScreenBitmapWritesTheWorldRegion) {
    doc_ = std::make_unique<CKivraDoc>(SpritePictures{});
    PaintBackground(kBlue);
    doc_->m_window.SetPixelSize(kCanvasWidth, kCanvasHeight);
    doc_->Step();  // the whole canvas blue
    PaintBackground(kRed);
    doc_->m_window.SetPixelSize(kCanvasWidth / 2, kCanvasHeight / 3);
    doc_->InvalidateCanvas();
    doc_->Step();  // the world region red, blue beyond it

    CursorLog cursor;
    WarningCapture warnings;
    ASSERT_TRUE(doc_->SaveScreenBitmap(PathOf("screen.bmp")));
    EXPECT_TRUE(warnings.entries.empty());
    EXPECT_EQ(cursor.shapes, (std::vector{CursorShape::Wait, CursorShape::Arrow}));

    MemoryBitmap saved;
    ASSERT_TRUE(saved.LoadFile(PathOf("screen.bmp")));
    EXPECT_EQ(saved.Width(), kCanvasWidth / 2);
    EXPECT_EQ(saved.Height(), kCanvasHeight / 3);
    const std::vector<Color> pixels = Pixels(*saved.Picture());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRed),
              static_cast<std::ptrdiff_t>(pixels.size()));

    // A region larger than the canvas (a client larger than the screen) is cut at the canvas.
    doc_->m_window.SetPixelSize(kCanvasWidth * 2, kCanvasHeight + 5);
    EXPECT_EQ(doc_->WorldRegion(), (PixelRect{0, 0, kCanvasWidth, kCanvasHeight}));
}

TEST_F(DocFilesTest, AFailedSaveLeavesAnEarlierFileAsItWas) {
    const std::string path = PathOf("screen.bmp");
    WriteBytes(path, "earlier picture");

    // A canvas whose bitmap could not be had converts to nothing.
    doc_->m_pCanvas->ReleaseBitmap();
    WarningCapture warnings;
    EXPECT_FALSE(doc_->SaveScreenBitmap(path));
    EXPECT_EQ(warnings.entries, (std::vector{Box(kQuilddibCaption, kWriteDibLockFailed)}));
    EXPECT_EQ(ReadBytes(path), "earlier picture");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"screen.bmp"});  // no temporary left
}

TEST_F(DocFilesTest, ASaveOnAFullDiskLeavesAnEarlierFileAsItWas) {
    const std::string path = PathOf("screen.bmp");
    WriteBytes(path, "earlier picture");
    WarningCapture warnings;
    {
        // The limit holds only inside this block, so the checks after it run without one. At 32
        // bits a pixel the canvas needs 120 x 90 x 4 = 43200 bytes, so the write breaks off
        // partway.
        FileSizeLimit disk(1000);  // far less than the canvas takes
        // Without a limit in force the save would succeed and the test would say nothing about a
        // full disk.
        ASSERT_TRUE(disk.Valid());
        EXPECT_FALSE(doc_->SaveScreenBitmap(path));
    }
    EXPECT_EQ(warnings.entries, (std::vector{Box(kQuilddibCaption, kBmpFileWriteFailed)}));
    EXPECT_EQ(ReadBytes(path), "earlier picture");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"screen.bmp"});
}

TEST_F(DocFilesTest, SaveScreenBitmapAsPngHoldsTheCanvasPixels) {
    const std::string path = PathOf("screen.png");
    WarningCapture warnings;
    ASSERT_TRUE(doc_->SaveScreenBitmap(path, PictureFormat::kPng));
    EXPECT_TRUE(warnings.entries.empty());
    EXPECT_EQ(ReadPng(path), PictureOf(*doc_->m_pCanvas->Picture()));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"screen.png"});
}

TEST_F(DocFilesTest, APngSaveOnAFullDiskLeavesAnEarlierFileAndSaysWhy) {
    const std::string path = PathOf("screen.png");
    WriteBytes(path, "earlier picture");
    WarningCapture warnings;
    {
        // The fixed parts of a PNG take at least 57 bytes: 8 for the signature, 25 for the header
        // chunk, 12 around the data and 12 for the end chunk. That leaves at most 43 for the
        // pixels.
        FileSizeLimit disk(100);  // less than the smallest PNG of the canvas
        ASSERT_TRUE(disk.Valid());
        EXPECT_FALSE(doc_->SaveScreenBitmap(path, PictureFormat::kPng));
    }
    // EFBIG is the system's error for a file grown past its size limit, so the message must carry
    // the reason of the write that failed.
    EXPECT_EQ(warnings.entries,
              (std::vector{
                  Box(kFileNotWrittenCaption, FileNotWrittenText(path, SystemErrorText(EFBIG)))}));
    EXPECT_EQ(ReadBytes(path), "earlier picture");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"screen.png"});
}

TEST_F(DocFilesTest, SaveScreenBitmapIntoAFolderThatIsMissingSaysSo) {
    WarningCapture warnings;
    EXPECT_FALSE(doc_->SaveScreenBitmap(PathOf("no/such/screen.bmp")));
    EXPECT_EQ(warnings.entries, (std::vector{Box(kQuilddibCaption, kCreateBitmapFileFailed)}));
    // Folders are listed too, so this also shows that the save did not create the missing parent.
    EXPECT_TRUE(FilesInDir().empty());
}

// --- the document's file ------------------------------------------------------------------------

TEST_F(DocFilesTest, SavingTheDocumentWritesItsWorldFile) {
    const std::string path = PathOf("world.kiv");
    WriteBytes(path, "whatever was there");
    ASSERT_TRUE(doc_->SaveDocumentFile(path));
    // The expected text is built after the save, so saving must not change anything that goes into
    // it.
    EXPECT_EQ(ReadBytes(path), WorldFileText(*doc_));
    EXPECT_EQ(doc_->PathName(), path);
    EXPECT_EQ(doc_->Title(), "world.kiv");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"world.kiv"});
}

// The PNG picture of a world keeps the world (without its background unless the world embeds
// it) and opens as that world; a PNG without one, or a bitmap, is no world.
TEST_F(DocFilesTest, APngOfTheWorldOpensAsTheWorld) {
    doc_->SetUpDemo(600);
    const std::string png = PathOf("screen.png");
    ASSERT_TRUE(doc_->SaveScreenBitmap(png, PictureFormat::kPng));
    EXPECT_EQ(HoldsWorld(png), true);
    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(opened.OpenDocumentFile(png));
    EXPECT_EQ(WorldFileText(opened), WorldFileText(*doc_));
    std::string error;
    CKivraDoc read(SharedPictures().Pictures());
    ASSERT_TRUE(ReadWorldFile(read, png, error)) << error;
    EXPECT_EQ(WorldFileText(read), WorldFileText(*doc_));

    const std::string bmp = PathOf("screen.bmp");
    ASSERT_TRUE(doc_->SaveScreenBitmap(bmp, PictureFormat::kBmp));
    EXPECT_EQ(HoldsWorld(bmp), std::nullopt);
    const std::string plain = PathOf("plain.png");
    ASSERT_TRUE(SavePicture(plain, doc_->m_pCanvas->Picture()));
    EXPECT_EQ(HoldsWorld(plain), false);
    WarningCapture warnings;
    CKivraDoc none(SharedPictures().Pictures());
    EXPECT_FALSE(none.OpenDocumentFile(plain));
    EXPECT_EQ(warnings.entries,
              std::vector<WarningCapture::Entry>{
                  Box(kWorldFileCaption, "plain.png was not made by kivra: it holds no world")});
}

TEST_F(DocFilesTest, SavingTheDocumentWhereNoFileCanBeMadeChangesNothing) {
    // A title set beforehand lets the test tell an untouched title from one taken from the path.
    doc_->SetTitle("Kivra1");
    EXPECT_FALSE(doc_->SaveDocumentFile(PathOf("no/such/world.kiv")));
    EXPECT_EQ(doc_->Title(), "Kivra1");
    EXPECT_EQ(doc_->PathName(), "");
}

// A file of no bytes is a case of its own: it opens as the default world, while text that is no
// world is refused.
TEST_F(DocFilesTest, OpeningAnEmptyFileGivesTheDefaultWorldAndTakesItsName) {
    const std::string path = PathOf("old.kiv");
    WriteBytes(path, "");
    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(opened.OpenDocumentFile(path));
    EXPECT_EQ(opened.Title(), "old.kiv");
    EXPECT_EQ(opened.PathName(), path);
    // These two numbers pin the default world and have to change along with it.
    EXPECT_EQ(opened.m_nDemo, 604);
    EXPECT_EQ(opened.m_pCritters->Count(), 13);
}

TEST_F(DocFilesTest, OpeningAFileThatIsNoWorldSaysSoAndChangesNothing) {
    const std::string path = PathOf("notes.txt");
    WriteBytes(path, "not a world at all");
    CKivraDoc opened(SharedPictures().Pictures());
    const WorldSnapshot before = CaptureWorld(opened);
    WarningCapture warnings;
    EXPECT_FALSE(opened.OpenDocumentFile(path));
    // Stops the test if there is no entry, because the next lines read the first one.
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].caption, kWorldFileCaption);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The reason after the path is left open.
    EXPECT_EQ(warnings.entries[0].text.rfind(path + ": ", 0), 0u) << warnings.entries[0].text;
    EXPECT_EQ(opened.PathName(), "");
    EXPECT_TRUE(CaptureWorld(opened) == before);
    EXPECT_EQ(ReadBytes(path), "not a world at all");
}

TEST_F(DocFilesTest, OpeningAFileThatCannotBeReadFails) {
    EXPECT_FALSE(doc_->OpenDocumentFile(PathOf("missing.kiv")));
    // A folder exists but has no bytes to read, and must not pass for the empty file that gives
    // the default world.
    EXPECT_FALSE(doc_->OpenDocumentFile(dir_.string()));  // a folder
    EXPECT_EQ(doc_->PathName(), "");
}

}  // namespace
