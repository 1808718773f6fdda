#include "tarvel/clock/curve_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "common/random.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/clock_random.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/presets.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The point of the fitted series sum_k c_k e^(i k t) at time t.
CurveSample SeriesAt(std::span<const FittedHand> hands, double t) {
    std::complex<double> z = 0.0;
    for (const FittedHand& h : hands)
        z += std::polar(h.length, h.rate * t + h.phase);
    return {z.real(), z.imag()};
}

double SegmentDistance(const CurveSample& p, const CurveSample& a, const CurveSample& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    double f = squared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    return std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
}

// The distance from p to the closed polyline.
double DistanceToCurve(const CurveSample& p, std::span<const CurveSample> curve) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < curve.size(); ++i)
        best = std::min(best, SegmentDistance(p, curve[i], curve[(i + 1) % curve.size()]));
    return best;
}

// The larger side of the bounding box.
double SizeOf(std::span<const CurveSample> curve) {
    double minX = curve[0].x, maxX = curve[0].x, minY = curve[0].y, maxY = curve[0].y;
    for (const CurveSample& p : curve) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return std::max(maxX - minX, maxY - minY);
}

// The trace the clock records from its Reset to completion.
std::vector<CurveSample> TraceOf(TarvelClock& clock) {
    clock.Reset();
    while (clock.markCount() < clock.markCapacity)
        clock.Step();
    std::vector<CurveSample> trace;
    for (const PlotPoint& mark : clock.marks)
        trace.push_back({mark.x, mark.y});
    return trace;
}

// A time step at which the trace of the clock is `marks` marks spaced evenly over exactly one
// turn of its slowest hand, so the marks are samples evenly spaced in time over one period.
void SetEvenStep(TarvelClock& clock, int marks) {
    const double period = kClockTwoPi / clock.TraceTurnRate();
    double step = period / marks;
    while (std::trunc(period / step) < marks)
        step = std::nextafter(step, 0.0);
    clock.SetTimeStep(step);
    ASSERT_EQ(clock.markCapacity, marks);
}

double AngleDifference(double a, double b) {
    return std::remainder(a - b, 2.0 * kPi);
}

// The transform against the sum it stands for, for sizes FFTW takes apart differently
// (prime, power of two, mixed) and the smallest ones.
TEST(CurveFitTest, TermsAreTheDiscreteFourierTransform) {
    SeedRandom(5);
    for (const int m : {1, 2, 3, 7, 16, 97, 100, 243}) {
        SCOPED_TRACE(m);
        std::vector<CurveSample> samples;
        for (int n = 0; n < m; ++n)
            samples.push_back({RandomUnit() * 4 - 2, RandomUnit() * 4 - 2});
        const std::vector<FittedHand> hands = FitAllHands(samples);
        ASSERT_EQ(hands.size(), static_cast<std::size_t>(m));
        std::vector<int> rates;
        for (const FittedHand& h : hands) {
            std::complex<double> c = 0.0;
            for (int n = 0; n < m; ++n)
                c += std::complex<double>(samples[n].x, samples[n].y) *
                     std::polar(1.0, -2.0 * kPi * h.rate * n / m);
            c /= m;
            // The fit puts back the lag of the clock's shorter turn (see curve_fit.h).
            c *= std::polar(1.0, h.rate * (2 * kPi - kClockTwoPi) * (m - 1) / (2.0 * m));
            EXPECT_NEAR(h.length, std::abs(c), 1e-12);
            EXPECT_NEAR(std::abs(std::polar(h.length, h.phase) - c), 0.0, 1e-12);
            EXPECT_GE(h.length, 0.0);
            EXPECT_LE(std::fabs(h.phase), kPi);
            rates.push_back(h.rate);
        }
        // Every rate once: -(M - 1) div 2 ... M div 2.
        std::sort(rates.begin(), rates.end());
        for (int i = 0; i < m; ++i)
            EXPECT_EQ(rates[i], i - (m - 1) / 2);
        for (std::size_t i = 1; i < hands.size(); ++i)
            EXPECT_LE(hands[i].length, hands[i - 1].length * (1 + 1e-12)) << i;
        // The series passes through every sample, at the times of the clock's marks (up to
        // the lag of the clock's shorter turn, which grows with the rate).
        for (int n = 0; n < m; ++n) {
            const CurveSample p = SeriesAt(hands, kClockTwoPi * n / m);
            EXPECT_NEAR(p.x, samples[n].x, 1e-4);
            EXPECT_NEAR(p.y, samples[n].y, 1e-4);
        }
    }
}

