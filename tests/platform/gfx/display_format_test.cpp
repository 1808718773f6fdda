// The 32-bit format's words themselves: what a shell hands to the window system, a printer or
// the clipboard without converting it. Colours go in and come out as the programs define them;
// in memory every pixel is 0xffRRGGBB.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixel_grid.h"
#include "platform/gfx/blit.h"
#include "platform/gfx/dc.h"

namespace {

constexpr Color kSample = MakeColor(0x12, 0x34, 0x56);  // red 0x12, green 0x34, blue 0x56
constexpr Pixel32 kSampleWord = 0xFF123456;

// Whether every pixel of a 32-bit bitmap carries the opaque top byte.
bool AllOpaque(const Bitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.Row32(y)[x] & 0xFF000000u) != 0xFF000000u)
                return false;
    return true;
}

TEST(DisplayFormat, ConversionsPutBlueInTheLowByteAndRoundTrip) {
    EXPECT_EQ(ToPixel32(kSample), kSampleWord);
    EXPECT_EQ(MakePixel32(0x12, 0x34, 0x56), kSampleWord);
    EXPECT_EQ(ColorOfPixel32(kSampleWord), kSample);
    EXPECT_EQ(ColorOfPixel32(kSampleWord & 0xFFFFFF), kSample);  // the top byte is not colour
    EXPECT_EQ(ToPixel32(kBlack), 0xFF000000u);
    EXPECT_EQ(ToPixel32(kWhite), 0xFFFFFFFFu);
}

TEST(DisplayFormat, ANewBitmapIsOpaqueBlack) {
    auto b = Bitmap::Create(5, 3, 32);
    ASSERT_TRUE(b);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b->Row32(y)[x], 0xFF000000u) << x << "," << y;
    EXPECT_EQ(b->PixelColor(4, 2), kBlack);
}

// Every way a colour enters the layer stores the same word, and reading it back gives the colour.
TEST(DisplayFormat, EveryWayAColourEntersStoresTheDisplayWord) {
    struct Entry {
        const char* name;
        std::function<void(Dc&)> draw;  // covers pixel (2, 2) with kSample
    };
    const std::vector<Entry> entries = {
        {"SetPixel", [](Dc& dc) { dc.SetPixel(2, 2, kSample); }},
        {"pen",
         [](Dc& dc) {
             dc.SelectPen(SolidPen(1, kSample));
             dc.MoveTo(0, 2);
             dc.LineTo(5, 2);
         }},
        {"wide pen",
         [](Dc& dc) {
             dc.SelectPen(SolidPen(3, kSample));
             dc.MoveTo(2, 0);
             dc.LineTo(2, 5);
         }},
        {"brush",
         [](Dc& dc) {
             dc.SelectPen(kNullPen);
             dc.SelectBrush(SolidBrush(kSample));
             dc.Ellipse(0, 0, 5, 5);
         }},
        {"pie",
         [](Dc& dc) {
             dc.SelectPen(kNullPen);
             dc.SelectBrush(SolidBrush(kSample));
             dc.Pie(0, 0, 5, 5, 4, 2, 4, 2);
         }},
        {"PatBlt part rows",
         [](Dc& dc) {
             dc.SelectBrush(SolidBrush(kSample));
             dc.PatBlt(1, 1, 3, 3);
         }},
        {"PatBlt whole rows",
         [](Dc& dc) {
             dc.SelectBrush(SolidBrush(kSample));
             dc.PatBlt(0, 0, 5, 5);
         }},
        {"FillRect",
         [](Dc& dc) {
             dc.FillRect({2, 2, 3, 3}, kSample);
         }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        auto b = Bitmap::Create(5, 5, 32);
        Dc dc(b.get());
        e.draw(dc);
        EXPECT_EQ(b->Row32(2)[2], kSampleWord);
        EXPECT_EQ(dc.GetPixel(2, 2), kSample);
        EXPECT_TRUE(AllOpaque(*b));
    }
}

// Xor combines the colours and leaves the top byte opaque, so the picture stays showable, and a
// second pass restores it word for word.
TEST(DisplayFormat, XorKeepsEveryPixelOpaque) {
    const std::vector<std::pair<const char*, std::function<void(Dc&)>>> figures = {
        {"line",
         [](Dc& dc) {
             dc.MoveTo(0, 1);
             dc.LineTo(40, 1);
         }},
        {"wide line",
         [](Dc& dc) {
             dc.SelectPen(SolidPen(3, dc.CurrentPen().color));
             dc.MoveTo(0, 3);
             dc.LineTo(40, 5);
         }},
        {"ellipse", [](Dc& dc) { dc.Ellipse(0, 0, 40, 7); }},
        {"pie", [](Dc& dc) { dc.Pie(0, 0, 40, 7, 40, 3, 0, 0); }},
        {"PatBlt part rows", [](Dc& dc) { dc.PatBlt(3, 1, 30, 4, Dc::PatternOp::Xor); }},
        {"PatBlt whole rows", [](Dc& dc) { dc.PatBlt(0, 2, 40, 3, Dc::PatternOp::Xor); }},
    };
    for (const auto& [name, draw] : figures) {
        SCOPED_TRACE(name);
        auto b = pixel_grid::Make({std::string(40, 'r'), std::string(40, '#'), std::string(40, '.'),
                                   std::string(40, 'c'), std::string(40, 'k'), std::string(40, 'y'),
                                   std::string(40, 'g')});
        auto before = pixel_grid::Make(
            {std::string(40, 'r'), std::string(40, '#'), std::string(40, '.'), std::string(40, 'c'),
             std::string(40, 'k'), std::string(40, 'y'), std::string(40, 'g')});
        Dc dc(b.get());
        dc.SelectPen(SolidPen(1, kWhite));
        dc.SelectBrush(SolidBrush(kSample));
        dc.SetMixMode(MixMode::Xor);
        draw(dc);
        EXPECT_TRUE(AllOpaque(*b));
        bool changed = false;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 40; ++x) {
                const Color now = b->PixelColor(x, y), was = before->PixelColor(x, y);
                changed |= now != was;
                // Only the pen's or the brush's colour is ever xor-ed in.
                EXPECT_TRUE(now == was || now == (was ^ kWhite) || now == (was ^ kSample))
                    << x << "," << y;
            }
        EXPECT_TRUE(changed);
        draw(dc);
        for (int y = 0; y < 7; ++y)
            EXPECT_TRUE(std::equal(b->Row32(y), b->Row32(y) + 40, before->Row32(y))) << "row " << y;
    }
}

