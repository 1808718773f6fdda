#include <gtest/gtest.h>

#include <vector>

#include "common/memory_bitmap.h"
#include "common/world_window.h"
#include "critter_test_support.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/critter.h"
#include "kivra/world/critter_list.h"
#include "platform/sys/warning_capture.h"

namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);

// A white-keyed shared picture of w x h pixels: a white frame of `frame` pixels around a
// rectangle of one colour.
std::unique_ptr<TransparentBitmap> Image(int w, int h, Color inside, int frame = 0) {
    MemoryBitmap plain;
    plain.Resize(w, h);
    plain.Clear();  // white
    plain.FillRect({frame, frame, w - frame, h - frame}, inside);
    auto image = std::make_unique<TransparentBitmap>();
    image->cornerKey = false;
    image->Grab(plain, {0, 0, w, h});
    return image;
}

// A canvas of 200 x 100 pixels in one colour, on which the world origin is pixel (100, 50).
struct Canvas {
    Canvas() : window(4.0, 3.0, 200, 100) {
        window.SetWorldRect(-4, -3, 4, 3);
        picture.Resize(200, 100);
        picture.SetColor(kBlue);
        picture.Clear();
    }
    MemoryBitmap picture;
    WorldWindow window;
};

TEST(CritterSprite, TheSpriteIsTheImageScaledAndTruncatedToAtLeastTwoPixels) {
    const auto image = Image(40, 30, kRed);
    Critter c;
    c.SetImage(image.get());
    ASSERT_NE(c.sprite, nullptr);
    EXPECT_EQ(c.sprite->Width(), 40);
    EXPECT_EQ(c.sprite->Height(), 30);

    c.SetSpriteScale(0.04, 2.0);  // 1.6 truncates to 1, which becomes 2
    EXPECT_EQ(c.sprite->Width(), 2);
    EXPECT_EQ(c.sprite->Height(), 60);
    ASSERT_NE(c.sprite->mask, nullptr);
    EXPECT_EQ(c.sprite->mask->Width(), 2);
    EXPECT_EQ(c.sprite->mask->Height(), 60);
    EXPECT_EQ(c.sprite->GetPixel(1, 59), kRed);
    EXPECT_EQ(c.sprite->mask->GetPixel(1, 59), kBlack);

    c.SetSpriteScale(-1.0, 0.0);
    EXPECT_EQ(c.sprite->Width(), 2);
    EXPECT_EQ(c.sprite->Height(), 2);
}

// A world of many critters holds one sprite per picture and size, not one each.
TEST(CritterSprite, CrittersOfOnePictureAndSizeShareTheirSprite) {
    const auto image = Image(40, 30, kRed, 5);
    const auto other = Image(40, 30, kGreen, 5);
    Critter a;
    Critter b;
    Critter c;
    a.SetImage(image.get());
    b.SetImage(image.get());
    c.SetImage(other.get());
    EXPECT_EQ(a.sprite, b.sprite);
    EXPECT_NE(a.sprite, c.sprite);
    b.SetSpriteScale(0.5, 0.5);
    EXPECT_NE(a.sprite, b.sprite);
    EXPECT_EQ(b.sprite->Width(), 20);
    EXPECT_EQ(a.sprite->Width(), 40);
    a.SetSpriteScale(0.51, 0.51);  // truncated to the same 20 x 15
    EXPECT_EQ(a.sprite, b.sprite);
}

// Every rebuild of the sprite measures its spans again, so the drawing never goes by the
// spans of an older picture.
TEST(CritterSprite, EveryRebuildMeasuresTheSpritesSpans) {
    const auto image = Image(40, 30, kRed, 5);
    Critter c;
    EXPECT_FALSE(c.sprite->SpansMeasured());
    c.SetImage(image.get());
    ASSERT_TRUE(c.sprite->SpansMeasured());
    EXPECT_EQ(c.sprite->Spans().Bounds(), (PixelRect{5, 5, 35, 25}));
    c.SetSpriteScale(0.5, 2.0);
    ASSERT_TRUE(c.sprite->SpansMeasured());
    EXPECT_EQ(c.sprite->Spans().Height(), 60);
    EXPECT_EQ(c.sprite->Spans().Bounds(), (PixelRect{2, 10, 17, 50}));
}

TEST(CritterSprite, IsDrawnCentredOnTheScreenPositionWithHalvesTruncated) {
    const auto image = Image(31, 20, kRed);
    Critter c;
    c.SetImage(image.get());
    Canvas canvas;
    c.Draw(canvas.picture, canvas.window);
    ASSERT_EQ(c.screenX, 100);
    ASSERT_EQ(c.screenY, 50);
    // Top-left (100 - 15, 50 - 10) = (85, 40); the last pixel drawn is (115, 59).
    for (int y = 38; y < 62; ++y)
        for (int x = 83; x < 118; ++x) {
            const bool inside = x >= 85 && x <= 115 && y >= 40 && y <= 59;
            ASSERT_EQ(canvas.picture.GetPixel(x, y), inside ? kRed : kBlue) << x << "," << y;
        }
}

TEST(CritterSprite, DrawAllShowsTheCanvasThroughTheTransparentPixels) {
    WarningCapture warnings;
    World world = TestWorld(0.1, 0);
    const auto green = Image(6, 6, kGreen, 2);  // a 2 x 2 green centre in a white frame
    const auto red = Image(4, 4, kRed, 1);
    CritterList list;
    Critter* a = AddNew<Critter>(list);
    Critter* b = AddNew<Critter>(list);
    Critter* hidden = AddNew<Critter>(list);
    list.SetWorld(world);
    a->SetImage(green.get());
    b->SetImage(red.get());
    hidden->SetImage(red.get());
    // a at pixel (100, 50) covers 97..102 x 47..52, its green 99..100 x 49..50; b at (102, 50)
    // covers 100..103 x 48..51, its red 101..102 x 49..50, and its frame lets a show at x 100.
    a->position = {0, 0};
    b->position = {0.08, 0};
    hidden->position = {-2, 0};
    hidden->active = 0;

    Canvas canvas;
    list.DrawAll(canvas.picture, canvas.window);
    const Color expected[6][8] = {
        // x = 97 .. 104, rows y = 47 .. 52
        {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue},
        {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue},
        {kBlue, kBlue, kGreen, kGreen, kRed, kRed, kBlue, kBlue},
        {kBlue, kBlue, kGreen, kGreen, kRed, kRed, kBlue, kBlue},
        {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue},
        {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue},
    };
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(canvas.picture.GetPixel(97 + col, 47 + row), expected[row][col])
                << 97 + col << "," << 47 + row;
    // The inactive critter is not drawn.
    for (int x = 40; x < 60; ++x)
        EXPECT_EQ(canvas.picture.GetPixel(x, 50), kBlue) << x;
    EXPECT_TRUE(warnings.entries.empty());
}

TEST(CritterSprite, ACritterWithoutAnImageDrawsNothing) {
    Critter c;
    Canvas canvas;
    c.Draw(canvas.picture, canvas.window);
    EXPECT_EQ(canvas.picture.GetPixel(100, 50), kBlue);
}

}  // namespace
