#include "tarvel/plot/stroke_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/random.h"

namespace {

// From p to the nearest point of the polyline.
double DistanceToLine(Vector2 p, const Polyline& line) {
    double nearest = std::hypot(p.x - line[0].x, p.y - line[0].y);
    for (std::size_t k = 1; k < line.size(); ++k) {
        const Vector2 a = line[k - 1];
        const Vector2 b = line[k];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        double t = squared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return nearest;
}

// The five lines of a star drawn as separate strokes, each from a corner to the one two
// further on, corner after corner: every line ends across the star from the next one's start.
std::vector<Polyline> StarLines() {
    std::vector<Vector2> corners;
    for (int i = 0; i < 5; ++i) {
        const double angle = std::numbers::pi / 2 + i * 2.0 * std::numbers::pi / 5;
        corners.emplace_back(100.0 + 80.0 * std::cos(angle), 100.0 + 80.0 * std::sin(angle));
    }
    std::vector<Polyline> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back({corners[i], corners[(i + 2) % 5]});
    return lines;
}

}  // namespace

TEST(StrokePaths, StrokesThatMeetBecomeOne) {
    struct Case {
        const char* name;
        std::vector<Polyline> strokes;
        std::vector<Polyline> joined;
    };
    const Vector2 a{0, 0}, b{1, 0}, c{2, 0}, d{3, 0}, far{10, 10};
    const Case cases[] = {
        {"end to start", {{a, b}, {b, c}}, {{a, b, c}}},
        {"end to end", {{a, b}, {c, b}}, {{a, b, c}}},
        {"start to end", {{b, c}, {a, b}}, {{a, b, c}}},
        {"start to start", {{b, c}, {b, a}}, {{a, b, c}}},
        {"apart", {{a, b}, {c, d}}, {{a, b}, {c, d}}},
        {"a chain given out of order", {{c, d}, {a, b}, {b, c}}, {{a, b, c, d}}},
        {"within the gap", {{a, b}, {{1.0005, 0}, c}}, {{a, b, c}}},
        {"beyond the gap", {{a, b}, {{1.01, 0}, c}}, {{a, b}, {{1.01, 0}, c}}},
        {"empty strokes go", {{}, {a, far}, {}}, {{a, far}}},
    };
    for (const Case& test : cases) {
        std::vector<Polyline> strokes = test.strokes;
        JoinMeetingStrokes(strokes, 0.001);
        EXPECT_EQ(strokes, test.joined) << test.name;
    }
}

TEST(StrokePaths, SimplifyingKeepsEveryPointWithinTheTolerance) {
    SeedRandom(11);
    Polyline wobble;  // a wavy line with noise of about a tenth of a millimetre
    for (int i = 0; i <= 2000; ++i) {
        const double x = i * 0.1;
        wobble.emplace_back(x, 20.0 * std::sin(x / 7.0) + 0.02 * (Random01() - 0.5));
    }
    Polyline circle;
    for (int i = 0; i <= 2000; ++i) {
        const double angle = i * 2.0 * std::numbers::pi / 2000;
        circle.emplace_back(50.0 * std::cos(angle), 50.0 * std::sin(angle));
    }
    circle.back() = circle.front();
    for (const Polyline* line : {&wobble, &circle}) {
        for (const double tolerance : {0.01, 0.05, 0.5}) {
            const Polyline simple = SimplifyStroke(*line, tolerance);
            EXPECT_LT(simple.size(), line->size() / (tolerance < 0.05 ? 2 : 10)) << tolerance;
            EXPECT_EQ(simple.front(), line->front());
            EXPECT_EQ(simple.back(), line->back());
            for (const Vector2& p : *line)
                ASSERT_LE(DistanceToLine(p, simple), tolerance) << tolerance;
        }
    }
    EXPECT_EQ(SimplifyStroke(wobble, 0.0), wobble);
}

TEST(StrokePaths, OrderingTakesTheNearestEndAndNeverLengthensTheTravel) {
    std::vector<Polyline> star = StarLines();
    const double before = PenUpTravel(star, {0, 0});
    std::vector<Polyline> ordered = star;
    const Vector2 stop = OrderStrokes(ordered, {0, 0});
    const double after = PenUpTravel(ordered, {0, 0});
    EXPECT_LT(after, before / 2);
    EXPECT_EQ(stop, ordered.back().back());
    EXPECT_EQ(PenDownLength(ordered), PenDownLength(star));
    ASSERT_EQ(ordered.size(), star.size());
    // Joined first, the star's lines are one stroke through all five corners and back.
    JoinMeetingStrokes(star, 0.001);
    ASSERT_EQ(star.size(), 1u);
    EXPECT_EQ(star[0].size(), 6u);
    EXPECT_EQ(star[0].front(), star[0].back());

    // A stroke whose far end is nearer is turned round.
    std::vector<Polyline> back{{{10, 0}, {1, 0}}};
    OrderStrokes(back, {0, 0});
    EXPECT_EQ(back[0], (Polyline{{1, 0}, {10, 0}}));
}

// Strokes whose greedy order travels further than their given one stay as given.
TEST(StrokePaths, AGreedyOrderThatTravelsFurtherIsNotTaken) {
    // Greedy from the origin: 1, then back to -2, then out to 4 (1 + 3 + 6); as given it sweeps
    // -2, 1, 4 (2 + 3 + 3).
    const std::vector<Polyline> given{{{-2, 0}}, {{1, 0}}, {{4, 0}}};
    std::vector<Polyline> strokes = given;
    OrderStrokes(strokes, {0, 0});
    EXPECT_EQ(strokes, given);
    EXPECT_EQ(PenUpTravel(strokes, {0, 0}), 8.0);
}