TEST(CurveFitTest, KeepsTheLongestTermsTheClockCanTurn) {
    std::vector<CurveSample> samples;
    for (int n = 0; n < 2500; ++n)
        samples.push_back({std::cos(n * 0.01) + n % 3, std::sin(n * 0.7)});
    const std::vector<FittedHand> all = FitAllHands(samples);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(2 * kMaxFitRate + 1));
    for (const FittedHand& h : all)
        EXPECT_LE(std::abs(h.rate), kMaxFitRate);

    const std::vector<FittedHand> three = FitHands(samples, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_TRUE(std::equal(three.begin(), three.end(), all.begin()));
    EXPECT_EQ(FitHands(samples, 100000).size(), all.size());
    EXPECT_TRUE(FitHands(samples, 0).empty());
    EXPECT_TRUE(FitAllHands({}).empty());
}

// Equal lengths keep one order: the slower rate first, then the positive one.
TEST(CurveFitTest, EqualLengthsInAFixedOrder) {
    std::vector<CurveSample> samples;
    for (int n = 0; n < 8; ++n) {
        const double t = 2.0 * kPi * n / 8;
        // e^(2it) + e^(-2it) + e^(-it) + e^(it): four terms of length 1.
        samples.push_back({2 * std::cos(2 * t) + 2 * std::cos(t), 0.0});
    }
    const std::vector<FittedHand> hands = FitHands(samples, 4);
    ASSERT_EQ(hands.size(), 4u);
    EXPECT_EQ(hands[0].rate, 1);
    EXPECT_EQ(hands[1].rate, -1);
    EXPECT_EQ(hands[2].rate, 2);
    EXPECT_EQ(hands[3].rate, -2);
}

