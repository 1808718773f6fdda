#include "tarvel/clock/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>

#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/fourier_transform.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// The samples as complex numbers z_n = x_n + i y_n, transformed.
std::vector<std::complex<double>> Transform(std::span<const CurveSample> samples) {
    std::vector<std::complex<double>> z(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n)
        z[n] = {samples[n].x, samples[n].y};
    return ForwardTransform(z);
}

// The order of the hands. Lengths that differ only by the transform's rounding count as
// equal, so that a symmetric curve's equal terms come in one order: they are compared in units
// of 1e-12 of the longest.
struct RankedHand {
    long long units;
    FittedHand hand;
};

bool LongerFirst(const RankedHand& a, const RankedHand& b) {
    if (a.units != b.units)
        return a.units > b.units;
    if (std::abs(a.hand.rate) != std::abs(b.hand.rate))
        return std::abs(a.hand.rate) < std::abs(b.hand.rate);
    return a.hand.rate > b.hand.rate;
}

void SortLongerFirst(std::vector<FittedHand>& hands) {
    double longest = 0.0;
    for (const FittedHand& h : hands)
        longest = std::max(longest, h.length);
    const double unit = longest * 1e-12;
    std::vector<RankedHand> ranked;
    ranked.reserve(hands.size());
    for (const FittedHand& h : hands)
        ranked.push_back({unit > 0.0 ? std::llround(h.length / unit) : 0, h});
    std::sort(ranked.begin(), ranked.end(), LongerFirst);
    for (std::size_t i = 0; i < hands.size(); ++i)
        hands[i] = ranked[i].hand;
}

bool FitsClock(const FittedHand& hand) {
    return std::abs(hand.rate) <= kMaxFitRate && std::fabs(hand.length) <= 1000.0 &&
           std::fabs(hand.phase) <= kClockTwoPi;
}

static_assert(kMaxFitMarks == static_cast<int>(kClockTwoPi / 0.003),
              "one turn at the shortest time step");

}  // namespace

std::vector<CurveSample> ResampleByArcLength(std::span<const CurveSample> closedCurve, int m) {
    const std::size_t count = closedCurve.size();
    if (m < 1 || count < 2)
        return {};
    // cumulative[i]: the length from point 0 to point i; cumulative[count]: around the whole
    // curve, back to point 0.
    std::vector<double> cumulative(count + 1, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const CurveSample& a = closedCurve[i];
        const CurveSample& b = closedCurve[(i + 1) % count];
        cumulative[i + 1] = cumulative[i] + std::hypot(b.x - a.x, b.y - a.y);
    }
    const double total = cumulative[count];
    if (!(total > 0.0 && std::isfinite(total)))
        return {};

    std::vector<CurveSample> resampled;
    resampled.reserve(static_cast<std::size_t>(m));
    std::size_t segment = 0;
    for (int j = 0; j < m; ++j) {
        const double s = total * j / m;
        while (segment + 1 < count && cumulative[segment + 1] <= s)
            ++segment;
        const CurveSample& a = closedCurve[segment];
        const CurveSample& b = closedCurve[(segment + 1) % count];
        const double span = cumulative[segment + 1] - cumulative[segment];
        const double f = span > 0.0 ? (s - cumulative[segment]) / span : 0.0;
        resampled.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    }
    return resampled;
}

std::vector<FittedHand> FitAllHands(std::span<const CurveSample> samples) {
    const int m = static_cast<int>(samples.size());
    if (m < 1)
        return {};
    const std::vector<std::complex<double>> spectrum = Transform(samples);
    if (spectrum.empty())
        return {};
    std::vector<FittedHand> hands;
    hands.reserve(static_cast<std::size_t>(std::min(m, 2 * kMaxFitRate + 1)));
    // The clock runs its M marks over 6.2831852 of clock time, a little less than 2 pi, so a
    // hand of rate k falls behind the transform's exact turn by k (2 pi - 6.2831852) n / M at
    // sample n. The transform reads that as a phase error of the mean lag, which is put back:
    // the samples of a clock's own trace then give its phases exactly.
    const double lagPerRate = (2.0 * std::numbers::pi - kClockTwoPi) * (m - 1) / (2.0 * m);
    for (int j = 0; j < m; ++j) {
        const int k = j <= m / 2 ? j : j - m;
        if (std::abs(k) > kMaxFitRate)
            continue;
        const std::complex<double> c =
            spectrum[static_cast<std::size_t>(j)] / static_cast<double>(m);
        const double phase = std::arg(c) + k * lagPerRate;
        hands.push_back({k, std::abs(c), std::remainder(phase, 2.0 * std::numbers::pi)});
    }
    SortLongerFirst(hands);
    return hands;
}

std::vector<FittedHand> FitHands(std::span<const CurveSample> samples, int n) {
    std::vector<FittedHand> hands = FitAllHands(samples);
    if (n < 1)
        hands.clear();
    else if (static_cast<std::size_t>(n) < hands.size())
        hands.resize(static_cast<std::size_t>(n));
    return hands;
}

double FitTimeStep(int marks) {
    marks = std::clamp(marks, 1, kMaxFitMarks);
    // The clock's trace holds trunc(6.2831852 / timeStep) marks for a slowest rate of 1; the
    // quotient may round either way, so the step is moved by units in the last place until
    // the truncation gives marks.
    double step = std::min(kClockTwoPi / marks, 6.0);
    while (std::trunc(kClockTwoPi / step) < marks)
        step = std::nextafter(step, 0.0);
    while (std::trunc(kClockTwoPi / step) > marks)
        step = std::nextafter(step, 6.0);
    return step;
}

bool ApplyFittedHands(TarvelClock& clock, std::span<const FittedHand> hands, int m,
                      std::span<const PenUpSpan> spans) {
    if (hands.empty() || m < 1 || !ArePenUpSpans(spans) ||
        hands.size() > static_cast<std::size_t>(TarvelClock::kMaxHandCapacity))
        return false;
    if (!std::all_of(hands.begin(), hands.end(), FitsClock))
        return false;
    if (!clock.SetHandCount(static_cast<int>(hands.size())))
        return false;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const int index = static_cast<int>(i);
        clock.SetRate(index, hands[i].rate);
        clock.SetLength(index, hands[i].length);
        clock.SetPhase(index, hands[i].phase);
    }
    clock.SetTimeStep(FitTimeStep(std::min(m, kMaxFitMarks)));
    clock.SetPenUpSpans(std::vector<PenUpSpan>(spans.begin(), spans.end()));
    return true;
}
