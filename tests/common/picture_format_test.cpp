// The table of picture formats: the one choice of a format by a file's name, SavePicture in
// every format (the whole picture and a part, read back by a decoder of the format), and the
// reading of a file by its content.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/bitmap_file.h"
#include "common/picture_format.h"
#include "common/quilddib_messages.h"
#include "platform/gfx/pixel32.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/picture_decoders.h"
#include "tests/support/temp_folder_test.h"

namespace {

struct NameCase {
    const char* name;
    PictureFormat otherwise;
    PictureFormat expected;
};

class PictureFormatForNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PictureFormatForNameTest, TheExtensionDecidesElseTheFallback) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PictureFormatForName(c.name, c.otherwise), c.expected) << c.name;
}

constexpr PictureFormat kBmp = PictureFormat::kBmp;
constexpr PictureFormat kPng = PictureFormat::kPng;

INSTANTIATE_TEST_SUITE_P(Names, PictureFormatForNameTest,
                         testing::Values(NameCase{"a.BMP", kBmp, kBmp},  // bmp name, bmp filter
                                         NameCase{"a.png", kBmp, kPng},  // png name, bmp filter
                                         NameCase{"a.bmp", kPng, kBmp},  // bmp name, png filter
                                         NameCase{"a.pic", kPng, kPng},  // other name, png filter
                                         NameCase{"a.pic", kBmp, kBmp},  // other name, bmp filter
                                         NameCase{"dir.png/shot", kBmp, kBmp},
                                         NameCase{"shot.PnG", kBmp, kPng},
                                         NameCase{"shot.apng", kBmp, kBmp},  // not ".png"
                                         NameCase{"xpng", kBmp, kBmp},
                                         NameCase{".png", kBmp, kBmp},  // no name before it
                                         NameCase{"", kPng, kPng}));

TEST(PictureFormatsTest, EveryFormatIsOneRowWithItsOwnExtensionAndSignature) {
    ASSERT_FALSE(PictureFormats().empty());
    EXPECT_EQ(PictureFormats().front().format, PictureFormat::kBmp);  // the programs' own
    std::map<std::string, int> extensions;
    for (const PictureFormatInfo& row : PictureFormats()) {
        EXPECT_EQ(&PictureFormatOf(row.format), &row);
        EXPECT_FALSE(row.signature.empty());
        EXPECT_TRUE(row.save);
        EXPECT_EQ(PictureFormatForName("x." + std::string(row.extension), PictureFormat::kBmp),
                  row.format);
        ++extensions[std::string(row.extension)];
    }
    for (const auto& [extension, count] : extensions)
        EXPECT_EQ(count, 1) << extension;
}

// A picture with a different colour in every pixel, so a part saved from the wrong place or
// with rows swapped shows.
std::unique_ptr<Bitmap> Gradient(int width, int height) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap->Row32(y)[x] = MakePixel32(x * 9, y * 7, (x + y) * 3);
    }
    return bitmap;
}

// An independent reader for each format: a format added to the table needs one here.
std::optional<DecodedPicture> Decode(PictureFormat format, const std::string& path) {
    switch (format) {
        case PictureFormat::kBmp: {
            const std::unique_ptr<StdFile> file = StdFile::Open(path);
            const std::unique_ptr<Bitmap> read = file ? LoadBitmapFile(*file) : nullptr;
            return read ? std::optional(PictureOf(*read)) : std::nullopt;
        }
        case PictureFormat::kPng:
            return ReadPng(path);
    }
    return std::nullopt;
}

class SavePictureTest : public TempFolderTest {};

TEST_F(SavePictureTest, EveryFormatHoldsTheWholePictureAndAPartOfIt) {
    const std::unique_ptr<Bitmap> picture = Gradient(23, 17);
    for (const PictureFormatInfo& row : PictureFormats()) {
        SCOPED_TRACE(std::string(row.extension));
        WarningCapture warnings;
        const std::string whole = Path("whole.") + std::string(row.extension);
        ASSERT_TRUE(SavePicture(whole, picture.get()));
        EXPECT_EQ(ReadWhole(whole).substr(0, row.signature.size()), row.signature);
        EXPECT_EQ(Decode(row.format, whole), std::optional(PictureOf(*picture)));

        // The format given wins over the name.
        const std::string part = Path(("part-" + std::string(row.extension) + ".pic").c_str());
        ASSERT_TRUE(SavePicture(part, row.format, picture.get(), PixelRect{3, 2, 13, 11}));
        EXPECT_EQ(Decode(row.format, part), std::optional(PictureOf(*picture, 3, 2, 10, 9)));
        EXPECT_TRUE(warnings.entries.empty());
    }
    EXPECT_EQ(EntryCount(), 2 * PictureFormats().size());  // no temporary left
}

