#pragma once

#include <span>
#include <vector>

#include "tarvel/clock/pen_up_spans.h"

class TarvelClock;

// A point of a curve in world units (y up), as the clock's tips are.
struct CurveSample {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const CurveSample&) const = default;
};

// One term of a curve's Fourier series, as a hand: at clock time t it points at
// rate * t + phase with this length, so the chain of all terms traces the curve.
struct FittedHand {
    int rate = 0;         // whole turns per period of the curve; the sign is the direction
    double length = 0.0;  // |c_k|, never negative
    double phase = 0.0;   // arg(c_k) (see FitAllHands), -pi ... pi

    bool operator==(const FittedHand&) const = default;
};

// The clock's rate bound: terms turning faster cannot be hands.
constexpr int kMaxFitRate = 1000;
// The most marks one turn of a rate-1 hand can give: the shortest time step is 0.003.
constexpr int kMaxFitMarks = 2094;

// How many samples a drawn curve (an SVG path, a curve drawn with the mouse, a points file read
// with resampling) is resampled to: terms up to rate 512, a trace of 1024 marks.
constexpr int kArcLengthSamples = 1024;

// m points spaced evenly by arc length along the closed polyline (the last point joins the
// first), starting at its first point. Empty when m < 1, the curve has fewer than two points,
// or its length is 0 or not finite.
std::vector<CurveSample> ResampleByArcLength(std::span<const CurveSample> closedCurve, int m);

// The hands that trace a curve given by M samples z_n = x_n + i y_n spaced evenly in time over
// one period (2 pi of clock time): the discrete Fourier transform
// c_k = (1 / M) sum_n z_n e^(-2 pi i k n / M), one hand per term with rate k, k from
// -(M - 1) div 2 to M div 2 (one term at M / 2 for even M) and |k| <= kMaxFitRate, so that
// sum_k c_k e^(i k t) passes through z_n at t = 2 pi n / M. The clock runs a turn in
// 6.2831852, a little less than 2 pi; each phase is moved by k (2 pi - 6.2831852) (M - 1) / 2M,
// the mean lag of a rate-k hand over the samples, so the samples of a clock's own trace give
// back its phases. Ordered by decreasing length (lengths within 1e-12 of the longest count as
// equal; then the slower rate first, then the positive one); FitHands keeps the first n (n < 1:
// none).
// Like every FFTW planner call, not to be run from two threads at once.
std::vector<FittedHand> FitAllHands(std::span<const CurveSample> samples);
std::vector<FittedHand> FitHands(std::span<const CurveSample> samples, int n);

// The time step at which one turn of a rate-1 hand gives exactly marks marks (1 ...
// kMaxFitMarks): the trace of a clock whose slowest rate is +-1 then has marks marks.
double FitTimeStep(int marks);

// Makes the clock the chain of the fitted hands: hand count = hands.size(), hand i gets rate,
// length and phase of hands[i] (colours stay; new hand records get random ones, as any growth
// gives them), and the time step FitTimeStep(min(m, kMaxFitMarks)), so that the trace of m
// samples gives m marks; then Reset. False, with nothing changed, when there are no hands, more
// than the clock can hold, a value outside the clock's bounds (|rate| > 1000, |length| > 1000,
// |phase| > 6.2831852, or not a number), m < 1, or the hand count cannot grow.
// The pen is then lifted over `spans` (none: nowhere), which must be spans the clock takes.
bool ApplyFittedHands(TarvelClock& clock, std::span<const FittedHand> hands, int m,
                      std::span<const PenUpSpan> spans = {});
