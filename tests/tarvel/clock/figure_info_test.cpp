/*
 * Checks that AnalyzeFigure finds, from a clock's hands, whether their figure closes, how long one
 * period lasts and how many-fold its rotational symmetry is, and that DescribeFigure puts such a
 * result into one line. The clocks come from presets or from short lists of rates and lengths that
 * ClockOf sets up. Expected orders are written out as literals, while the tick count is also held
 * against the clock's own markCapacity, so the analysis and the trace have to agree on one period.
 */
#include "tarvel/clock/figure_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/random.h"
#include "tarvel/clock/clock_constants.h"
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

// The seven presets at the program's five hands and default step: what each figure is.
TEST(FigureInfoTest, PresetsHaveTheirSymmetry) {
    struct Case {
        int preset;
        int order;
        long long ticks;
    };
    const Case cases[] = {
        {0, 1, 104},    // "Line" at five hands: rates 1, -1, 2, -2, 3
        {1, 3, 104},    // "Smooth Triangle": the near-zero hands do not count
        {2, 3, 104},    // "Triangle"
        {3, 4, 104},    // "Square"
        {4, 5, 523},    // "Pentagon": rates 0.2 + whole numbers
        {5, 7, 733},    // "Seven-Gon"
        {6, 12, 1256},  // "Twelve-Gon"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kPresetNames[c.preset]);
        SeedRandom(1);
        TarvelClock clock(5);
        clock.ApplyPreset(c.preset);
        const FigureInfo info = AnalyzeFigure(clock);
        EXPECT_TRUE(info.closes);
        EXPECT_EQ(info.symmetryOrder, c.order);
        EXPECT_EQ(info.periodTicks, c.ticks);
        // Ticks are whole steps, rounded down: for the Pentagon 6.2831852 / 0.2 / 0.06 is 523.6,
        // which gives 523.
        EXPECT_EQ(info.periodTicks, clock.markCapacity);
        // The time is not rounded to ticks: 104 steps of 0.06 make only 6.24, while a period at
        // turn rate 1 is 6.283.
        EXPECT_DOUBLE_EQ(info.periodTime, kClockTwoPi / clock.TraceTurnRate());
    }
}

// More hands of a preset keep its symmetry; the period follows the time step as the trace does.
TEST(FigureInfoTest, PeriodIsTheTraceLength) {
    for (const int preset : {3, 4, 6}) {
        for (const int count : {2, 9, 20}) {
            // For the Square these steps run from 2094 ticks (0.003) down to a single tick (6.0),
            // so both ends of the rounding are covered.
            for (const double step : {0.003, 0.0137, 0.06, 1.0, 6.0}) {
                SeedRandom(1);
                TarvelClock clock(count);
                clock.ApplyPreset(preset);
                clock.SetTimeStep(step);
                const FigureInfo info = AnalyzeFigure(clock);
                EXPECT_EQ(info.periodTicks, clock.markCapacity) << preset << " " << count;
                EXPECT_EQ(info.symmetryOrder, preset == 3 ? 4 : preset == 4 ? 5 : 12);
            }
        }
    }
}

