#include "tarvel/clock/figure_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "common/number_text.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// A hand shorter than this part of the chain's reach moves the tip by less than can be seen.
constexpr double kVisibleLength = 1e-6;
// How close rate / m must come to a whole number.
constexpr double kWholeTolerance = 1e-9;
// Beyond this, a double no longer tells whole numbers apart to the tolerance.
constexpr double kLargestMultiple = 1e12;

// A whole multiple of m, or nothing.
bool WholeMultiple(double rate, double m, long long& n) {
    const double ratio = rate / m;
    if (!(std::fabs(ratio) <= kLargestMultiple))
        return false;
    const double nearest = std::round(ratio);
    if (std::fabs(ratio - nearest) > kWholeTolerance * std::max(1.0, std::fabs(ratio)))
        return false;
    n = static_cast<long long>(nearest);
    return true;
}

void AppendFixed(std::string& text, double value) {
    text += FormatFixed(value, 3);
}

void AppendTicks(std::string& text, long long ticks) {
    text += " (";
    text += std::to_string(ticks);
    text += ticks == 1 ? " tick)" : " ticks)";
}

}  // namespace

FigureInfo AnalyzeFigure(const TarvelClock& clock) {
    FigureInfo info;
    const double m = clock.TraceTurnRate();
    info.periodTime = kClockTwoPi / m;
    const double ticks = std::trunc(info.periodTime / clock.timeStep);
    // A time step that is not a number (set directly) gives no trace length.
    if (!(ticks >= 0.0 && ticks < 9e18))
        return info;
    info.periodTicks = ticks < 1.0 ? 1 : static_cast<long long>(ticks);

    double reach = 0.0;
    for (int i = 0; i < clock.handCount; ++i) {
        const double length = std::fabs(clock.hands[i].length);
        if (std::isfinite(length))
            reach += length;
    }

    bool anyMoving = false;
    long long first = 0;
    long long differences = 0;  // gcd of n_i - n_0
    long long common = 0;       // gcd of the n_i
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        if (hand.rate == 0.0 || std::fabs(hand.length) <= kVisibleLength * reach)
            continue;
        long long n = 0;
        if (!WholeMultiple(hand.rate, m, n))
            return info;
        if (!anyMoving) {
            first = n;
            anyMoving = true;
        } else {
            differences = std::gcd(differences, std::llabs(n - first));
        }
        common = std::gcd(common, std::llabs(n));
    }
    info.closes = true;
    // A shift of the time by 2 pi / (m D), D the gcd of the differences, turns every hand by
    // the same angle 2 pi n_0 / D. When all n_i share a factor G the trace runs G times over
    // one figure, and that angle turns the figure only D / G times before it comes back.
    const long long order = common == 0 ? 0 : differences / common;
    // Multiples up to 1e12 differ by at most 2e12; an order beyond int is only reached by
    // rates the clock cannot trace anyway.
    info.symmetryOrder = order > 2147483647 ? 0 : static_cast<int>(order);
    return info;
}

std::string DescribeFigure(const FigureInfo& info) {
    std::string text;
    if (!info.closes) {
        text = "Does not close in ";
        AppendFixed(text, info.periodTime);
        AppendTicks(text, info.periodTicks);
        return text;
    }
    text = "Period ";
    AppendFixed(text, info.periodTime);
    AppendTicks(text, info.periodTicks);
    if (info.symmetryOrder == 0)
        text += ", full rotational symmetry";
    else if (info.symmetryOrder == 1)
        text += ", no symmetry";
    else
        text += ", " + std::to_string(info.symmetryOrder) + "-fold symmetry";
    return text;
}