// Pictures of every depth become display words when copied or scaled into 32 bits, and the
// sprites' and and or passes keep them opaque.
TEST(DisplayFormat, BlitsFromEveryDepthGiveDisplayWords) {
    const std::vector<std::string> picture = {"rgbk", "#.cm"};
    const std::vector<Pixel32> words = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF424242,
                                        0xFFFFFFFF, 0xFF000000, 0xFF00FFFF, 0xFFFF00FF};
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        // One bit holds two colours: the picture in black and white.
        auto src =
            bits == 1 ? pixel_grid::Make({"#..#", "#.##"}, 1) : pixel_grid::Make(picture, bits);
        auto copied = Bitmap::Create(4, 2, 32);
        auto scaled = Bitmap::Create(8, 4, 32);
        BitBlt(*copied, 0, 0, 4, 2, *src, 0, 0, RasterOp::Copy);
        StretchBlt(*scaled, 0, 0, 8, 4, *src, 0, 0, 4, 2, RasterOp::Copy);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const Pixel32 expected = bits == 1 ? ToPixel32(src->PixelColor(x, y))
                                                   : words[static_cast<std::size_t>(y * 4 + x)];
                EXPECT_EQ(copied->Row32(y)[x], expected) << x << "," << y;
                EXPECT_EQ(scaled->Row32(2 * y + 1)[2 * x + 1], expected) << x << "," << y;
            }
        auto target = pixel_grid::Make({"yyyy", "yyyy"});
        auto mask = pixel_grid::Make({"#..#", "#..."}, bits == 32 ? 32 : 1);
        BitBlt(*target, 0, 0, 4, 2, *mask, 0, 0, RasterOp::And);
        BitBlt(*target, 0, 0, 4, 2, *src, 0, 0, RasterOp::Or);
        EXPECT_TRUE(AllOpaque(*target));
    }
}

}  // namespace
