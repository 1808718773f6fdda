#include "tarvel/clock/trace_strokes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/world_window.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// One hand of length 1 and rate 1: a trace of eight marks round the unit circle, after `steps`
// steps (complete after 7).
TarvelClock Octagon(std::vector<PenUpSpan> spans, int steps = 7) {
    TarvelClock clock(1);
    clock.SetRate(0, 1.0);
    clock.SetLength(0, 1.0);
    clock.SetPhase(0, 0.0);
    clock.SetTimeStep(FitTimeStep(8));
    EXPECT_TRUE(clock.SetPenUpSpans(std::move(spans)));
    for (int i = 0; i < steps; ++i)
        clock.Step();
    return clock;
}

// The strokes as the marks they pass through, by index.
std::vector<std::vector<int>> MarkIndices(const TarvelClock& clock,
                                          const std::vector<TraceStroke>& strokes) {
    std::vector<std::vector<int>> result;
    for (const TraceStroke& stroke : strokes) {
        std::vector<int>& indices = result.emplace_back();
        for (const Vector2& p : stroke.points) {
            for (int k = 0; k < clock.markCount(); ++k) {
                if (clock.marks[k].x == p.x && clock.marks[k].y == p.y)
                    indices.push_back(k);
            }
        }
    }
    return result;
}

// Span ends in steps of the clock's time step.
std::vector<PenUpSpan> Steps(std::vector<PenUpSpan> spans) {
    const double t = FitTimeStep(8);
    for (PenUpSpan& s : spans)
        s = {s.start * t, s.end * t};
    return spans;
}

TEST(TraceStrokes, SplitWhereThePenIsLifted) {
    struct Case {
        const char* name;
        std::vector<PenUpSpan> spans;  // in time steps
        int steps;
        std::vector<std::vector<int>> strokes;
        bool closed;
    };
    const Case cases[] = {
        {"never lifted", {}, 7, {{0, 1, 2, 3, 4, 5, 6, 7}}, true},
        {"one segment: the stroke goes on through the first mark",
         {{2.25, 2.75}},
         7,
         {{3, 4, 5, 6, 7, 0, 1, 2}},
         false},
        {"three segments", {{2.25, 4.75}}, 7, {{5, 6, 7, 0, 1, 2}}, false},
        {"marks on the ends join the strokes beside",
         {{2.0, 3.0}},
         7,
         {{3, 4, 5, 6, 7, 0, 1, 2}},
         false},
        {"the closing segment", {{7.25, 7.75}}, 7, {{0, 1, 2, 3, 4, 5, 6, 7}}, false},
        {"the first segment", {{0.0, 0.5}}, 7, {{1, 2, 3, 4, 5, 6, 7, 0}}, false},
        {"two strokes", {{1.25, 1.75}, {5.25, 5.75}}, 7, {{2, 3, 4, 5}, {6, 7, 0, 1}}, false},
        {"beyond the turn", {{8.5, 9.0}}, 7, {{0, 1, 2, 3, 4, 5, 6, 7}}, true},
        {"everywhere", {{0.0, 9.0}}, 7, {}, false},
        {"a trace not yet complete", {{2.25, 2.75}}, 4, {{0, 1, 2}, {3, 4}}, false},
        {"one mark", {}, 0, {{0, 0}}, false},
        {"one mark, lifted", {{0.0, 0.5}}, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TarvelClock clock = Octagon(Steps(c.spans), c.steps);
        const std::vector<TraceStroke> strokes = TraceStrokes(clock);
        EXPECT_EQ(MarkIndices(clock, strokes), c.strokes);
        for (const TraceStroke& stroke : strokes)
            EXPECT_EQ(stroke.closed, c.closed);
    }
}

TEST(TraceStrokes, ThroughTheChainsPathBetweenTheMarks) {
    const TarvelClock whole = Octagon({});
    const std::vector<TraceStroke> closed = TraceStrokes(whole, 4);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].points.size(), 8u * 4u);  // the closing segment's points too
    for (const Vector2& p : closed[0].points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9);

    const TarvelClock lifted = Octagon(Steps({{1.25, 1.75}, {5.25, 5.75}}));
    for (const TraceStroke& stroke : TraceStrokes(lifted, 4))
        EXPECT_EQ(stroke.points.size(), 3u * 4u + 1u);
}