TEST(CurveFitTest, ResamplesByArcLength) {
    // A unit square with one corner split off-centre: 8 samples land on the corners and the
    // midpoints whatever the input spacing.
    const std::vector<CurveSample> square = {{0, 0}, {0.3, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<CurveSample> expected = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5},
                                               {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
    const std::vector<CurveSample> resampled = ResampleByArcLength(square, 8);
    ASSERT_EQ(resampled.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(resampled[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(resampled[i].y, expected[i].y, 1e-12) << i;
    }
    // Repeated points and a closing point equal to the first change nothing.
    const std::vector<CurveSample> doubled = {{0, 0}, {0, 0}, {1, 0}, {1, 1},
                                              {1, 1}, {0, 1}, {0, 0}};
    const std::vector<CurveSample> again = ResampleByArcLength(doubled, 8);
    ASSERT_EQ(again.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(again[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(again[i].y, expected[i].y, 1e-12) << i;
    }

    EXPECT_TRUE(ResampleByArcLength(square, 0).empty());
    EXPECT_TRUE(ResampleByArcLength(std::vector<CurveSample>{{1, 1}}, 8).empty());
    EXPECT_TRUE(ResampleByArcLength(std::vector<CurveSample>{{1, 1}, {1, 1}}, 8).empty());
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(ResampleByArcLength(std::vector<CurveSample>{{0, 0}, {inf, 0}}, 8).empty());
    EXPECT_EQ(ResampleByArcLength(square, 1), (std::vector<CurveSample>{{0, 0}}));
}

TEST(CurveFitTest, TimeStepGivesTheMarks) {
    SeedRandom(3);
    TarvelClock clock(1);
    clock.SetRate(0, 1.0);
    for (int marks = 1; marks <= kMaxFitMarks; ++marks) {
        clock.SetTimeStep(FitTimeStep(marks));
        ASSERT_EQ(clock.markCapacity, marks);
    }
    EXPECT_EQ(FitTimeStep(kMaxFitMarks + 1), FitTimeStep(kMaxFitMarks));
}

// A clock with whole rates, sampled evenly over one period through its own trace, is found
// again: its rates, lengths and phases, and what its figure is.
TEST(CurveFitTest, FindsTheHandsOfAClock) {
    struct Case {
        std::vector<FittedHand> hands;  // rate, length, phase
        int samples;
    };
    const Case cases[] = {
        {{{1, 2, 0.3}, {-2, 1, -1.2}, {3, 0.5, 2.5}, {5, 0.25, 4.0}}, 256},
        {{{1, 2, 0.3}, {-2, 1, -1.2}, {3, 0.5, 2.5}, {5, 0.25, 4.0}}, 11},
        {{{1, 1, 0}, {-3, 0.4, 1}, {5, 0.2, -3}, {-7, 0.1, 6}}, 100},
        {{{0, 3, 1}, {2, 1.5, 0.5}, {-1, 1, 2}, {5, 0.5, -2}}, 500},
        {{{7, 1.5, 0.1}, {-20, 0.5, 0.2}}, 2094},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        SeedRandom(11);
        TarvelClock original(5);
        ASSERT_TRUE(original.SetHandCount(static_cast<int>(c.hands.size())));
        for (std::size_t i = 0; i < c.hands.size(); ++i) {
            original.SetRate(static_cast<int>(i), c.hands[i].rate);
            original.SetLength(static_cast<int>(i), c.hands[i].length);
            original.SetPhase(static_cast<int>(i), c.hands[i].phase);
        }
        SetEvenStep(original, c.samples);
        const std::vector<CurveSample> samples = TraceOf(original);
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.samples));

        const std::vector<FittedHand> fitted = FitHands(samples, static_cast<int>(c.hands.size()));
        ASSERT_EQ(fitted.size(), c.hands.size());
        for (std::size_t i = 0; i < c.hands.size(); ++i) {
            EXPECT_EQ(fitted[i].rate, c.hands[i].rate) << i;
            EXPECT_NEAR(fitted[i].length, c.hands[i].length, 1e-6) << i;
            EXPECT_NEAR(AngleDifference(fitted[i].phase, c.hands[i].phase), 0.0, 1e-6) << i;
        }

        SeedRandom(12);
        TarvelClock refit(5);
        ASSERT_TRUE(ApplyFittedHands(refit, fitted, c.samples));
        EXPECT_EQ(refit.handCount, static_cast<int>(c.hands.size()));
        EXPECT_EQ(refit.timeStep, original.timeStep);
        EXPECT_EQ(refit.markCapacity, c.samples);
        EXPECT_EQ(AnalyzeFigure(refit), AnalyzeFigure(original));
        // With every term, the tiny ones do not change what the figure is.
        if (c.samples <= 2 * kMaxFitRate) {
            ASSERT_TRUE(ApplyFittedHands(refit, FitAllHands(samples), c.samples));
            EXPECT_EQ(AnalyzeFigure(refit), AnalyzeFigure(original));
        }
    }
}

// Curves with known series, fitted with every term: the fitted clock's trace, and the fitted
// curve between its marks, stay within 0.5 % of the curve's size of the curve.
TEST(CurveFitTest, FittedClockTracesTheCurve) {
    struct Case {
        std::string name;
        std::vector<CurveSample> curve;    // the curve, densely
        std::vector<CurveSample> samples;  // what is fitted
    };
    std::vector<Case> cases;
    constexpr int kDense = 4096;
    constexpr int kSamples = 512;

    const auto parametric = [&](const std::string& name,
                                const std::function<CurveSample(double)>& at) {
        Case c{name, {}, {}};
        for (int n = 0; n < kDense; ++n)
            c.curve.push_back(at(2.0 * kPi * n / kDense));
        for (int n = 0; n < kSamples; ++n)
            c.samples.push_back(at(2.0 * kPi * n / kSamples));
        cases.push_back(std::move(c));
    };
    parametric("circle", [](double t) {
        return CurveSample{1 + 3 * std::cos(t), -2 + 3 * std::sin(t)};
    });
    parametric("ellipse", [](double t) {
        const double x = 4 * std::cos(t);
        const double y = 1.5 * std::sin(t);
        return CurveSample{0.5 + x * 0.8 - y * 0.6, 0.25 + x * 0.6 + y * 0.8};
    });

    // A square of side 4 with corners of radius 0.5, resampled by arc length.
    {
        Case c{"rounded square", {}, {}};
        const double h = 2.0, r = 0.5;
        const CurveSample centres[4] = {
            {h - r, h - r}, {-(h - r), h - r}, {-(h - r), -(h - r)}, {h - r, -(h - r)}};
        for (int corner = 0; corner < 4; ++corner) {
            for (int n = 0; n <= kDense / 4; ++n) {
                const double a = kPi / 2 * (corner + static_cast<double>(n) / (kDense / 4));
                c.curve.push_back(
                    {centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
            }
        }
        c.samples = ResampleByArcLength(c.curve, kSamples);
        cases.push_back(std::move(c));
    }

    // The figure of each preset at eight hands, traced evenly over its period.
    for (int preset = 0; preset < kPresetCount; ++preset) {
        SeedRandom(2);
        TarvelClock clock(8);
        clock.ApplyPreset(preset);
        Case c{kPresetNames[preset], {}, {}};
        const double period = kClockTwoPi / clock.TraceTurnRate();
        for (int n = 0; n < kDense; ++n) {
            std::complex<double> z = 0.0;
            for (int i = 0; i < clock.handCount; ++i) {
                const Hand& hand = clock.hands[i];
                z += std::polar(hand.length, hand.rate * period * n / kDense + hand.phase);
            }
            c.curve.push_back({z.real(), z.imag()});
        }
        SetEvenStep(clock, kSamples);
        c.samples = TraceOf(clock);
        cases.push_back(std::move(c));
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.samples.size(), static_cast<std::size_t>(kSamples));
        const double tolerance = 0.005 * SizeOf(c.curve);
        const std::vector<FittedHand> hands = FitAllHands(c.samples);
        ASSERT_EQ(hands.size(), static_cast<std::size_t>(kSamples));

        SeedRandom(4);
        TarvelClock clock(5);
        ASSERT_TRUE(ApplyFittedHands(clock, hands, kSamples));
        const std::vector<CurveSample> trace = TraceOf(clock);
        ASSERT_EQ(trace.size(), static_cast<std::size_t>(kSamples));
        double worst = 0.0;
        for (const CurveSample& mark : trace)
            worst = std::max(worst, DistanceToCurve(mark, c.curve));
        for (int n = 0; n < 4 * kSamples; ++n) {
            const CurveSample p = SeriesAt(hands, 2.0 * kPi * n / (4 * kSamples));
            worst = std::max(worst, DistanceToCurve(p, c.curve));
        }
        EXPECT_LE(worst, tolerance);
        // And the trace goes all the way round: every point of the curve is near it.
        double farthest = 0.0;
        for (std::size_t i = 0; i < c.curve.size(); i += 16)
            farthest = std::max(farthest, DistanceToCurve(c.curve[i], trace));
        EXPECT_LE(farthest, 2 * tolerance);
    }
}

TEST(CurveFitTest, ApplyRefusesWhatTheClockCannotHold) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<FittedHand>> refused = {
        {},
        {{1, 1, 0}, {1001, 1, 0}},
        {{1, 1, 0}, {-1001, 1, 0}},
        {{1, 1000.5, 0}},
        {{1, nan, 0}},
        {{1, 1, nan}},
        {{1, 1, 7.0}},
    };
    for (const auto& hands : refused) {
        SeedRandom(9);
        TarvelClock clock(5);
        const std::vector<Hand> before = clock.hands;
        const double step = clock.timeStep;
        EXPECT_FALSE(ApplyFittedHands(clock, hands, 100));
        EXPECT_EQ(clock.hands, before);
        EXPECT_EQ(clock.handCount, 5);
        EXPECT_EQ(clock.timeStep, step);
    }
    SeedRandom(9);
    TarvelClock clock(5);
    const std::vector<FittedHand> one = {{1, 1, 0}};
    EXPECT_FALSE(ApplyFittedHands(clock, one, 0));
    EXPECT_EQ(clock.handCount, 5);
}

// The hand records keep their colours; marks beyond what the clock can trace are cut to the
// most it can.
TEST(CurveFitTest, ApplyKeepsColoursAndSetsTheSteps) {
    SeedRandom(9);
    TarvelClock clock(5);
    const std::vector<Hand> before = clock.hands;
    const std::vector<FittedHand> hands = {{0, 1, 0}, {1, 0.5, 1}, {-3, 0.25, -1}};
    ASSERT_TRUE(ApplyFittedHands(clock, hands, 5000));
    EXPECT_EQ(clock.handCount, 3);
    EXPECT_EQ(clock.markCapacity, kMaxFitMarks);
    EXPECT_EQ(clock.markCount(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clock.hands[i].color, before[i].color);
        EXPECT_EQ(clock.hands[i].rate, hands[i].rate);
        EXPECT_EQ(clock.hands[i].length, hands[i].length);
        EXPECT_EQ(clock.hands[i].phase, hands[i].phase);
    }
    // A rate-0 term alone: a point, still traced for one turn.
    const std::vector<FittedHand> still = {{0, 2, 1}};
    ASSERT_TRUE(ApplyFittedHands(clock, still, 64));
    EXPECT_EQ(clock.markCapacity, 64);
    // More hands than the 20 records: grown like any growth.
    std::vector<FittedHand> many;
    for (int k = 1; k <= 30; ++k)
        many.push_back({k, 1.0 / k, 0});
    ASSERT_TRUE(ApplyFittedHands(clock, many, 64));
    EXPECT_EQ(clock.handCount, 30);
    EXPECT_EQ(clock.capacity(), 30);
}

}  // namespace
