/*
 * Checks block transfers between bitmaps by drawing small pictures written as letters, one per
 * pixel, and comparing the result with an expected picture. The tests cover clipping against both
 * bitmaps, the And and Or operations, and conversion between pixel depths and palettes. The last
 * part copies blocks within a single bitmap; there the bitmaps hold pseudo-random bytes, and the
 * expected result comes from the same transfer out of a separate duplicate, so the two are
 * compared byte for byte.
 */
#include "platform/gfx/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "pixel_grid.h"
#include "platform/gfx/dc.h"

using pixel_grid::Join;
using pixel_grid::Make;
using pixel_grid::Picture;

namespace {

const std::vector<std::string> kSource = {"rgb", "cmy", "k#r"};

struct ClipCase {
    const char* name;
    // Sizes are signed on purpose: a zero or negative width or height is a valid call that copies
    // nothing.
    int dstX, dstY, w, h, srcX, srcY;
    // The whole 4x4 destination after the copy, so a pixel written outside the clipped block fails
    // the case too.
    std::vector<std::string> expected;
};

class BitBltClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BitBltClipping, CopiesOnlyPixelsInsideBothBitmaps) {
    const ClipCase& c = GetParam();
    auto src = Make(kSource);
    auto dst = pixel_grid::Filled(4, 4, '.');
    BitBlt(*dst, c.dstX, c.dstY, c.w, c.h, *src, c.srcX, c.srcY, RasterOp::Copy);
    EXPECT_EQ(Picture(*dst), Join(c.expected));
}

// Clipping one side moves the other along with it. In NegativeDestination the block starts at
// -1,-2, so destination pixel 0,0 takes source pixel 1,2 and the top row becomes "#r..". In
// NegativeSource, source pixel 0,0 lands on 1,1. HugeSizeFromFarAway ends at INT_MIN + INT_MAX =
// -1, just short of the bitmap, while HugeSize has a source end of 1 + INT_MAX, which does not fit
// in an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitBltClipping,
    ::testing::Values(
        ClipCase{"Inside", 1, 1, 3, 3, 0, 0, {"....", ".rgb", ".cmy", ".k#r"}},
        ClipCase{"NegativeDestination", -1, -2, 3, 3, 0, 0, {"#r..", "....", "....", "...."}},
        ClipCase{"BeyondRightAndBottom", 2, 3, 3, 3, 0, 0, {"....", "....", "....", "..rg"}},
        ClipCase{"NegativeSource", 0, 0, 3, 3, -1, -1, {"....", ".rg.", ".cm.", "...."}},
        ClipCase{"SourceBeyondItsBitmap", 0, 0, 3, 3, 2, 1, {"y...", "r...", "....", "...."}},
        ClipCase{"ZeroWidth", 0, 0, 0, 3, 0, 0, {"....", "....", "....", "...."}},
        ClipCase{"NegativeHeight", 0, 0, 3, -3, 0, 0, {"....", "....", "....", "...."}},
        ClipCase{"HugeSizeFromFarAway",
                 INT_MIN,
                 INT_MIN,
                 INT_MAX,
                 INT_MAX,
                 0,
                 0,
                 {"....", "....", "....", "...."}},
        ClipCase{"HugeSize", 0, 0, INT_MAX, INT_MAX, 1, 0, {"gb..", "my..", "#r..", "...."}}),
    [](const auto& info) { return std::string(info.param.name); });

// A sprite is drawn as its mask ANDed onto the target, then its picture ORed on: white mask
// pixels keep the target where the picture is black.
TEST(BitBlt, MaskAndPictureDrawASpriteWithTransparentPixels) {
    auto target = Make({"bbbb", "bbbb"});
    auto mask = Make({"#.#", "..#"});
    auto picture = Make({".r.", "gy."});
    // The And pass has to come first: it blackens the target where the mask is black, and the Or
    // pass fills those holes. In the other order the mask would erase the picture just drawn. In
    // the top row, "bbb" under "#.#" becomes "b.b", and ".r." then makes it "brb".
    BitBlt(*target, 1, 0, 3, 2, *mask, 0, 0, RasterOp::And);
    BitBlt(*target, 1, 0, 3, 2, *picture, 0, 0, RasterOp::Or);
    EXPECT_EQ(Picture(*target), Join({"bbrb", "bgyb"}));
}

