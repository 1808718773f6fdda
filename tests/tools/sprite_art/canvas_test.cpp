#include "tools/sprite_art/canvas.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using sprite_art::Canvas;

// Four-bit rows hold the left pixel of each pair in the high nibble; a swap would mirror every
// pair of columns in the written pictures.
TEST(CanvasToBitmap, PacksFourBitPixelsHighNibbleFirst) {
    Canvas canvas(3, 2);
    canvas.Set(0, 0, 1);
    canvas.Set(1, 0, 2);
    canvas.Set(2, 0, 3);
    canvas.Set(2, 1, 15);
    std::array<Color, 16> palette{};
    auto bitmap = canvas.ToBitmap(palette, 4);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Scanline(0)[0], 0x12);
    EXPECT_EQ(bitmap->Scanline(0)[1], 0x30);
    EXPECT_EQ(bitmap->Scanline(1)[0], 0x00);
    EXPECT_EQ(bitmap->Scanline(1)[1], 0xF0);
}

TEST(CanvasToBitmap, KeepsEightBitIndicesAndPalette) {
    Canvas canvas(2, 1);
    canvas.Set(1, 0, 200);
    std::array<Color, 256> palette{};
    palette[200] = MakeColor(1, 2, 3);
    auto bitmap = canvas.ToBitmap(palette, 8);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Scanline(0)[0], 0);
    EXPECT_EQ(bitmap->Scanline(0)[1], 200);
    EXPECT_EQ(bitmap->PixelColor(1, 0), MakeColor(1, 2, 3));
}

// The silhouette outline must reach only pixels that share an edge with the figure, so that
// corners stay background and a figure kept off the corner leaves pixel (0, 0) as the key.
TEST(CanvasOutline, MarksEdgeNeighboursOnly) {
    Canvas canvas(3, 3);
    canvas.Set(1, 1, 5);
    canvas.OutlineSilhouette(1);
    const int expected[3][3] = {{0, 1, 0}, {1, 5, 1}, {0, 1, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.At(x, y), expected[y][x]) << x << "," << y;
}

}  // namespace
