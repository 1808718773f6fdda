/*
 * Checks StretchBltClipped against StretchBlt, which serves as the reference: clipping may limit
 * which pixels are written but must not change what any of them gets. The first test compares both
 * over many blocks, clips, raster ops and source depths, the second rebuilds one stretch from
 * tiles, and the third passes empty areas. Destinations are 32 bits deep throughout, so results
 * are compared directly through Row32.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/blit.h"
#include "platform/gfx/stretch.h"

namespace {

// A picture in which every pixel differs from its neighbours, so a pixel taken from the wrong
// source column or row shows. 8-bit pictures get a palette of distinct colours.
std::unique_ptr<Bitmap> Pattern(int w, int h, int bits, std::uint32_t seed) {
    auto b = Bitmap::Create(w, h, bits);
    if (bits == 8) {
        // The factor is odd, so multiplying by it modulo 2^24 maps different indices to different
        // colours.
        for (std::size_t i = 0; i < b->Palette().size(); ++i)
            b->Palette()[i] = static_cast<Color>((i * 2654435761u) & 0xFFFFFF);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition here. The seed shifts the sequence, so
            // source and destination patterns differ; the high bits are kept because they vary
            // more from pixel to pixel than the low ones.
            const std::uint32_t v = (static_cast<std::uint32_t>(y * w + x) + seed) * 2246822519u;
            if (bits == 32)
                b->Row32(y)[x] = v >> 8;
            else
                b->Scanline(y)[x] = static_cast<std::uint8_t>(v >> 24);
        }
    return b;
}

// Sets no palette on the new bitmap; the tests pass only 32-bit bitmaps, which hold their colours
// directly.
std::unique_ptr<Bitmap> Copy(const Bitmap& b) {
    auto c = Bitmap::Create(b.Width(), b.Height(), b.BitCount());
    BitBlt(*c, 0, 0, b.Width(), b.Height(), b, 0, 0, RasterOp::Copy);
    return c;
}

// Right and bottom are exclusive, so a rectangle with right <= left or bottom <= top contains no
// pixel.
bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct Block {
    int dstX, dstY, dstW, dstH;
    int srcX, srcY, srcW, srcH;
};

// Enlarging, shrinking, both at once, equal sizes, blocks reaching past either bitmap; odd sizes
// throughout so that the sampling rule's rounding matters.
const Block kBlocks[] = {
    {0, 0, 37, 23, 0, 0, 13, 11},  {0, 0, 37, 23, 0, 0, 61, 47},   {-5, 3, 41, 19, 2, 1, 9, 29},
    {4, -6, 29, 31, 0, 0, 29, 31}, {3, 2, 50, 30, -4, -3, 17, 13}, {0, 0, 37, 23, 0, 0, 37, 23},
    {-9, -7, 20, 15, 5, 4, 7, 40},
};

// For the 37 x 23 destination: the whole bitmap, a single pixel (5, 3), one column, one row, and
// clips reaching past the edges. {20, 20, 10, 10} is inverted, and {40, 0, 50, 23} and {-10, -10,
// 0, 0} miss the bitmap, so these three must leave it unchanged.
const PixelRect kClips[] = {
    {0, 0, 37, 23},  {5, 3, 6, 4},     {-4, -4, 9, 7}, {30, 17, 60, 60},
    {11, 0, 12, 23}, {0, 9, 37, 10},   {7, 5, 21, 18}, {20, 20, 10, 10},
    {40, 0, 50, 23}, {-10, -10, 0, 0}, {1, 1, 36, 22},
};

// Each pixel inside the clip takes what the whole stretch gives it, each outside keeps its own.
TEST(StretchBltClipped, DrawsTheFullStretchWithinTheClipAndNothingElse) {
    for (int bits : {32, 8}) {
        for (RasterOp op : {RasterOp::Copy, RasterOp::And, RasterOp::Or}) {
            for (const Block& b : kBlocks) {
                auto src = Pattern(61, 47, bits, 7);
                const auto before = Pattern(37, 23, 32, 99);
                auto full = Copy(*before);
                StretchBlt(*full, b.dstX, b.dstY, b.dstW, b.dstH, *src, b.srcX, b.srcY, b.srcW,
                           b.srcH, op);
                for (const PixelRect& clip : kClips) {
                    SCOPED_TRACE(::testing::Message()
                                 << bits << " bits, op " << static_cast<int>(op) << ", block "
                                 << b.dstX << "," << b.dstY << " " << b.dstW << "x" << b.dstH
                                 << " from " << b.srcW << "x" << b.srcH << ", clip " << clip.left
                                 << "," << clip.top << "-" << clip.right << "," << clip.bottom);
                    // And and Or combine with what is already there, so each clip starts from the
                    // same pixels as the full stretch did.
                    auto part = Copy(*before);
                    StretchBltClipped(*part, b.dstX, b.dstY, b.dstW, b.dstH, *src, b.srcX, b.srcY,
                                      b.srcW, b.srcH, clip, op);
                    // Counted and checked once, so a failure gives one message for the clip
                    // instead of up to 37 * 23 = 851.
                    int wrong = 0;
                    for (int y = 0; y < part->Height(); ++y)
                        for (int x = 0; x < part->Width(); ++x) {
                            const Bitmap& expected = Inside(clip, x, y) ? *full : *before;
                            wrong += part->Row32(y)[x] != expected.Row32(y)[x];
                        }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
}

// Rectangles of odd sizes that tile the destination rebuild the whole stretch.
TEST(StretchBltClipped, TilesMakeTheWholeStretch) {
    auto src = Pattern(1024, 768, 32, 3);
    auto full = Bitmap::Create(203, 157, 32);
    auto tiled = Bitmap::Create(203, 157, 32);
    StretchBlt(*full, 0, 0, 203, 157, *src, 0, 0, 1024, 768, RasterOp::Copy);
    // The block stays the same and only the clip moves, so sampling must depend on the block, not
    // on the clip. The tiles overshoot the edges: the last column covers x = 187 to 203 and the
    // last row starts at y = 156, with one row of it inside.
    for (int y = 0; y < 157; y += 13)
        for (int x = 0; x < 203; x += 17)
            StretchBltClipped(*tiled, 0, 0, 203, 157, *src, 0, 0, 1024, 768, {x, y, x + 17, y + 13},
                              RasterOp::Copy);
    for (int y = 0; y < 157; ++y)
        for (int x = 0; x < 203; ++x)
            ASSERT_EQ(tiled->Row32(y)[x], full->Row32(y)[x]) << x << "," << y;
}

TEST(StretchBltClipped, EmptySizesOrClipsDrawNothing) {
    auto src = Pattern(5, 5, 32, 1);
    const auto before = Pattern(6, 6, 32, 2);
    auto dst = Copy(*before);
    // In turn: zero destination width, negative source height, an inverted clip, and a clip of
    // zero width with equal block sizes. They share one destination, so the check at the end
    // covers the four calls together.
    StretchBltClipped(*dst, 0, 0, 0, 6, *src, 0, 0, 5, 5, {0, 0, 6, 6}, RasterOp::Copy);
    StretchBltClipped(*dst, 0, 0, 6, 6, *src, 0, 0, 5, -5, {0, 0, 6, 6}, RasterOp::Copy);
    StretchBltClipped(*dst, 0, 0, 6, 6, *src, 0, 0, 5, 5, {4, 4, 2, 2}, RasterOp::Copy);
    StretchBltClipped(*dst, 0, 0, 6, 6, *src, 0, 0, 6, 6, {3, 0, 3, 6}, RasterOp::Copy);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst->Row32(y)[x], before->Row32(y)[x]);
}

}  // namespace
