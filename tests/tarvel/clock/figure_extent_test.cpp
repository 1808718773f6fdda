#include "tarvel/clock/figure_extent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/random.h"
#include "common/world_window.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// Two hands, lengths 2 and 0.5 at rates 1 and 4, about the origin: the box of the marks' path.
TarvelClock TwoHands() {
    SeedRandom(7);
    TarvelClock clock(2);
    clock.SetLength(0, 2.0);
    clock.SetRate(0, 1.0);
    clock.SetPhase(0, 0.0);
    clock.SetLength(1, 0.5);
    clock.SetRate(1, 4.0);
    clock.SetPhase(1, 0.0);
    clock.Reset();
    return clock;
}

TEST(FigureExtent, IsTheBoxOfTheWholeTrace) {
    TarvelClock clock = TwoHands();
    const WorldBox box = FigureExtent(clock);
    // The same as the marks once the trace is recorded.
    while (clock.markCount() < clock.markCapacity)
        clock.Step();
    WorldBox marks{clock.marks[0].x, clock.marks[0].y, clock.marks[0].x, clock.marks[0].y};
    for (const PlotPoint& p : clock.marks) {
        marks.minX = std::min(marks.minX, p.x);
        marks.minY = std::min(marks.minY, p.y);
        marks.maxX = std::max(marks.maxX, p.x);
        marks.maxY = std::max(marks.maxY, p.y);
    }
    EXPECT_NEAR(box.minX, marks.minX, 1e-9);
    EXPECT_NEAR(box.minY, marks.minY, 1e-9);
    EXPECT_NEAR(box.maxX, marks.maxX, 1e-9);
    EXPECT_NEAR(box.maxY, marks.maxY, 1e-9);
    EXPECT_DOUBLE_EQ(box.maxX, 2.5);
}

// Fitted to the box, the view shows all of it, as large as the window lets it be, with and
// without round circles.
// The box of what is drawn: the points of the trace drawn through (the strokes' ends too).
TEST(FigureExtent, LeavesOutWhereThePenIsLifted) {
    TarvelClock clock = TwoHands();
    // Lifted over the left half of the turn (the first hand points left from pi/2 to 3 pi/2).
    const double dt = clock.timeStep;
    ASSERT_TRUE(clock.SetPenUpSpans({{1.7, 4.6}}));
    const WorldBox box = FigureExtent(clock);
    while (clock.markCount() < clock.markCapacity)
        clock.Step();
    WorldBox drawn{1e9, 1e9, -1e9, -1e9};
    for (int k = 0; k < clock.markCount(); ++k) {
        if (!clock.PenDownAfter(k) && !clock.PenDownAfter(k == 0 ? clock.markCount() - 1 : k - 1))
            continue;
        drawn.minX = std::min(drawn.minX, clock.marks[k].x);
        drawn.minY = std::min(drawn.minY, clock.marks[k].y);
        drawn.maxX = std::max(drawn.maxX, clock.marks[k].x);
        drawn.maxY = std::max(drawn.maxY, clock.marks[k].y);
    }
    EXPECT_NEAR(box.minX, drawn.minX, 1e-9);
    EXPECT_NEAR(box.maxX, drawn.maxX, 1e-9);
    EXPECT_NEAR(box.minY, drawn.minY, 1e-9);
    EXPECT_NEAR(box.maxY, drawn.maxY, 1e-9);
    EXPECT_GT(box.minX, -1.0 - dt);
}

TEST(FigureExtent, ViewFittedToTheBoxShowsItLarge) {
    for (const int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        WorldWindow view(10.0, 8.0, 640, 480);
        view.SetKeepAspect(keep);
        const WorldBox box{1.0, -2.0, 9.0, 2.0};
        FitViewToBox(view, box);
        const WorldBox shown = VisibleBox(view);
        EXPECT_TRUE(Contains(shown, box));
        EXPECT_GT((box.maxX - box.minX) / (shown.maxX - shown.minX), 0.85);
        EXPECT_FALSE(Contains(box, shown));
    }
    // A point: a small square around it.
    WorldWindow view(10.0, 8.0, 640, 480);
    view.SetKeepAspect(1);
    FitViewToBox(view, WorldBox{3.0, 3.0, 3.0, 3.0});
    EXPECT_TRUE(Contains(VisibleBox(view), WorldBox{2.81, 2.81, 3.19, 3.19}));
}

}  // namespace
