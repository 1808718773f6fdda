#include "tools/sprite_art/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "common/bitmap_file.h"
#include "platform/sys/file.h"
#include "tools/sprite_art/palette.h"

namespace sprite_art {

// Failure messages name the picture instead of dumping its bytes.
void PrintTo(const PictureEntry& entry, std::ostream* os) {
    *os << entry.name;
}

}  // namespace sprite_art

namespace {

using sprite_art::kKeyColor;
using sprite_art::kPictures;
using sprite_art::PictureEntry;

class Pictures : public ::testing::TestWithParam<PictureEntry> {};

std::string EntryName(const ::testing::TestParamInfo<PictureEntry>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(All, Pictures, ::testing::ValuesIn(kPictures), EntryName);

// The sprite loader takes the transparent colour from pixel (0, 0). If that pixel belonged to
// the figure, or a figure colour equalled the key, parts of the figure would vanish.
TEST_P(Pictures, HaveTheResourceSizeDepthAndCornerKey) {
    const PictureEntry& entry = GetParam();
    auto bitmap = entry.draw();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), entry.width);
    EXPECT_EQ(bitmap->Height(), entry.height);
    EXPECT_EQ(bitmap->BitCount(), entry.bitCount);
    EXPECT_EQ(bitmap->PixelColor(0, 0), kKeyColor);
    auto palette = bitmap->Palette();
    ASSERT_EQ(palette.size(), std::size_t{1} << entry.bitCount);
    EXPECT_EQ(std::count(palette.begin(), palette.end(), kKeyColor), 1);
}

// Critters are drawn centred on their position, so the figure must sit in the middle of its
// box and fill most of it.
TEST_P(Pictures, FigureFillsAndCentresItsBox) {
    const PictureEntry& entry = GetParam();
    auto bitmap = entry.draw();
    ASSERT_NE(bitmap, nullptr);
    int left = entry.width, right = -1, top = entry.height, bottom = -1;
    for (int y = 0; y < entry.height; ++y)
        for (int x = 0; x < entry.width; ++x)
            if (bitmap->PixelColor(x, y) != kKeyColor) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no figure";
    EXPECT_GE(right - left + 1, entry.width * 8 / 10);
    EXPECT_GE(bottom - top + 1, entry.height * 8 / 10);
    EXPECT_LE(std::abs((left + right + 1) - entry.width), 3);
    EXPECT_LE(std::abs((top + bottom + 1) - entry.height), 3);
}

// The files in kivra/resources are what the generator draws today: a change to the drawing
// code that is not followed by a fresh run of sprite-art fails here.
TEST_P(Pictures, MatchTheFilesInTheResources) {
    const PictureEntry& entry = GetParam();
    const char* dir = std::getenv("KT_SPRITE_DIR");
    ASSERT_NE(dir, nullptr);
    const std::string path = std::string(dir) + "/" + entry.name + ".BMP";
    auto file = StdFile::Open(path);
    ASSERT_NE(file, nullptr) << path;
    auto loaded = LoadBitmapFile(*file);
    ASSERT_NE(loaded, nullptr) << path;
    auto drawn = entry.draw();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(loaded->Width(), drawn->Width());
    ASSERT_EQ(loaded->Height(), drawn->Height());
    int differing = 0;
    for (int y = 0; y < drawn->Height(); ++y)
        for (int x = 0; x < drawn->Width(); ++x)
            differing += loaded->PixelColor(x, y) != drawn->PixelColor(x, y);
    EXPECT_EQ(differing, 0) << path << ": run sprite-art kivra/resources";
}

}  // namespace
