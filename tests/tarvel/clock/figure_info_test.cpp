#include "tarvel/clock/figure_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <numbers>

#include "common/random.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/presets.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

struct HandValues {
    double rate;
    double length;
};

TarvelClock ClockOf(const std::vector<HandValues>& hands, double timeStep = 0.06) {
    SeedRandom(7);
    TarvelClock clock(5);
    // The count has to match the list before the loop below, which indexes the hands by list
    // position.
    EXPECT_TRUE(clock.SetHandCount(static_cast<int>(hands.size())));
    for (std::size_t i = 0; i < hands.size(); ++i) {
        clock.SetRate(static_cast<int>(i), hands[i].rate);
        clock.SetLength(static_cast<int>(i), hands[i].length);
        // Phases of 0, 0.3, 0.6 and so on keep the hands from starting in line; the expected
        // orders must hold all the same.
        clock.SetPhase(static_cast<int>(i), 0.3 * static_cast<double>(i));
    }
    clock.SetTimeStep(timeStep);
    return clock;
}

// The seven presets at the program's five hands and default step: what each figure is. Their
// hands all start in line, so each is mirror symmetric.
TEST(FigureInfoTest, PresetsHaveTheirSymmetry) {
    struct Case {
        int preset;
        int order;
        long long traceTicks;
        double periodInPi;  // the figure's period over pi
        long long periodTicks;
    };
    const Case cases[] = {
        {0, 1, 104, 2, 104},      // "Line" at five hands: rates 1, -1, 2, -2, 3
        {1, 3, 104, 2, 104},      // "Smooth Triangle": the near-zero hands do not count
        {2, 3, 104, 2, 104},      // "Triangle"
        {3, 4, 104, 2, 104},      // "Square"
        {4, 5, 523, 10, 523},     // "Pentagon": rates 0.2 + whole numbers, so 5 turns of 2 pi
        {5, 7, 733, 14, 733},     // "Seven-Gon"
        {6, 12, 1256, 24, 1256},  // "Twelve-Gon"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kPresetNames[c.preset]);
        SeedRandom(1);
        TarvelClock clock(5);
        clock.ApplyPreset(c.preset);
        const FigureInfo info = AnalyzeFigure(clock);
        EXPECT_TRUE(info.closes);
        EXPECT_EQ(info.symmetryOrder, c.order);
        EXPECT_TRUE(info.mirror);
        EXPECT_EQ(info.traceTicks, c.traceTicks);
        EXPECT_EQ(info.traceTicks, clock.markCapacity);
        EXPECT_DOUBLE_EQ(info.traceTime, kClockTwoPi / clock.TraceTurnRate());
        EXPECT_NEAR(info.period, c.periodInPi * std::numbers::pi, 1e-12);
        EXPECT_EQ(info.periodTicks, c.periodTicks);
    }
}

// A parameter file keeps six digits of each rate: the figure read back is the same figure.
TEST(FigureInfoTest, PresetsKeepTheirFigureThroughTheFile) {
    for (int preset = 0; preset < kPresetCount; ++preset) {
        for (const int count : {5, 20}) {
            SCOPED_TRACE(std::string(kPresetNames[preset]) + " " + std::to_string(count));
            SeedRandom(1);
            TarvelClock clock(count);
            clock.ApplyPreset(preset);
            SeedRandom(2);
            TarvelClock read(3);
            ASSERT_FALSE(ApplyClockFileText(read, ClockFileText(clock)).refusedTrace);
            if (preset >= 5) {  // sevenths and twelfths are rounded
                ASSERT_NE(read.hands[1].rate, clock.hands[1].rate);
            }
            const FigureInfo before = AnalyzeFigure(clock);
            const FigureInfo after = AnalyzeFigure(read);
            EXPECT_EQ(after.closes, before.closes);
            EXPECT_EQ(after.symmetryOrder, before.symmetryOrder);
            EXPECT_EQ(after.mirror, before.mirror);
            EXPECT_DOUBLE_EQ(after.period, before.period);
        }
    }
}

// More hands of a preset keep its symmetry; the trace follows the time step.
TEST(FigureInfoTest, TraceIsOneTurnOfTheSlowestHand) {
    for (const int preset : {3, 4, 6}) {
        for (const int count : {2, 9, 20}) {
            for (const double step : {0.003, 0.0137, 0.06, 1.0, 6.0}) {
                SeedRandom(1);
                TarvelClock clock(count);
                clock.ApplyPreset(preset);
                clock.SetTimeStep(step);
                const FigureInfo info = AnalyzeFigure(clock);
                EXPECT_EQ(info.traceTicks, clock.markCapacity) << preset << " " << count;
                EXPECT_EQ(info.symmetryOrder, preset == 3 ? 4 : preset == 4 ? 5 : 12);
            }
        }
    }
}

