/*
 * Pins down what a TarvelSession does when it is made and on a Tick by replaying the same work
 * with its parts. One test reseeds the shared generator and rebuilds clock, view and canvas by
 * hand; another copies a session's clock and view and runs the frame steps beside it. The Same
 * helpers compare exactly, without a tolerance, since both sides should do identical arithmetic.
 * The canvas takes its size from the screen metrics in force, so these must be set before a
 * session is made.
 */
#include "tarvel/session/tarvel_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/random.h"
#include "platform/sys/clock.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/display_style.h"

namespace {

ScreenMetrics ScreenOf(int width, int height) {
    ScreenMetrics m;
    m.screenWidth = width;
    m.screenHeight = height;
    return m;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y) {
        // Goes row by row over the visible width only, so the bitmaps need not lie in one
        // contiguous block.
        if (std::memcmp(a.Row32(y), b.Row32(y), sizeof(Color) * a.Width()) != 0)
            return false;
    }
    return true;
}

bool SameView(const WorldWindow& a, const WorldWindow& b) {
    return a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
           a.center.x == b.center.x && a.center.y == b.center.y && a.halfWidth == b.halfWidth &&
           a.halfHeight == b.halfHeight && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.keepAspect == b.keepAspect;
}

bool SameMarks(const TarvelClock& a, const TarvelClock& b) {
    if (a.markCount() != b.markCount())
        return false;
    for (int i = 0; i < a.markCount(); ++i) {
        const PlotPoint& p = a.marks[i];
        const PlotPoint& q = b.marks[i];
        if (p.x != q.x || p.y != q.y || p.windowX != q.windowX || p.windowY != q.windowY)
            return false;
    }
    return true;
}

class TarvelSessionTest : public testing::Test {
  protected:
    WarningCapture warnings;
    ScopedScreenMetrics screen{ScreenOf(96, 64)};
};

// The window's creation, step by step: the same generator draws, the same fitted view at the
// given pixel size, a black screen-sized canvas and the dialogs' starting state.
TEST_F(TarvelSessionTest, IsMadeAsTheWindowMakesItsClock) {
    const TarvelSession session(77, 90, 60);

    // Puts the generator back to where the session started, so that the clock below draws the same
    // hands.
    SeedRandom(77);
    const TarvelClock clock(5);
    const RandomState afterClock = GetRandomState();
    // The order matters for an exact match: fit at 640 by 480 first, then keep the aspect, then
    // take the real pixel size.
    WorldWindow view(10.0, 8.0, 640, 480);
    clock.FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(90, 60);

    EXPECT_EQ(session.clock.handCount, 5);
    EXPECT_TRUE(session.clock.hands == clock.hands);
    EXPECT_TRUE(SameView(session.view, view));
    ASSERT_NE(session.canvas.Picture(), nullptr);
    // The canvas follows the 96 by 64 screen, not the 90 by 60 given to the session.
    EXPECT_EQ(session.canvas.width, 96);
    EXPECT_EQ(session.canvas.height, 64);
    const ScreenCanvas black(kBlack);
    EXPECT_TRUE(SamePixels(*session.canvas.Picture(), *black.Picture()));
    EXPECT_EQ(session.editingField, 0);
    EXPECT_EQ(session.randomizeFlags, RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_LENGTHS);
    EXPECT_TRUE(warnings.entries.empty());

    // Nothing after the clock draws from the generator.
    const TarvelSession again(77, 90, 60);
    EXPECT_EQ(GetRandomState().state, afterClock.state);
    EXPECT_EQ(GetRandomState().counter, afterClock.counter);
}

TEST_F(TarvelSessionTest, WithoutASeedTakesTheCalendarTime) {
    ManualClock time;
    time.calendarSeconds = 860284800;
    const TarvelSession session(std::nullopt, 90, 60);
    SeedRandom(860284800);
    EXPECT_TRUE(session.clock.hands == TarvelClock(5).hands);
}

// A tick is the run loop's frame and nothing more: the same clock and view driven by hand on a
// canvas of our own give the same pixels, the same trace and the same window positions.
TEST_F(TarvelSessionTest, TickIsProjectClearDrawStep) {
    struct Case {
        const char* name;
        int style;
        int erase;
    };
    const Case cases[] = {
        {"disks, erasing", DISPLAY_DISKS, 1},
        {"pies, keeping old images", DISPLAY_PIES, 0},
        {"hands, erasing", DISPLAY_HANDS, 1},
    };
    for (const Case& c : cases) {
        TarvelSession session(3, 96, 64);
        session.clock.SetDisplayStyle(c.style);
        session.clock.eraseOldImages = c.erase;
        session.view.ZoomAtPixel(40, 30, 0.7);

        // Copied before the first tick, so both clocks start from the same state and then advance
        // independently.
        TarvelClock clock = session.clock;
        const WorldWindow view = session.view;
        ScreenCanvas canvas(kBlack);
        for (int n = 0; n < 40; ++n) {
            session.Tick();
            clock.Project(view);
            // Without erasing, the images of all 40 frames pile up, and the final pixel comparison
            // covers each of them; with erasing it sees only the last.
            if (clock.eraseOldImages)
                canvas.Clear();
            clock.Draw(canvas.DC(), view);
            // Stepping comes last, so a frame shows the state before its step.
            clock.Step();
        }
        EXPECT_EQ(session.clock.time, clock.time) << c.name;
        EXPECT_TRUE(SameMarks(session.clock, clock)) << c.name;
        EXPECT_TRUE(SameView(session.view, view)) << c.name;
        EXPECT_TRUE(SamePixels(*session.canvas.Picture(), *canvas.Picture())) << c.name;
    }
}

TEST_F(TarvelSessionTest, OneTickStepsOnceAndDraws) {
    TarvelSession session(3, 96, 64);
    session.clock.Reset();
    const ScreenCanvas black(kBlack);
    session.Tick();
    // Exact equality holds because Reset puts the time back to zero and a single step is added to
    // it.
    EXPECT_EQ(session.clock.time, session.clock.timeStep);
    EXPECT_EQ(session.clock.markCount(), 2);
    EXPECT_FALSE(SamePixels(*session.canvas.Picture(), *black.Picture()));
}

// A canvas that cannot be had has shown the fatal box; the session stays whole and ticks
// without drawing.
TEST_F(TarvelSessionTest, WithoutACanvasTicksDrawNothing) {
    // Overrides the fixture's screen until the test ends. 32768 by 16384 is 2^29 pixels, which at
    // four bytes each makes 2^31 bytes.
    const ScopedScreenMetrics huge(ScreenOf(1 << 15, 1 << 14));
    TarvelSession session(3, 96, 64);
    EXPECT_EQ(warnings.entries, (std::vector<WarningCapture::Entry>{
                                    {"Memory Problems!", "Failure in Bitmap Allocation!", true}}));
    EXPECT_EQ(session.canvas.Picture(), nullptr);
    EXPECT_EQ(session.clock.handCount, 5);
    session.Tick();
    // The same count as after one tick with a canvas: the clock advances even though there is
    // nothing to draw on.
    EXPECT_EQ(session.clock.markCount(), 2);
}

}  // namespace
