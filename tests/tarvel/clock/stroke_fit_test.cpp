#include "tarvel/clock/stroke_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Stroke = std::vector<CurveSample>;

Stroke Square(double left) {
    return {{left, 0}, {left + 1, 0}, {left + 1, 1}, {left, 1}, {left, 0}};
}

std::vector<Stroke> Squares(int count) {
    std::vector<Stroke> squares;
    for (int i = 0; i < count; ++i)
        squares.push_back(Square(3.0 * i));
    return squares;
}

TEST(StrokeLayout, StrokesKeepTheirSamplesAndJoinsAreLifted) {
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        bool laidOut;
        std::size_t ranges;
        std::size_t spans;
    };
    const Case cases[] = {
        {"three squares", {Square(0), Square(3), Square(6)}, true, 3, 3},
        {"strokes that meet end to start",
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}},
         true,
         3,
         0},
        {"an open stroke: lifted on the way back", {{{0, 0}, {1, 0}, {1, 1}}}, true, 1, 1},
        {"a stroke without length is left out",
         {Square(0), {{5, 5}, {5, 5}}, Square(3)},
         true,
         2,
         2},
        {"nothing with length", {{{1, 1}, {1, 1}}}, false, 0, 0},
        {"joins that would take most samples", Squares(300), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeLayout layout;
        ASSERT_EQ(LayOutStrokes(c.strokes, 1024, layout), c.laidOut);
        if (!c.laidOut)
            continue;
        ASSERT_EQ(layout.samples.size(), 1024u);
        ASSERT_EQ(layout.strokes.size(), c.ranges);
        EXPECT_EQ(layout.strokes.front().first, 0);
        for (const StrokeRange& r : layout.strokes) {
            for (int n = r.first; n <= r.last; ++n)
                EXPECT_TRUE(layout.inked[n]);
        }
        const std::vector<PenUpSpan> spans = JoinSpans(layout, 0.006);
        EXPECT_EQ(spans.size(), c.spans);
        EXPECT_TRUE(ArePenUpSpans(spans));
        // No span covers a sample on a stroke.
        for (const PenUpSpan& s : spans) {
            for (const StrokeRange& r : layout.strokes) {
                EXPECT_FALSE(r.last * 0.006 > s.start && r.first * 0.006 < s.end);
            }
        }
    }
}

// The strokes keep most samples; each stroke's samples lie on it; with every term of the fit
// the chain passes through them.
TEST(StrokeLayout, StrokesAreFittedTightly) {
    const std::vector<Stroke> strokes{Square(0), Square(3)};
    StrokeLayout layout;
    ASSERT_TRUE(LayOutStrokes(strokes, 1024, layout));
    int inked = 0;
    for (const bool b : layout.inked)
        inked += b;
    EXPECT_GT(inked, 800);
    for (int n = layout.strokes[1].first; n <= layout.strokes[1].last; ++n) {
        const CurveSample& p = layout.samples[n];
        EXPECT_TRUE(p.x >= 3 - 1e-12 && p.x <= 4 + 1e-12 && p.y >= -1e-12 && p.y <= 1 + 1e-12);
        EXPECT_TRUE(p.x < 3 + 1e-9 || p.x > 4 - 1e-9 || p.y < 1e-9 || p.y > 1 - 1e-9);
    }
    const double step = FitTimeStep(1024);
    for (const double e :
         StrokeErrors(layout.samples, layout.strokes, FitAllHands(layout.samples), step))
        EXPECT_LT(e, 1e-6);
    const std::vector<double> few =
        StrokeErrors(layout.samples, layout.strokes, FitHands(layout.samples, 40), step);
    ASSERT_EQ(few.size(), 2u);
    for (const double e : few) {
        EXPECT_GT(e, 1e-6);
        EXPECT_LT(e, 0.05);
    }
}

}  // namespace