// Phases 0.3 i (0, 0.3, 0.6, ...): no moment puts three or more rates in line.
TEST(FigureInfoTest, ClocksOfKnownSymmetry) {
    struct Case {
        const char* what;
        std::vector<HandValues> hands;
        bool closes;
        int order;
        double periodInPi = 0.0;
        bool mirror = false;
    };
    const Case cases[] = {
        {"two hands, rates three apart", {{1, 2}, {4, 1}}, true, 3, 2, true},
        {"rates 1, -2, 3, 5", {{1, 2}, {-2, 1}, {3, 0.5}, {5, 0.25}}, true, 1, 2, false},
        {"square rates", {{1, 1}, {-3, 0.3}, {5, 0.2}, {-7, 0.1}}, true, 4, 2, false},
        {"a hand standing still only shifts the figure",
         {{0, 5}, {1, 1}, {-3, 0.3}, {5, 0.2}},
         true,
         4,
         2,
         false},
        {"a zero-length hand does not count", {{1, 1}, {2, 0}, {-3, 1}}, true, 4, 2, true},
        {"a visibly zero hand does not count", {{1, 1}, {2, 1e-9}, {-3, 1}}, true, 4, 2, true},
        {"a short hand still counts", {{1, 1}, {2, 1e-4}, {-3, 1}}, true, 1, 2, false},
        {"rates 2 and 4 trace one figure twice", {{2, 1}, {4, 1}}, true, 1, 1, true},
        {"rates 2 and 6", {{2, 1}, {6, 1}}, true, 2, 1, true},
        {"rates 3 and 7", {{3, 1}, {7, 0.5}}, true, 4, 2, true},
        {"halves", {{0.5, 1}, {1.5, 1}}, true, 2, 4, true},
        {"thirds", {{1.0 / 3, 2}, {-1, 1}, {5.0 / 3, 0.5}}, true, 4, 6, false},
        {"a third and a half close after 12 pi", {{1.0 / 3, 1}, {0.5, 1}}, true, 1, 12, true},
        {"an irrational rate", {{1, 1}, {std::sqrt(2.0), 1}}, false, 0},
        {"whole within six digits", {{1, 1}, {2.000001, 1}}, true, 1, 2, true},
        {"almost whole beyond six digits", {{1, 1}, {2.00002, 1}}, false, 0},
        {"a typed decimal is taken as it is", {{1, 1}, {1.001, 1}}, true, 1, 2000, true},
        {"a circle", {{3, 1}}, true, 0, 2.0 / 3, true},
        {"one rate twice is a circle", {{2, 1}, {2, 0.5}}, true, 0, 1, true},
        {"negative lengths", {{1, -1}, {-3, -0.5}}, true, 4, 2, true},
        {"rates 2, -4, 6", {{2, 1}, {-4, 0.5}, {6, 0.3}}, true, 1, 1, false},
        {"rates 100, -200", {{100, 1}, {-200, 0.5}}, true, 3, 0.02, true},
        {"rates 0 and 3", {{0, 1}, {3, 0.5}}, true, 0, 2.0 / 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TarvelClock clock = ClockOf(c.hands);
        const FigureInfo info = AnalyzeFigure(clock);
        EXPECT_EQ(info.closes, c.closes);
        EXPECT_EQ(info.traceTicks, clock.markCapacity);
        if (!c.closes)
            continue;
        EXPECT_EQ(info.symmetryOrder, c.order);
        EXPECT_NEAR(info.period, c.periodInPi * std::numbers::pi, 1e-9 * info.period);
        EXPECT_EQ(info.periodTicks, static_cast<long long>(info.period / clock.timeStep));
        EXPECT_EQ(info.mirror, c.mirror);
    }
}

TEST(FigureInfoTest, APointClosesAtOnce) {
    const FigureInfo info = AnalyzeFigure(ClockOf({{0, 1}, {0, 2}}));
    EXPECT_TRUE(info.closes);
    EXPECT_EQ(info.period, 0.0);
    EXPECT_EQ(info.periodTicks, 0);
    EXPECT_EQ(info.symmetryOrder, 0);
    EXPECT_TRUE(info.mirror);
    EXPECT_EQ(DescribeFigure(info), "The figure is a point");
}

// A figure stays mirror symmetric when it is turned (every phase + theta) and started at
// another moment (every phase + rate * tau), also when its rates pair off as +n and -n and the
// reflection maps it onto itself half a period later (a figure eight of odd harmonics across and
// even ones along).
TEST(FigureInfoTest, MirrorSymmetryWhereverTheFigureStartsAndPoints) {
    struct Hand3 {
        double rate;
        double length;
        double phase;
    };
    constexpr double kHalfPi = std::numbers::pi / 2;
    const std::vector<Hand3> inLine = {
        {1, 2, 0}, {-2, 1, 0}, {3, 0.5, std::numbers::pi}, {5, 0.25, 0}};
    const std::vector<Hand3> eight = {
        {1, 0.5, 0.4},    {-1, 0.5, -0.4},          {3, 0.15, 1.3},
        {-3, 0.15, -1.3}, {2, 0.25, 2.1 + kHalfPi}, {-2, 0.25, -2.1 + kHalfPi},
    };
    for (const auto* figure : {&inLine, &eight}) {
        for (const double theta : {0.0, 0.7, -2.5}) {
            for (const double tau : {0.0, 0.9, 3.3}) {
                SCOPED_TRACE(std::to_string(figure->size()) + " hands, theta " +
                             std::to_string(theta) + ", tau " + std::to_string(tau));
                SeedRandom(7);
                TarvelClock clock(static_cast<int>(figure->size()));
                for (std::size_t i = 0; i < figure->size(); ++i) {
                    const Hand3& h = (*figure)[i];
                    const int index = static_cast<int>(i);
                    clock.SetRate(index, h.rate);
                    clock.SetLength(index, h.length);
                    clock.SetPhase(index, std::remainder(h.phase + theta + h.rate * tau,
                                                         2 * std::numbers::pi));
                }
                clock.Reset();
                const FigureInfo info = AnalyzeFigure(clock);
                EXPECT_TRUE(info.closes);
                EXPECT_TRUE(info.mirror);
                // And not when one hand is turned out of line.
                clock.SetPhase(2, clock.hands[2].phase + 0.3);
                EXPECT_FALSE(AnalyzeFigure(clock).mirror);
            }
        }
    }
}

// Rates the clock's own computations give: n-gon rates are 1/n + whole numbers in doubles.
TEST(FigureInfoTest, RatesThatAreNotNumbers) {
    TarvelClock clock = ClockOf({{1, 1}, {-3, 1}});
    clock.hands[1].rate = std::numeric_limits<double>::quiet_NaN();
    clock.Reset();
    EXPECT_FALSE(AnalyzeFigure(clock).closes);
    clock.hands[1].rate = -3;
    clock.timeStep = std::numeric_limits<double>::quiet_NaN();
    const FigureInfo info = AnalyzeFigure(clock);
    EXPECT_FALSE(info.closes);
    EXPECT_EQ(info.traceTicks, 0);
    EXPECT_EQ(info.periodTicks, 0);
}

TEST(FigureInfoTest, Texts) {
    struct Case {
        FigureInfo info;
        const char* text;
    };
    // traceTime, traceTicks, closes, period, periodTicks, symmetryOrder, mirror
    const Case cases[] = {
        {{1, 1, true, 6.2831852, 2094, 4, false}, "Period 6.283 (2094 ticks), 4-fold symmetry"},
        {{1, 1, true, 6.2831852, 104, 1, false}, "Period 6.283 (104 ticks), no symmetry"},
        {{1, 1, true, 6.2831852, 104, 1, true}, "Period 6.283 (104 ticks), mirror symmetric"},
        {{1, 1, true, 3.14159, 52, 7, true},
         "Period 3.142 (52 ticks), 7-fold symmetry, mirror symmetric"},
        {{1, 1, true, 31.415926, 523, 5, false}, "Period 31.416 (523 ticks), 5-fold symmetry"},
        {{1, 1, true, 6.2831852, 1, 0, true}, "Period 6.283 (1 tick), full rotational symmetry"},
        {{18.8495556, 314, false, 0, 0, 0, false}, "Does not close"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeFigure(c.info), c.text);
    EXPECT_EQ(DescribeTrace({18.8495556, 314}), "Trace 18.850 (314 ticks)");
    EXPECT_EQ(DescribeTrace({6.2831852, 1}), "Trace 6.283 (1 tick)");
}

}  // namespace