TEST(BitBlt, AndAndOrCombineChannelsAtEveryDepthAbove8Bits) {
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        auto target = Make({"yc#"}, bits);
        auto src = Make({"mbg"}, 32);
        // Channel by channel, yellow and magenta share only red, cyan and blue share blue, and
        // white keeps green, hence "rbg".
        BitBlt(*target, 0, 0, 3, 1, *src, 0, 0, RasterOp::And);
        EXPECT_EQ(Picture(*target), Join({"rbg"}));
        // Red or green gives yellow, blue or red gives magenta, and black leaves green as it was.
        BitBlt(*target, 0, 0, 3, 1, *Make({"gr."}), 0, 0, RasterOp::Or);
        EXPECT_EQ(Picture(*target), Join({"ymg"}));
    }
}

// Sources of every depth reach a 32-bit destination through their palette or pixel format.
TEST(BitBlt, ConvertsEveryDepthToThe32BitFormat) {
    const std::vector<std::string> picture = {"rgbk", "#.cm"};
    for (int bits : {4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        auto src = Make(picture, bits);
        // Yellow does not occur in the picture, so a pixel the copy missed would show.
        auto dst = pixel_grid::Filled(4, 2, 'y');
        BitBlt(*dst, 0, 0, 4, 2, *src, 0, 0, RasterOp::Copy);
        EXPECT_EQ(Picture(*dst), Join(picture));
    }
}

TEST(BitBlt, OneBitSourceUsesItsPalette) {
    auto src = Make({"#..#", ".##."}, 1);
    // The palette is changed after the pixels are set, so the stored bits stay and only their
    // meaning changes: '.' pixels, index 0, turn red and '#' pixels, index 1, turn blue.
    src->Palette()[0] = MakeColor(255, 0, 0);
    src->Palette()[1] = MakeColor(0, 0, 255);
    auto dst = pixel_grid::Filled(5, 2, '.');
    BitBlt(*dst, 1, 0, 4, 2, *src, 0, 0, RasterOp::Copy);
    EXPECT_EQ(Picture(*dst), Join({".brrb", ".rbbr"}));
}

TEST(BitBlt, ConvertsToEveryDestinationDepth) {
    const std::vector<std::string> picture = {"rgbk", "#.cm"};
    for (int bits : {4, 8, 16, 24}) {
        SCOPED_TRACE(bits);
        auto dst = pixel_grid::Filled(4, 2, 'y', bits);
        BitBlt(*dst, 0, 0, 4, 2, *Make(picture), 0, 0, RasterOp::Copy);
        EXPECT_EQ(Picture(*dst), Join(picture));
    }
}

TEST(BitBlt, PaletteDestinationTakesTheNearestEntry) {
    auto src = Bitmap::Create(2, 1, 32);
    src->Row32(0)[0] = MakePixel32(250, 20, 10);
    // This colour has to go to black, not to the dark grey that the letter k stands for.
    src->Row32(0)[1] = MakePixel32(20, 20, 30);
    auto dst = pixel_grid::Filled(2, 1, '#', 8);
    BitBlt(*dst, 0, 0, 2, 1, *src, 0, 0, RasterOp::Copy);
    EXPECT_EQ(Picture(*dst), "r.");
}

TEST(BitBlt, PaletteToPaletteWithDifferentTablesKeepsTheColours) {
    auto src = Make({"rg#"}, 8);
    auto dst = pixel_grid::Filled(3, 1, '.', 8);
    // Index i now holds what index 8 - i held, so copying raw indices without matching colours
    // would give wrong pixels.
    std::reverse(dst->Palette().begin(), dst->Palette().begin() + 9);  // same colours, moved
    BitBlt(*dst, 0, 0, 3, 1, *src, 0, 0, RasterOp::Copy);
    EXPECT_EQ(Picture(*dst), "rg#");
}

// --- Overlapping copies within one bitmap ------------------------------------------------------

std::unique_ptr<Bitmap> Clone(const Bitmap& b) {
    auto copy = Bitmap::Create(b.Width(), b.Height(), b.BitCount());
    // Pixels of shallow bitmaps are indices, so the duplicate needs the same table for its bytes
    // to mean the same colours.
    std::ranges::copy(b.Palette(), copy->Palette().begin());
    for (int y = 0; y < b.Height(); ++y)
        std::memcpy(copy->Scanline(y), b.Scanline(y), static_cast<std::size_t>(b.Stride()));
    return copy;
}

// Every byte different, so a pixel read after it was overwritten shows.
std::unique_ptr<Bitmap> Noise(int w, int h, int bits) {
    auto b = Bitmap::Create(w, h, bits);
    // A fixed seed gives the same bytes on every run, so a failing shift can be reproduced.
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < b->Stride(); ++i) {
            state = state * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so a higher byte is
            // taken.
            b->Scanline(y)[i] = static_cast<std::uint8_t>(state >> 16);
        }
    return b;
}

