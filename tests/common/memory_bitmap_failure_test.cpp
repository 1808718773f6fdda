// What a memory bitmap does when storage or the disk fails it, and at the size limit of the
// pictures it reads: every failure is reported with the programs' boxes and leaves the picture
// (or the earlier file) as it was, and no picture beyond the limit gets as far as asking for
// its memory.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/memory_bitmap.h"
#include "common/quilddib_messages.h"
#include "platform/sys/warning_capture.h"
#include "tests/common/bmp_test_support.h"
#include "tests/support/failing_allocator.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder_test.h"

namespace {

using namespace bmp_test;

WarningCapture::Entry Box(std::string_view caption, std::string_view text) {
    return {std::string(caption), std::string(text), false};
}

// An RLE8 picture of any size in a few bytes: a two-colour table and an empty stream.
ByteString RleFile(std::int32_t width, std::int32_t height, std::size_t streamBytes = 2) {
    InfoHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 8;
    header.compression = 1;
    header.clrUsed = 2;
    Bytes dib;
    dib.Raw(InfoHeaderBytes(header)).Quad(255, 0, 0).Quad(0, 0, 255).Raw({0, 1});
    dib.Zeros(streamBytes - 2);  // after the end of the picture
    return BmpFile(dib.bytes);
}

// The same with the 12-byte core header, whose sides are 16-bit.
ByteString CoreFile(std::uint16_t width, std::uint16_t height) {
    Bytes dib;
    dib.U32(12).U16(width).U16(height).U16(1).U16(1).Raw({0, 0, 0, 255, 255, 255}).Zeros(4);
    return BmpFile(dib.bytes);
}

std::vector<Color> Pixels(const MemoryBitmap& bitmap) {
    std::vector<Color> out;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            out.push_back(bitmap.GetPixel(x, y));
    return out;
}

void Paint(MemoryBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.SetPixel(x, y, MakeColor(x * 40, y * 60, 7));
}

class MemoryBitmapFailures : public TempFolderTest {
  protected:
    void Write(const std::string& path, const ByteString& bytes) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// The background (a fixed-size bitmap that stretches what it loads) and a bitmap that takes
// the loaded size both keep their picture when the decoded one cannot be had.
TEST_F(MemoryBitmapFailures, ALoadWhosePictureCannotBeHadKeepsTheOldPicture) {
    const std::string path = Path("large.bmp");
    Write(path, RleFile(1000, 1000));  // 4 MB once decoded

    MemoryBitmap background(MakeColor(0, 0, 255));
    MemoryBitmap keepSize;
    keepSize.Resize(5, 4);
    for (MemoryBitmap* bitmap : {&background, &keepSize}) {
        Paint(*bitmap);
        const int width = bitmap->Width();
        const std::vector<Color> before = Pixels(*bitmap);
        WarningCapture warnings;
        {
            FailLargeAllocations fail(1 << 20);
            EXPECT_FALSE(bitmap->LoadFile(path));
            EXPECT_EQ(fail.Refused(), 1);
        }
        EXPECT_EQ(warnings.entries, std::vector{Box(kBitmapLoadCaption, kBitmapLoadFileText)});
        EXPECT_EQ(bitmap->Width(), width);
        EXPECT_EQ(Pixels(*bitmap), before);
    }
}

TEST_F(MemoryBitmapFailures, AFileWhoseBytesCannotBeHeldIsRefusedWithItsBox) {
    const std::string path = Path("long.bmp");
    MemoryBitmap large;
    large.Resize(700, 400);  // 1.1 MB at 32 bits a pixel
    ASSERT_TRUE(large.SaveFile(path));

    MemoryBitmap bitmap;
    bitmap.Resize(3, 2);
    Paint(bitmap);
    const std::vector<Color> before = Pixels(bitmap);
    WarningCapture warnings;
    {
        FailLargeAllocations fail(1 << 20);
        EXPECT_FALSE(bitmap.LoadFile(path));
        EXPECT_EQ(fail.Refused(), 1);
    }
    EXPECT_EQ(warnings.entries, (std::vector{Box(kQuilddibCaption, kPackedDibAllocFailed),
                                             Box(kBitmapLoadCaption, kBitmapLoadFileText)}));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(Pixels(bitmap), before);
}

// A write that fails part way (a full disk) leaves the earlier file whole and no temporary.
TEST_F(MemoryBitmapFailures, ASaveThatCannotBeWrittenKeepsTheEarlierFile) {
    const std::string path = Path("picture.bmp");
    Write(path, {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    MemoryBitmap bitmap;
    bitmap.Resize(200, 200);  // 160 kB
    Paint(bitmap);
    WarningCapture warnings;
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Valid());
        saved = bitmap.SaveFile(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(warnings.entries, std::vector{Box(kQuilddibCaption, kBmpFileWriteFailed)});
    EXPECT_EQ(ReadWhole(path), "earlier");
    EXPECT_EQ(EntryCount(), 1u);

    // With room on the disk again the same save goes through.
    EXPECT_TRUE(bitmap.SaveFile(path));
    EXPECT_EQ(ReadWhole(path).size(), 14u + 40u + 200u * 200u * 4u);
}

// Pictures beyond 256 megapixels, and compressed ones larger than their stream can describe,
// are refused from their header, before any memory is asked for (a limit far below their size
// sees no request); one of exactly 256 megapixels with a stream of 2 MiB gets as far as asking
// for its 1 GiB.
TEST(MemoryBitmapLimits, PicturesBeyondTheLimitAreRefusedBeforeTheirMemoryIsAskedFor) {
    const std::size_t stream = std::size_t{2} << 20;
    const struct {
        const char* name;
        ByteString file;
        int requests;  // large memory requests the load makes
    } cases[] = {
        {"16384 x 16384, the largest picture read", RleFile(16384, 16384, stream), 1},
        {"16384 x 16384 from a stream of 2 bytes", RleFile(16384, 16384), 0},
        {"16385 x 16384, one column beyond", RleFile(16385, 16384, stream), 0},
        {"16384 x 16385, one row beyond", RleFile(16384, 16385, stream), 0},
        {"65536 x 65536, whose product wraps to 0 in 32 bits", RleFile(65536, 65536, stream), 0},
        {"2^31 - 1 x 1", RleFile(0x7FFFFFFF, 1, stream), 0},
        {"core header 65535 x 65535", CoreFile(65535, 65535), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBitmap bitmap;
        bitmap.Resize(2, 2);
        Paint(bitmap);
        const std::vector<Color> before = Pixels(bitmap);
        WarningCapture warnings;
        MemoryFile file(c.file);
        {
            FailLargeAllocations fail(64 << 20);
            EXPECT_FALSE(bitmap.ReadFrom(file));
            EXPECT_EQ(fail.Refused(), c.requests);
        }
        EXPECT_EQ(warnings.entries, std::vector{Box(kBitmapLoadCaption, kBitmapLoadFileText)});
        EXPECT_EQ(bitmap.Width(), 2);
        EXPECT_EQ(Pixels(bitmap), before);
    }
}

}  // namespace
