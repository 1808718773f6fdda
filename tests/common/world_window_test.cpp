/*
 * Checks the mapping between a world rectangle, with y up, and a pixel area, with y down. The
 * scale on an axis is half the pixel size over half the world size, and it is worked out again
 * when the rectangle, the pixel size or the aspect setting changes; both directions of the mapping
 * use it together with the centre. Values are compared exactly where the arithmetic allows it and
 * within rounding elsewhere.
 */
#include "common/world_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The document's mapping: the 8 x 6 world filling 600 x 480 pixels.
WorldWindow DocumentWindow() {
    WorldWindow w(10.0, 8.0);
    w.SetWorldRect(-4, -3, 4, 3);
    return w;
}

TEST(WorldWindow, ConstructionUses600By480AndTheHalfSizes) {
    // The arguments are half sizes: 600 / 2 / 10 and 480 / 2 / 8 both give a scale of 30.
    WorldWindow w(10.0, 8.0);
    EXPECT_EQ(w.pixelWidth, 600);
    EXPECT_EQ(w.pixelHeight, 480);
    EXPECT_EQ(w.scaleX, 30.0);
    EXPECT_EQ(w.scaleY, 30.0);
    EXPECT_EQ(w.center, Vector2(0, 0));
}

TEST(WorldWindow, DocumentMappingExamples) {
    const WorldWindow w = DocumentWindow();
    struct Case {
        double x, y;
        int px, py;
    };
    // With scales 75 and 80 the corner (4, 3) lands at 300 + 4 x 75 = 600 and 240 - 3 x 80 = 0.
    const Case cases[] = {{0, 0, 300, 240}, {4, 3, 600, 0}, {-4, -3, 0, 480}};
    for (const Case& c : cases) {
        int px = -1, py = -1;
        ASSERT_TRUE(w.WorldToPixel(c.x, c.y, px, py));
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
    EXPECT_EQ(w.PixelToWorld(300, 240), Vector2(0, 0));
    EXPECT_EQ(w.scaleX, 75.0);
    EXPECT_EQ(w.scaleY, 80.0);
}

TEST(WorldWindow, WorldToPixelTruncatesTowardZero) {
    const WorldWindow w = DocumentWindow();
    int px = 0, py = 0;
    ASSERT_TRUE(w.WorldToPixel(-4.01, 3.01, px, py));  // -0.75 px and -0.8 px
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
}

TEST(WorldWindow, WorldToPixelRefusesPointsBeyond32000Pixels) {
    WorldWindow w(10.0, 8.0, 2, 2);  // one pixel per world unit, origin at (1, 1)
    w.SetWorldRect(-1, -1, 1, 1);
    int px = 7, py = 7;
    EXPECT_TRUE(w.WorldToPixel(31999, 0, px, py));  // exactly 32000
    EXPECT_EQ(px, 32000);
    // The successful call wrote px, so both are set again to show that refused calls leave them
    // alone.
    px = py = 7;
    // The limit is tested before truncation, which would bring 32000.5 back to an allowed 32000.
    EXPECT_FALSE(w.WorldToPixel(31999.5, 0, px, py));  // 32000.5
    EXPECT_FALSE(w.WorldToPixel(0, -31999.5, px, py));
    EXPECT_FALSE(w.WorldToPixel(-32001.5, 0, px, py));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(w.WorldToPixel(nan, 0, px, py));
    EXPECT_FALSE(w.WorldToPixel(0, std::numeric_limits<double>::infinity(), px, py));
    EXPECT_EQ(px, 7);
    EXPECT_EQ(py, 7);
}

TEST(WorldWindow, OddWidthKeepsTheTruncatedCentre) {
    WorldWindow w = DocumentWindow();
    w.SetPixelSize(601, 480);
    // 601 / 2 is cut to 300, so the scale stays 75 and x = 4 still lands on 600, now the last
    // pixel column.
    EXPECT_EQ(w.pixelCenterX, 300);
    int px = 0, py = 0;
    ASSERT_TRUE(w.WorldToPixel(4, 0, px, py));
    EXPECT_EQ(px, 600);
}

TEST(WorldWindow, SetWorldRectOn640By480) {
    WorldWindow w = DocumentWindow();
    w.SetPixelSize(640, 480);
    EXPECT_EQ(w.scaleX, 80.0);
    EXPECT_EQ(w.scaleY, 80.0);
}

TEST(WorldWindow, KeepAspectTakesTheSmallerScaleOnEveryRecomputation) {
    WorldWindow w(10.0, 8.0, 640, 480);
    w.SetWorldRect(-5.2, -5.2, 5.2, 5.2);
    EXPECT_DOUBLE_EQ(w.scaleX, 320 / 5.2);
    EXPECT_DOUBLE_EQ(w.scaleY, 240 / 5.2);
    w.SetKeepAspect(1);
    // 320 / 5.2 is about 61.5 and 240 / 5.2 about 46.2; the smaller one fits the whole rectangle
    // in on both axes.
    EXPECT_DOUBLE_EQ(w.scaleX, 240 / 5.2);
    EXPECT_DOUBLE_EQ(w.scaleY, 240 / 5.2);
    EXPECT_DOUBLE_EQ(w.offsetX, 320.0);
    EXPECT_DOUBLE_EQ(w.offsetY, 240.0);
    w.SetPixelSize(200, 800);  // the narrower side decides again
    EXPECT_DOUBLE_EQ(w.scaleX, 100 / 5.2);
    EXPECT_DOUBLE_EQ(w.scaleY, 100 / 5.2);
    w.SetKeepAspect(0);
    // The height gets its own scale back, so the half sizes were kept unaltered while the aspect
    // was held.
    EXPECT_DOUBLE_EQ(w.scaleY, 400 / 5.2);
}

TEST(WorldWindow, LeftThenRightClickRestoresTheHalfSizes) {
    WorldWindow w(10.0, 8.0, 640, 480);
    w.SetKeepAspect(1);
    w.SetWorldRect(-5.2, -5.2, 5.2, 5.2);
    const double hw = w.halfWidth, hh = w.halfHeight;
    Vector2 clicked = w.PixelToWorld(100, 50);
    w.ZoomAtPixel(100, 50, 0.6666666666666666);
    EXPECT_EQ(w.center, clicked);
    EXPECT_DOUBLE_EQ(w.halfWidth, hw * 0.6666666666666666);
    // The factors multiply to about 1, so the half sizes return within rounding. The centre does
    // not: a zoom moves it to the world point under the pixel, and after the first zoom that is
    // another point.
    w.ZoomAtPixel(100, 50, 1.5);
    EXPECT_DOUBLE_EQ(w.halfWidth, hw);
    EXPECT_DOUBLE_EQ(w.halfHeight, hh);
}

TEST(WorldWindow, ZoomAtTheCentreKeepsTheCentre) {
    WorldWindow w(10.0, 8.0, 640, 480);
    w.SetKeepAspect(1);
    w.SetWorldRect(-5.2, -5.2, 5.2, 5.2);
    w.ZoomAtPixel(320, 240, 0.6666666666666666);
    EXPECT_EQ(w.center, Vector2(0, 0));
    EXPECT_DOUBLE_EQ(w.halfWidth, 5.2 * 0.6666666666666666);
}

// Pixels anywhere in the int range, such as a zoom point typed far off the canvas, map without
// overflow, as the exact difference from the centre.
TEST(WorldWindow, PixelsFarOffTheCanvasMapExactly) {
    // The subtraction must be done in double: 180 - INT_MIN does not fit an int, while a double
    // holds every 32-bit int exactly.
    for (const int p : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        WorldWindow w(10.0, 8.0, 480, 360);
        const Vector2 world = w.PixelToWorld(p, p);
        EXPECT_EQ(world.x, (static_cast<double>(p) - 240.0) / w.scaleX + w.center.x);
        EXPECT_EQ(world.y, (180.0 - static_cast<double>(p)) / w.scaleY + w.center.y);
        w.ZoomAtPixel(p, p, 2.0);
        EXPECT_EQ(w.center, world);
    }
}

}  // namespace