TEST_F(SavePictureTest, NoPictureOrAnAreaOutsideItKeepsAnEarlierFileAndWarns) {
    const std::unique_ptr<Bitmap> picture = Gradient(8, 8);
    for (const PictureFormatInfo& row : PictureFormats()) {
        SCOPED_TRACE(std::string(row.extension));
        const std::string path = Path("earlier.") + std::string(row.extension);
        WriteWhole(path, "earlier");
        for (const PixelRect& area : {PixelRect{0, 0, 9, 8}, PixelRect{4, 4, 4, 6}}) {
            WarningCapture warnings;
            EXPECT_FALSE(SavePicture(path, picture.get(), area));
            EXPECT_EQ(warnings.entries.size(), 1u);
        }
        WarningCapture warnings;
        EXPECT_FALSE(SavePicture(path, nullptr));
        EXPECT_EQ(warnings.entries.size(), 1u);
        EXPECT_EQ(ReadWhole(path), "earlier");
    }
    EXPECT_EQ(EntryCount(), PictureFormats().size());
}

// The BMP routines' own failure boxes stay those of a BMP save.
TEST_F(SavePictureTest, ABmpWithoutAPictureGivesTheBmpRoutinesBox) {
    WarningCapture warnings;
    EXPECT_FALSE(SavePicture(Path("none.bmp"), nullptr));
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].caption, kQuilddibCaption);
    EXPECT_EQ(warnings.entries[0].text, kWriteDibLockFailed);
}

class ReadPictureTest : public TempFolderTest {};

TEST_F(ReadPictureTest, EveryReadableFormatIsReadByItsContentWhateverItsName) {
    const std::unique_ptr<Bitmap> picture = Gradient(11, 5);
    for (const PictureFormatInfo& row : PictureFormats()) {
        if (!row.read)
            continue;
        SCOPED_TRACE(std::string(row.extension));
        const std::string path = Path("picture.txt");
        ASSERT_TRUE(SavePicture(path, row.format, picture.get()));
        const std::unique_ptr<StdFile> file = StdFile::Open(path);
        ASSERT_TRUE(file);
        const std::unique_ptr<Bitmap> read = ReadPicture(*file);
        ASSERT_TRUE(read);
        EXPECT_EQ(PictureOf(*read), PictureOf(*picture));
    }
}

// Bytes of no format the programs read go to the BMP reader, which says what is wrong: too
// short, or not "BM".
TEST_F(ReadPictureTest, AFileOfNoKnownFormatGetsTheBmpReadersWarning) {
    for (const std::string& bytes :
         {std::string("GIF89a and more than fourteen bytes"), std::string("BM"), std::string()}) {
        MemoryFile file(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        WarningCapture warnings;
        EXPECT_FALSE(ReadPicture(file));
        ASSERT_EQ(warnings.entries.size(), 1u) << bytes;
        EXPECT_EQ(warnings.entries[0].text, kFileHeaderReadFailed) << bytes;
    }
}

// A file read from where its picture begins, as a reader that found it inside another file.
TEST_F(ReadPictureTest, TheFileIsReadFromItsPosition) {
    const std::unique_ptr<Bitmap> picture = Gradient(6, 4);
    MemoryFile bmp;
    ASSERT_EQ(SaveBitmapFile(bmp, *picture), 0);
    std::vector<std::uint8_t> bytes{'x', 'y', 'z'};
    bytes.insert(bytes.end(), bmp.Bytes().begin(), bmp.Bytes().end());
    MemoryFile file(bytes);
    ASSERT_TRUE(file.Seek(3, File::SeekOrigin::Begin));
    const std::unique_ptr<Bitmap> read = ReadPicture(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(PictureOf(*read), PictureOf(*picture));
}

}  // namespace