// Both bitmaps must have the same size and depth, since height and stride are taken from the
// first. Row padding is compared as well, palettes are not.
bool SameBytes(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Scanline(y), b.Scanline(y), static_cast<std::size_t>(a.Stride())) != 0)
            return false;
    return true;
}

struct OverlapCase {
    int bits;
    int width;  // wider than the generic path's run of 256 pixels in some cases
    RasterOp op;
};

class BitBltOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Copying within one bitmap gives what copying from an untouched duplicate gives, whichever
// way the blocks overlap.
TEST_P(BitBltOverlap, BehavesAsIfTheSourceWereReadFirst) {
    const OverlapCase& c = GetParam();
    const int h = 6;
    // The source block spans columns 2 to width - 2. Shifted right by 2 it passes the right edge
    // by one column, so overlap and clipping are tested together; shifted left by 2 it starts at
    // column 0.
    const int w = c.width - 3;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            SCOPED_TRACE(::testing::Message() << "shift " << dx << "," << dy);
            // Three equal bitmaps are needed: one copied onto itself, one receiving the expected
            // result, and one that is only read.
            auto actual = Noise(c.width, h + 4, c.bits);
            auto expected = Clone(*actual);
            auto untouched = Clone(*actual);
            BitBlt(*expected, 2 + dx, 2 + dy, w, h, *untouched, 2, 2, c.op);
            BitBlt(*actual, 2 + dx, 2 + dy, w, h, *actual, 2, 2, c.op);
            EXPECT_TRUE(SameBytes(*actual, *expected));
        }
}

// At width 600 a row copies 597 pixels, more than two runs of 256, so a later run could read what
// an earlier one wrote. At 1 bit, each sideways shift here also moves pixels to other bit
// positions within their bytes.
INSTANTIATE_TEST_SUITE_P(
    Depths, BitBltOverlap,
    ::testing::Values(OverlapCase{32, 12, RasterOp::Copy}, OverlapCase{32, 12, RasterOp::And},
                      OverlapCase{32, 12, RasterOp::Or}, OverlapCase{24, 12, RasterOp::Copy},
                      OverlapCase{16, 12, RasterOp::Or}, OverlapCase{8, 12, RasterOp::Copy},
                      OverlapCase{8, 600, RasterOp::And}, OverlapCase{4, 600, RasterOp::Copy},
                      OverlapCase{1, 600, RasterOp::Copy}, OverlapCase{24, 600, RasterOp::Or}));

}  // namespace
