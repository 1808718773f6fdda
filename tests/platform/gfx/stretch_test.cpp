/*
 * Checks which source pixel StretchBlt gives each destination pixel, and how it clips and
 * combines. Small cases compare text pictures from pixel_grid; a wider sweep compares with
 * NaiveStretch, a slow model that works out each pixel on its own. The remaining tests cover
 * raster ops, other destination depths, empty and huge rectangles, and overlap within one bitmap.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "pixel_grid.h"
#include "platform/gfx/blit.h"

using pixel_grid::Join;
using pixel_grid::Make;
using pixel_grid::Picture;

namespace {

struct StretchCase {
    const char* name;
    std::vector<std::string> source;
    int dstW, dstH;
    std::vector<std::string> expected;  // the destination, one pixel of margin all round
};

class StretchBltPictures : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchBltPictures, CoverExactlyTheDestinationRectangle) {
    const StretchCase& c = GetParam();
    auto src = Make(c.source);
    // No source picture uses 'k', so a write into the margin or a destination pixel left undrawn
    // shows in the result.
    auto dst = pixel_grid::Filled(c.dstW + 2, c.dstH + 2, 'k');
    StretchBlt(*dst, 1, 1, c.dstW, c.dstH, *src, 0, 0, src->Width(), src->Height(), RasterOp::Copy);
    EXPECT_EQ(Picture(*dst), Join(c.expected));
}

// Destination column i takes source column (2 * i + 1) * srcW / (2 * dstW), rounded down. In
// WidthOnly, 2 -> 3 gives 2/6, 6/6 and 10/6, so columns 0, 1, 1: a centre exactly on a source
// boundary takes the pixel to its right. In ManyToOne, 3/2 gives the middle pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchBltPictures,
    ::testing::Values(
        StretchCase{"Double",
                    {"rg", "b#"},
                    4,
                    4,
                    {"kkkkkk", "krrggk", "krrggk", "kbb##k", "kbb##k", "kkkkkk"}},
        // Each destination pixel takes the source pixel under its centre: columns 1 and 3.
        StretchCase{
            "Halve", {"rgby", "cm#.", "rgby", "cm#."}, 2, 2, {"kkkk", "km.k", "km.k", "kkkk"}},
        // 3 -> 5: centres at 0.3, 0.9, 1.5, 2.1, 2.7 source pixels.
        StretchCase{"ThreeToFive", {"rgb"}, 5, 1, {"kkkkkkk", "krrgbbk", "kkkkkkk"}},
        StretchCase{"OneToMany", {"y"}, 3, 2, {"kkkkk", "kyyyk", "kyyyk", "kkkkk"}},
        StretchCase{"ManyToOne", {"rgb", "cmy", "#.r"}, 1, 1, {"kkk", "kmk", "kkk"}},
        StretchCase{"WidthOnly", {"rg", "b#"}, 3, 2, {"kkkkk", "krggk", "kb##k", "kkkkk"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture of every destination pixel by the sampling rule, straight from its definition.
void NaiveStretch(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                  int sw, int sh) {
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
            const std::int64_t i = x - dx, k = y - dy;
            if (i < 0 || i >= dw || k < 0 || k >= dh)
                continue;
            // The centre i + 0.5 scaled by sw / dw, with both sides doubled to stay in integers:
            // for 3 -> 5 and i = 2 it is 5 * 3 / 10 = 1. The origin is added after the division,
            // so a negative sx does not disturb the rounding down.
            const std::int64_t u = sx + (2 * i + 1) * sw / (2 * dw);
            const std::int64_t v = sy + (2 * k + 1) * sh / (2 * dh);
            // A sample outside the source leaves the destination pixel as it was.
            if (u < 0 || u >= src.Width() || v < 0 || v >= src.Height())
                continue;
            dst.Row32(y)[x] = ToPixel32(src.PixelColor(static_cast<int>(u), static_cast<int>(v)));
        }
}

std::unique_ptr<Bitmap> Numbered(int w, int h, int bits) {
    auto b = Bitmap::Create(w, h, bits);
    for (std::size_t i = 0; i < b->Palette().size(); ++i)
        b->Palette()[i] = static_cast<Color>(i * 0x010203);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Counting starts at 1 because palette entry 0 is black, like the untouched
            // destination. The 5 x 4 source reaches 20, which keeps each colour component within a
            // byte (0x0C * 20 = 240) and the colours distinct.
            const std::uint32_t v = static_cast<std::uint32_t>(y * w + x + 1);
            if (bits == 32)
                b->Row32(y)[x] = ToPixel32(v * 0x0A0B0C);
            else
                b->Scanline(y)[x] = static_cast<std::uint8_t>(v);
        }
    return b;
}

// Sizes up and down, blocks partly outside either bitmap, from 32 and from 8 bits.
TEST(StretchBlt, EveryPixelFollowsTheSamplingRuleWithClipping) {
    for (int bits : {32, 8}) {
        auto src = Numbered(5, 4, bits);
        for (int sw = 1; sw <= 7; ++sw)
            for (int dw = 1; dw <= 9; dw += 2)
                for (int offset = -3; offset <= 3; offset += 3) {
                    SCOPED_TRACE(::testing::Message() << bits << " bits, " << sw << " -> " << dw
                                                      << ", offset " << offset);
                    // Heights run against widths, so one direction can grow while the other
                    // shrinks. Equal widths make dh = sh + 2, so the two sizes never match fully
                    // and no case is a plain block copy.
                    const int sh = 8 - sw, dh = 10 - dw;
                    auto actual = pixel_grid::Filled(7, 6, '.');
                    auto expected = pixel_grid::Filled(7, 6, '.');
                    // Offset -3 puts the block at (-3, 3) and reads from (1, -1); offset 3 puts it
                    // at (3, -3) and reads from (-1, 1).
                    StretchBlt(*actual, offset, -offset, dw, dh, *src, -offset / 3, offset / 3, sw,
                               sh, RasterOp::Copy);
                    NaiveStretch(*expected, offset, -offset, dw, dh, *src, -offset / 3, offset / 3,
                                 sw, sh);
                    // The source colours are not in the legend, so a failure prints drawn pixels
                    // as '?' and untouched ones as '.'.
                    EXPECT_TRUE(pixel_grid::SameColors(*actual, *expected)) << Picture(*actual);
                }
    }
}

TEST(StretchBlt, MaskAndPictureStayInRegister) {
    auto target = Make({"bbbb", "bbbb"});
    auto mask = Make({"#.", ".#"});
    auto picture = Make({".r", "g."});
    // White in the mask keeps the target and black clears it, leaving "bb.." and "..bb". Or then
    // fills the cleared pixels, which works because the picture is black where the mask is white.
    StretchBlt(*target, 0, 0, 4, 2, *mask, 0, 0, 2, 2, RasterOp::And);
    StretchBlt(*target, 0, 0, 4, 2, *picture, 0, 0, 2, 2, RasterOp::Or);
    EXPECT_EQ(Picture(*target), Join({"bbrr", "ggbb"}));
}

// Rows that sample the same source row are combined each with its own target row.
TEST(StretchBlt, AndAndOrCombineEveryRowWithItsOwnTarget) {
    auto target = Make({"rgbc", "cmy#", "#.rg", "bbbb"});
    // The mask widens to "yy##" twice, then "mmcc" twice. Target rows 0 and 1 share a mask row yet
    // differ, so reusing a finished row would show: c & y = g in row 1, but r & y = r in row 0.
    StretchBlt(*target, 0, 0, 4, 4, *Make({"y#", "mc"}), 0, 0, 2, 2, RasterOp::And);
    EXPECT_EQ(Picture(*target), Join({"rgbc", "gry#", "m..g", "bbbb"}));
    StretchBlt(*target, 0, 0, 4, 4, *Make({"b", "r"}), 0, 0, 1, 2, RasterOp::Or);
    EXPECT_EQ(Picture(*target), Join({"mcbc", "cm##", "mrry", "mmmm"}));
}

TEST(StretchBlt, ToOtherDepths) {
    // At 4 and 8 bits red and green come from the palette that Filled sets up; a 1-bit palette
    // would have room for black and white only.
    for (int bits : {4, 8, 16, 24}) {
        SCOPED_TRACE(bits);
        auto dst = pixel_grid::Filled(4, 2, '.', bits);
        StretchBlt(*dst, 0, 0, 4, 2, *Make({"rg"}), 0, 0, 2, 1, RasterOp::Copy);
        EXPECT_EQ(Picture(*dst), Join({"rrgg", "rrgg"}));
    }
}

TEST(StretchBlt, EmptyOrNegativeSizesDrawNothing) {
    auto src = Make({"rg", "b#"});
    // Destination width and height, then source width and height, with one of the four zero or
    // negative in each row.
    const int sizes[][4] = {{0, 2, 2, 2}, {2, -2, 2, 2}, {2, 2, 0, 2}, {2, 2, 2, -1}};
    for (const auto& s : sizes) {
        auto dst = pixel_grid::Filled(3, 3, '.');
        StretchBlt(*dst, 0, 0, s[0], s[1], *src, 0, 0, s[2], s[3], RasterOp::Copy);
        EXPECT_EQ(Picture(*dst), Join({"...", "...", "..."}));
    }
}

TEST(StretchBlt, HugeRectanglesAreClampedWithoutOverflow) {
    auto src = Make({"rg", "b#"});
    auto dst = pixel_grid::Filled(3, 3, '.');
    // INT_MIN + INT_MAX is -1, so this destination ends before the bitmap begins, as does the
    // source block of the next call. The third call's only sample lies near INT_MAX / 2, far
    // outside the 2 x 2 source.
    StretchBlt(*dst, INT_MIN, INT_MIN, INT_MAX, INT_MAX, *src, 0, 0, 2, 2, RasterOp::Copy);
    StretchBlt(*dst, 0, 0, 3, 3, *src, INT_MIN, INT_MIN, INT_MAX, INT_MAX, RasterOp::Copy);
    StretchBlt(*dst, 0, 0, 1, 1, *src, 0, 0, INT_MAX, INT_MAX, RasterOp::Copy);
    SUCCEED();  // the sanitizers watch for overflow and out-of-bounds access
}

// Equal sizes are a plain block copy, which allows overlap within one bitmap.
TEST(StretchBlt, EqualSizesWithinOneBitmapMoveLikeBitBlt) {
    auto b = Make({"rgb..", "....."});
    // Source columns 0 to 2 overlap destination columns 1 to 3; copying left to right in place
    // would smear the first pixel into "rrrr.".
    StretchBlt(*b, 1, 0, 3, 1, *b, 0, 0, 3, 1, RasterOp::Copy);
    EXPECT_EQ(Picture(*b), Join({"rrgb.", "....."}));
}

}  // namespace
