#include <gtest/gtest.h>

#include "common/random.h"
#include "common/world_window.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// Five hands of length 1 reach 5 units; with the margin the view shows +-5.2.
TarvelClock FiveUnitHands() {
    SeedRandom(1946);
    TarvelClock clock(5);
    for (int i = 0; i < 5; ++i)
        clock.SetLength(i, i % 2 == 0 ? 1.0 : -1.0);  // the sign does not matter
    clock.SetLength(5, 100.0);                        // inactive hands do not count
    clock.Reset();
    return clock;
}

TEST(ClockView, FitViewShowsTheReachOfTheChainWithAMargin) {
    const TarvelClock clock = FiveUnitHands();
    WorldWindow view(10.0, 8.0, 640, 480);
    view.SetKeepAspect(1);
    clock.FitView(view);
    EXPECT_EQ(view.center, Vector2(0, 0));
    EXPECT_DOUBLE_EQ(view.halfWidth, 5.2);
    EXPECT_DOUBLE_EQ(view.halfHeight, 5.2);
    EXPECT_DOUBLE_EQ(view.scaleX, 240 / 5.2);
    EXPECT_DOUBLE_EQ(view.scaleY, 240 / 5.2);
    EXPECT_EQ(view.offsetX, 320.0);
    EXPECT_EQ(view.offsetY, 240.0);

    view.SetKeepAspect(0);
    EXPECT_DOUBLE_EQ(view.scaleX, 320 / 5.2);
    EXPECT_DOUBLE_EQ(view.scaleY, 240 / 5.2);
}

TEST(ClockView, FitViewOfZeroLengthsKeepsTheMargin) {
    TarvelClock clock = FiveUnitHands();
    for (int i = 0; i < 5; ++i)
        clock.SetLength(i, 0.0);
    WorldWindow view(10.0, 8.0, 640, 480);
    clock.FitView(view);
    EXPECT_EQ(view.halfWidth, 0.2);
    EXPECT_EQ(view.halfHeight, 0.2);
}

TEST(ClockView, ProjectKeepsTheWindowPositionOfPointsOutOfRange) {
    TarvelClock clock = FiveUnitHands();
    for (int n = 0; n < 3; ++n)
        clock.Step();
    WorldWindow wide(10.0, 8.0, 640, 480);
    clock.FitView(wide);
    clock.Project(wide);
    EXPECT_EQ(clock.origin.windowX, 320);
    EXPECT_EQ(clock.origin.windowY, 240);
    int px = 0, py = 0;
    ASSERT_TRUE(wide.WorldToPixel(clock.tips[4].x, clock.tips[4].y, px, py));
    EXPECT_EQ(clock.tips[4].windowX, px);
    EXPECT_EQ(clock.tips[4].windowY, py);
    ASSERT_EQ(clock.markCount(), 4);
    const TarvelClock projected = clock;

    // A view 0.002 units across with the origin in its lower left corner: the origin still
    // maps, every tip and mark lies beyond 32000 pixels.
    WorldWindow narrow(10.0, 8.0, 640, 480);
    narrow.SetWorldRect(0.0, 0.0, 0.002, 0.002);
    clock.Project(narrow);
    EXPECT_EQ(clock.origin.windowX, 0);
    EXPECT_EQ(clock.origin.windowY, 480);
    EXPECT_EQ(clock.tips, projected.tips);
    EXPECT_EQ(clock.marks, projected.marks);
}

}  // namespace
