// Masked pictures drawn through their measured spans against MaskedBlt: the same pixels on a
// display-format destination wherever the picture lands, whichever kinds of mask pixels it has,
// and MaskedBlt itself whenever the spans no longer describe the bitmaps.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/blit.h"
#include "platform/gfx/masked_spans.h"

namespace {

// Wider than the vector steps of the row loops, with a remainder.
constexpr int kW = 37;
constexpr int kH = 9;

struct Sprite {
    std::unique_ptr<Bitmap> picture;
    std::unique_ptr<Bitmap> mask;
};

// Every pixel from a function of (x, y) giving {picture, mask}.
Sprite MakeSprite(const std::function<std::pair<Pixel32, Pixel32>(int, int)>& pixel) {
    Sprite s{Bitmap::Create(kW, kH, 32), Bitmap::Create(kW, kH, 32)};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto [p, m] = pixel(x, y);
            s.picture->Row32(y)[x] = p;
            s.mask->Row32(y)[x] = m;
        }
    return s;
}

constexpr Pixel32 kClear = kWhitePixel32;  // a transparent pixel's mask
constexpr Pixel32 kHide = kBlackPixel32;   // an opaque pixel's mask

// A disc: transparent corners, a transparent first and last row, opaque colours inside.
std::pair<Pixel32, Pixel32> Disc(int x, int y) {
    const int dx = 2 * x - (kW - 1);
    const int dy = 2 * y - (kH - 1);
    if (y == 0 || y == kH - 1 || dx * dx * kH * kH + dy * dy * kW * kW > kW * kW * kH * kH)
        return {kBlackPixel32, kClear};
    return {MakePixel32(x * 19, y * 23, 200), kHide};
}

// The disc with transparent holes inside its rows, as between the rays of a sun.
std::pair<Pixel32, Pixel32> Ring(int x, int y) {
    if (x % 5 == 2 || (y == kH / 2 && x > 8 && x < kW - 8))
        return {kBlackPixel32, kClear};
    return Disc(x, y);
}

struct Case {
    const char* name;
    std::pair<Pixel32, Pixel32> (*pixel)(int, int);
    bool keyed;
    PixelRect bounds;
};

const Case kCases[] = {
    {"Disc", Disc, true, {0, 1, kW, kH - 1}},
    {"Ring", Ring, true, {0, 1, kW, kH - 1}},
    // Opaque black is drawn, not taken for the transparent black picture pixels around it.
    {"OpaqueBlack",
     [](int x, int y) {
         return x >= 3 && x < 7 && y >= 2 ? std::pair{kBlackPixel32, kHide}
                                          : std::pair{kBlackPixel32, kClear};
     },
     true,
     {3, 2, 7, kH}},
    // Masks that keep some destination bits: neither transparent nor hiding.
    {"PartialMasks",
     [](int x, int y) {
         if (x == 0 || x == kW - 1)
             return std::pair{kBlackPixel32, kClear};
         return std::pair{MakePixel32(x * 7, 0, y * 11), 0xFF0F0F0Fu ^ (x * 0x00010203u)};
     },
     false,
     {1, 0, kW - 1, kH}},
    // A white mask with colour in the picture brightens what lies under it.
    {"ColourOverClearMask",
     [](int x, int y) {
         return x == 5 && y == 4 ? std::pair{MakePixel32(40, 0, 0), kClear}
                                 : std::pair{kBlackPixel32, kClear};
     },
     false,
     {5, 4, 6, 5}},
    {"AllTransparent",
     [](int, int) {
         return std::pair{kBlackPixel32, kClear};
     },
     true,
     {}},
};

std::unique_ptr<Bitmap> Pattern(int w, int h) {
    auto b = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->Row32(y)[x] = MakePixel32(x * 37 + y, y * 53 + x * 3, (x ^ y) * 29);
    return b;
}

// The first pixel where two bitmaps differ, or "".
std::string Difference(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row32(y)[x] != b.Row32(y)[x])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

class MaskedSpansTest : public testing::TestWithParam<Case> {};

TEST_P(MaskedSpansTest, MeasuresBoundsAndKeyedForm) {
    const Case& c = GetParam();
    const Sprite s = MakeSprite(c.pixel);
    MaskedSpans spans;
    spans.Measure(*s.picture, *s.mask);
    EXPECT_TRUE(spans.MeasuredFrom(*s.picture, *s.mask));
    EXPECT_EQ(spans.Bounds(), c.bounds);
    EXPECT_EQ(spans.Keyed().empty(), !c.keyed);
    for (int y = 0; y < kH; ++y) {
        const MaskedRow& row = spans.Row(y);
        for (int x = 0; x < kW; ++x) {
            const bool transparent = s.mask->Row32(y)[x] == 0xFFFFFFFFu &&
                                     (s.picture->Row32(y)[x] & kPixel32ColorBits) == 0;
            if (!transparent) {
                EXPECT_TRUE(x >= row.drawLeft && x < row.drawRight) << x << "," << y;
            }
        }
    }
}

// Inside, across every edge and corner, and wholly outside a 60 x 15 destination.
TEST_P(MaskedSpansTest, DrawsWhatMaskedBltDrawsWhereverItLands) {
    const Sprite s = MakeSprite(GetParam().pixel);
    MaskedSpans spans;
    spans.Measure(*s.picture, *s.mask);
    for (int y = -kH - 1; y <= 15 + 1; y += 2) {
        for (int x = -kW - 1; x <= 60 + 1; x += 3) {
            auto expected = Pattern(60, 15);
            auto actual = Pattern(60, 15);
            MaskedBlt(*expected, x, y, kW, kH, *s.picture, *s.mask, 0, 0);
            MaskedSpanBlt(*actual, x, y, *s.picture, *s.mask, spans);
            ASSERT_EQ(Difference(*actual, *expected), "") << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, MaskedSpansTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Spans of other bitmaps, of the same bitmaps at another size, or of nothing: the plain
// masked copy of the whole picture.
TEST(MaskedSpanBlt, WithoutFittingSpansIsMaskedBlt) {
    const Sprite s = MakeSprite(Disc);
    const Sprite other = MakeSprite(Disc);
    MaskedSpans ofOther;
    ofOther.Measure(*other.picture, *other.mask);
    MaskedSpans none;
    MaskedSpans mismatched;
    auto small = Bitmap::Create(kW - 1, kH, 32);
    mismatched.Measure(*s.picture, *small);  // sizes differ: nothing measured
    for (const MaskedSpans* spans : {&ofOther, &none, &mismatched}) {
        EXPECT_FALSE(spans->MeasuredFrom(*s.picture, *s.mask));
        auto expected = Pattern(20, 15);
        auto actual = Pattern(20, 15);
        MaskedBlt(*expected, 4, 3, kW, kH, *s.picture, *s.mask, 0, 0);
        MaskedSpanBlt(*actual, 4, 3, *s.picture, *s.mask, *spans);
        EXPECT_EQ(Difference(*actual, *expected), "");
    }
}

}  // namespace
