// What a sprite does when storage or the disk fails it: a load whose picture or mask cannot be
// had, and a save that cannot be written, leave picture, key, mask (and the earlier file) as
// they were.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/quilddib_messages.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "platform/sys/warning_capture.h"
#include "tests/common/bmp_test_support.h"
#include "tests/support/failing_allocator.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder_test.h"

namespace {

using namespace bmp_test;

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color W = kWhite;
constexpr Color B = kBlack;
using Colors = std::vector<Color>;

WarningCapture::Entry Box(std::string_view caption, std::string_view text) {
    return {std::string(caption), std::string(text), false};
}

// A 1000 x 1000 RLE8 picture in a few bytes: 4 MB once decoded, as much again for its mask.
ByteString LargeRleFile() {
    InfoHeader header;
    header.width = 1000;
    header.height = 1000;
    header.bitCount = 8;
    header.compression = 1;
    header.clrUsed = 2;
    Bytes dib;
    dib.Raw(InfoHeaderBytes(header)).Quad(255, 0, 0).Quad(0, 0, 255).Raw({0, 1});
    return BmpFile(dib.bytes);
}

Colors Pixels(const Dc& dc, int w, int h) {
    Colors out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

// A loaded 3 x 1 sprite: white key, mask (white, black, black), picture (black, black, red).
void LoadSmallSprite(TransparentBitmap& sprite) {
    auto picture = Bitmap::Create(3, 1, 32);
    picture->Row32(0)[0] = ToPixel32(W);
    picture->Row32(0)[1] = ToPixel32(B);
    picture->Row32(0)[2] = ToPixel32(kRed);
    MemoryFile file;
    ASSERT_EQ(SaveBitmapFile(file, *picture), 0);
    ASSERT_TRUE(file.Seek(0, File::SeekOrigin::Begin));
    ASSERT_TRUE(sprite.ReadFrom(file));
}

void ExpectSmallSprite(const TransparentBitmap& sprite) {
    EXPECT_EQ(sprite.Width(), 3);
    EXPECT_EQ(sprite.Height(), 1);
    EXPECT_EQ(sprite.color, kWhite);
    EXPECT_EQ(Pixels(sprite, 3, 1), (Colors{B, B, kRed}));
    ASSERT_NE(sprite.mask, nullptr);
    EXPECT_EQ(sprite.mask->Width(), 3);
    EXPECT_EQ(Pixels(*sprite.mask, 3, 1), (Colors{W, B, B}));
}

TEST(SpriteStorage, ALoadWhosePictureCannotBeHadKeepsPictureKeyAndMask) {
    TransparentBitmap sprite;
    LoadSmallSprite(sprite);
    WarningCapture warnings;
    MemoryFile file(LargeRleFile());
    {
        FailLargeAllocations fail(1 << 20);
        EXPECT_FALSE(sprite.ReadFrom(file));
        EXPECT_EQ(fail.Refused(), 1);
    }
    EXPECT_EQ(warnings.entries, std::vector{Box(kBitmapLoadCaption, kBitmapLoadFileText)});
    ExpectSmallSprite(sprite);
}

// The picture can be had but its mask cannot: the sprite must not end up with the new picture
// and no mask (drawing nothing), nor run the key and mask steps again over its old picture.
TEST(SpriteStorage, ALoadWhoseMaskCannotBeHadKeepsPictureKeyAndMask) {
    TransparentBitmap sprite;
    LoadSmallSprite(sprite);
    WarningCapture warnings;
    MemoryFile file(LargeRleFile());
    {
        FailLargeAllocations fail(1 << 20, 1);  // the picture is granted, the mask is not
        EXPECT_FALSE(sprite.ReadFrom(file));
        EXPECT_EQ(fail.Refused(), 1);
    }
    EXPECT_EQ(warnings.entries, std::vector{Box(kBitmapAllocCaption, kMemoryProblemsText)});
    ExpectSmallSprite(sprite);

    // With the memory back, the same file loads.
    MemoryFile again(LargeRleFile());
    ASSERT_TRUE(sprite.ReadFrom(again));
    EXPECT_EQ(sprite.Width(), 1000);
    EXPECT_EQ(sprite.color, kBlack);  // the empty stream reaches no pixel: all stay black
    EXPECT_EQ(sprite.mask->GetPixel(999, 999), kWhite);
}

class SpriteFileFailures : public TempFolderTest {};

TEST_F(SpriteFileFailures, ASaveThatCannotBeWrittenKeepsTheEarlierFile) {
    const std::string path = Path("sprite.bmp");
    std::ofstream(path) << "earlier";

    TransparentBitmap sprite;
    sprite.Resize(300, 200);  // 240 kB
    WarningCapture warnings;
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Valid());
        saved = sprite.SaveFile(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(warnings.entries, std::vector{Box(kQuilddibCaption, kBmpFileWriteFailed)});
    EXPECT_EQ(ReadWhole(path), "earlier");
    EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
