/*
 * Runs the batch program's convert command inside the test process and checks its exit status,
 * error text, warnings and output file. Inputs are written into the test's own folder, and a
 * converted picture is compared with its source. File failures are expected as captured warnings
 * with status one, command line mistakes as error text with status two.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/little_endian.h"
#include "common/memory_bitmap.h"
#include "common/quilddib_messages.h"
#include "kivra/batch/batch_main.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/picture_decoders.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;

class KivraBatchConvert : public TempFolderTest {
  protected:
    // Both streams are emptied on each call, so err_ holds the last run's text alone. The captured
    // warnings are not cleared and add up over the runs of a test.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return KivraBatchMain(args, out_, err_);
    }
    std::ostringstream out_;
    std::ostringstream err_;
    WarningCapture warnings;
};

// A 4-bit picture with 16 colours, stored run-length encoded as the program saves one.
void WriteFourBitFile(const std::string& path) {
    auto picture = Bitmap::Create(9, 5, 4);
    for (int i = 0; i < 16; ++i)
        picture->Palette()[static_cast<std::size_t>(i)] = MakeColor(i * 16, 255 - i * 8, i * 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            // Two pixels share a byte, the even column in the high half. The even pixel overwrites
            // the whole byte and the odd one fills the low half, so x must run upwards. In row 1,
            // x = 0 stores 0x30 and x = 1 makes it 0x34.
            std::uint8_t& byte = picture->Scanline(y)[x / 2];
            const int index = (x + 3 * y) % 16;
            byte = static_cast<std::uint8_t>(x % 2 ? (byte & 0xF0) | index : index << 4);
        }
    auto file = StdFile::Create(path);
    ASSERT_EQ(SaveBitmapFile(*file, *picture), 0);
}

TEST_F(KivraBatchConvert, WritesThePictureAsTheProgramSavesOne) {
    WriteFourBitFile(Path("in.bmp"));
    EXPECT_EQ(Run({"convert", Path("in.bmp"), Path("out.bmp")}), kBatchOk);
    EXPECT_TRUE(err_.str().empty());
    EXPECT_TRUE(warnings.entries.empty());

    // The program's pictures are in the display format: 32 bits a pixel, uncompressed.
    const std::string bytes = ReadWhole(Path("out.bmp"));
    // The reads below reach byte 29, so a shorter file must stop the test here. 54 is the 14-byte
    // file header plus the 40-byte info header.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(LoadLe32(raw + 10), 54u);
    EXPECT_EQ(LoadLe16(raw + 28), 32u);

    MemoryBitmap in;
    MemoryBitmap out;
    ASSERT_TRUE(in.LoadFile(Path("in.bmp")));
    ASSERT_TRUE(out.LoadFile(Path("out.bmp")));
    ASSERT_EQ(out.Width(), 9);
    ASSERT_EQ(out.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(out.GetPixel(x, y), in.GetPixel(x, y)) << x << "," << y;
}

TEST_F(KivraBatchConvert, AnOutNameEndingInPngGivesAPngOfTheSamePixels) {
    WriteFourBitFile(Path("in.bmp"));
    EXPECT_EQ(Run({"convert", Path("in.bmp"), Path("out.Png")}), kBatchOk);
    EXPECT_TRUE(warnings.entries.empty());
    MemoryBitmap in;
    ASSERT_TRUE(in.LoadFile(Path("in.bmp")));
    EXPECT_EQ(ReadPng(Path("out.Png")), PictureOf(*in.Picture()));
}

TEST_F(KivraBatchConvert, AFileThatCannotBeReadOrWrittenIsStatusOne) {
    WriteFourBitFile(Path("in.bmp"));
    WriteWhole(Path("out.bmp"), "earlier");
    WriteWhole(Path("text.bmp"), "not a picture at all");

    EXPECT_EQ(Run({"convert", Path("missing.bmp"), Path("out.bmp")}), kBatchFailed);
    EXPECT_EQ(Run({"convert", Path("text.bmp"), Path("out.bmp")}), kBatchFailed);
    EXPECT_EQ(Run({"convert", Path("in.bmp"), Path("no/such/out.bmp")}), kBatchFailed);
    // Three runs give four entries in run order: one for the missing input, two for the text file,
    // one for the missing output folder.
    const std::vector<WarningCapture::Entry> expected = {
        {std::string(kQuilddibCaption), std::string(kOpenBitmapFileFailed), false},
        {std::string(kQuilddibCaption), std::string(kFileHeaderReadFailed), false},
        {std::string(kBitmapLoadCaption), std::string(kBitmapLoadFileText), false},
        {std::string(kQuilddibCaption), std::string(kCreateBitmapFileFailed), false},
    };
    EXPECT_EQ(warnings.entries, expected);
    // The first two runs named this file as their output, so a failed load must leave it
    // untouched.
    EXPECT_EQ(ReadWhole(Path("out.bmp")), "earlier");
    EXPECT_TRUE(err_.str().empty());
}

TEST_F(KivraBatchConvert, ABadCommandLineIsOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"convert"},
        {"convert", "in.bmp"},
        {"convert", "in.bmp", "out.bmp", "more.bmp"},
        {"render", "in.bmp", "out.bmp"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), kBatchBadOptions) << args.size();
        const std::string message = err_.str();
        // An empty message would pass the next check: find returns npos, and size() - 1 wraps
        // round to the same value.
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    }
    EXPECT_TRUE(warnings.entries.empty());
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