TEST(PenUpSpans, TheClockTakesOrderedSpansWithinBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<PenUpSpan> spans;
        bool taken;
    };
    const Case cases[] = {
        {{}, true},
        {{{0.0, 1.0}, {1.0, 2.0}, {3.0, kMaxPenUpTime}}, true},
        {{{1.0, 1.0}}, false},
        {{{2.0, 1.0}}, false},
        {{{-0.5, 1.0}}, false},
        {{{0.0, 2.0}, {1.5, 3.0}}, false},
        {{{2.0, 3.0}, {0.0, 1.0}}, false},
        {{{nan, 1.0}}, false},
        {{{0.0, nan}}, false},
        {{{0.0, inf}}, false},
        {{{0.0, kMaxPenUpTime * 2}}, false},
        {std::vector<PenUpSpan>(kMaxPenUpSpans + 1, PenUpSpan{0.0, 1.0}), false},
    };
    for (const Case& c : cases) {
        const std::vector<PenUpSpan> before{{0.5, 0.75}};
        TarvelClock clock = Octagon(before);
        EXPECT_EQ(clock.SetPenUpSpans(c.spans), c.taken);
        EXPECT_EQ(clock.penUpSpans, c.taken ? c.spans : before);
    }
}

TEST(PenUpSpans, ANewFigureLiftsThePenNowhere) {
    TarvelClock clock = Octagon({{0.5, 0.75}});
    clock.Randomize(RANDOM_COLORS);
    EXPECT_EQ(clock.penUpSpans.size(), 1u);
    clock.Permute();
    EXPECT_EQ(clock.penUpSpans.size(), 1u);
    clock.Randomize(RANDOM_RATES);
    EXPECT_TRUE(clock.penUpSpans.empty());
    clock.SetPenUpSpans({{0.5, 0.75}});
    clock.ApplyPreset(2);
    EXPECT_TRUE(clock.penUpSpans.empty());
}

// The picture leaves the lifted segments out and draws the others as before.
TEST(PenUpSpans, ThePictureDrawsNothingWhereThePenIsLifted) {
    const int size = 64;
    WorldWindow view(10.0, 8.0, size, size);
    view.SetKeepAspect(1);
    view.SetWorldRect(-1.25, -1.25, 1.25, 1.25);
    const auto draw = [&](TarvelClock clock) {
        std::unique_ptr<Bitmap> bitmap = Bitmap::Create(size, size, 32);
        Dc dc(bitmap.get());
        dc.FillRect({0, 0, size, size}, kBlack);
        clock.SetDisplayStyle(-1);  // the trace alone
        clock.Project(view);
        clock.Draw(dc, view);
        return bitmap;
    };
    // Midpoints of the segments from mark 2 to 3 (lifted) and from 5 to 6 (drawn).
    const auto pixelBetween = [&](const Bitmap& b, int k) {
        const double a = 2.0 * M_PI * k / 8.0;
        const double c = 2.0 * M_PI * (k + 1) / 8.0;
        int x = 0;
        int y = 0;
        view.WorldToPixel((std::cos(a) + std::cos(c)) / 2, (std::sin(a) + std::sin(c)) / 2, x, y);
        return b.PixelColor(x, y);
    };
    const auto whole = draw(Octagon({}));
    const auto lifted = draw(Octagon(Steps({{2.25, 2.75}})));
    EXPECT_EQ(pixelBetween(*whole, 2), kWhite);
    EXPECT_EQ(pixelBetween(*lifted, 2), kBlack);
    EXPECT_EQ(pixelBetween(*lifted, 5), kWhite);
}

}  // namespace