TEST(FigureInfoTest, ClocksOfKnownSymmetry) {
    struct Case {
        const char* what;
        std::vector<HandValues> hands;
        bool closes;
        int order;
    };
    // The order is the common divisor of the differences between rates, divided by that of the
    // rates themselves. Rates 1, -3, 5, -7 differ by multiples of 4 and share 1, so the order is
    // 4; rates 2 and 6 differ by 4 but share 2, so it is 2; thirds 1, -3, 5 again give 4. Order 1
    // means no symmetry, and 0 goes with circles, with figures where nothing moves and with those
    // that do not close.
    const Case cases[] = {
        {"two hands, rates three apart", {{1, 2}, {4, 1}}, true, 3},
        {"rates 1, -2, 3, 5", {{1, 2}, {-2, 1}, {3, 0.5}, {5, 0.25}}, true, 1},
        {"square rates", {{1, 1}, {-3, 0.3}, {5, 0.2}, {-7, 0.1}}, true, 4},
        {"a hand standing still only shifts the figure",
         {{0, 5}, {1, 1}, {-3, 0.3}, {5, 0.2}},
         true,
         4},
        {"a zero-length hand does not count", {{1, 1}, {2, 0}, {-3, 1}}, true, 4},
        {"a visibly zero hand does not count", {{1, 1}, {2, 1e-9}, {-3, 1}}, true, 4},
        {"a short hand still counts", {{1, 1}, {2, 1e-4}, {-3, 1}}, true, 1},
        {"rates 2 and 4 trace one figure twice", {{2, 1}, {4, 1}}, true, 1},
        {"rates 2 and 6", {{2, 1}, {6, 1}}, true, 2},
        {"rates 3 and 7", {{3, 1}, {7, 0.5}}, true, 4},
        {"halves", {{0.5, 1}, {1.5, 1}}, true, 2},
        {"thirds", {{1.0 / 3, 2}, {-1, 1}, {5.0 / 3, 0.5}}, true, 4},
        {"a third and a half", {{1.0 / 3, 1}, {0.5, 1}}, false, 0},
        {"an irrational rate", {{1, 1}, {std::sqrt(2.0), 1}}, false, 0},
        {"almost whole", {{1, 1}, {2.000001, 1}}, false, 0},
        {"a circle", {{3, 1}}, true, 0},
        {"one rate twice is a circle", {{2, 1}, {2, 0.5}}, true, 0},
        {"negative lengths", {{1, -1}, {-3, -0.5}}, true, 4},
        {"no hand moves", {{0, 1}, {0, 2}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TarvelClock clock = ClockOf(c.hands);
        const FigureInfo info = AnalyzeFigure(clock);
        EXPECT_EQ(info.closes, c.closes);
        EXPECT_EQ(info.symmetryOrder, c.order);
        // This holds for the cases that do not close as well: the tick count is then the length of
        // the trace, not a true period.
        EXPECT_EQ(info.periodTicks, clock.markCapacity);
    }
}

// Rates the clock's own computations give: n-gon rates are 1/n + whole numbers in doubles.
TEST(FigureInfoTest, RatesThatAreNotNumbers) {
    TarvelClock clock = ClockOf({{1, 1}, {-3, 1}});
    // The field is written directly, so Reset has to be called by hand to let the clock take in
    // the new rate.
    clock.hands[1].rate = std::numeric_limits<double>::quiet_NaN();
    clock.Reset();
    EXPECT_FALSE(AnalyzeFigure(clock).closes);
    // The good rate comes back first, so that the time step alone is at fault in the second half.
    clock.hands[1].rate = -3;
    clock.timeStep = std::numeric_limits<double>::quiet_NaN();
    const FigureInfo info = AnalyzeFigure(clock);
    EXPECT_FALSE(info.closes);
    EXPECT_EQ(info.periodTicks, 0);
}

TEST(FigureInfoTest, Texts) {
    struct Case {
        FigureInfo info;
        const char* text;
    };
    // An order of 0 reads as full symmetry only when the figure closes; the last row has 0 too,
    // but closes decides its text.
    const Case cases[] = {
        {{true, 6.2831852, 2094, 4}, "Period 6.283 (2094 ticks), 4-fold symmetry"},
        {{true, 6.2831852, 104, 1}, "Period 6.283 (104 ticks), no symmetry"},
        {{true, 31.415926, 523, 5}, "Period 31.416 (523 ticks), 5-fold symmetry"},
        {{true, 6.2831852, 1, 0}, "Period 6.283 (1 tick), full rotational symmetry"},
        {{false, 18.8495556, 314, 0}, "Does not close in 18.850 (314 ticks)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeFigure(c.info), c.text);
}

}  // namespace
