#include "tarvel/clock/rate_fraction.h"

#include <algorithm>
#include <cmath>

namespace {

// How close a rate must come to a fraction to be taken as held.
constexpr double kHeldTolerance = 1e-9;
// Beyond this the numerators of the continued fraction no longer fit the integers used.
constexpr double kLargestValue = 1e12;

// Half a unit of the sixth significant digit of value (> 0): what %.6g may have rounded away.
double HalfUnitOfSixthDigit(double value) {
    double unit = std::pow(10.0, std::floor(std::log10(value)) - 5.0);
    // log10 of a power of ten may come out a hair below it.
    if (unit * 1e5 > value)
        unit /= 10.0;
    else if (unit * 1e6 <= value)
        unit *= 10.0;
    return 0.5 * unit;
}

}  // namespace

// The fraction of smallest denominator within an interval around x is a best approximation of
// x (every fraction of smaller denominator lies farther away), and so one of its continued
// fraction's convergents or intermediate fractions (h[n-2] + m h[n-1]) / (k[n-2] + m k[n-1]),
// m = 1 ... a[n]. These come in order of growing denominator and, for each n, ever closer to x
// as m grows: the first one near enough is the answer.
std::optional<RateFraction> SimplestFractionNear(double value, double tolerance,
                                                 long long maxDenominator) {
    const double x0 = std::fabs(value);
    if (!(x0 <= kLargestValue) || !(tolerance >= 0.0) || maxDenominator < 1)
        return std::nullopt;
    const long long sign = value < 0.0 ? -1 : 1;
    const auto fits = [&](long long p, long long q) {
        return std::fabs(x0 * static_cast<double>(q) - static_cast<double>(p)) <=
               tolerance * static_cast<double>(q);
    };
    if (fits(0, 1))
        return RateFraction{0, 1};

    long long h2 = 0, k2 = 1;  // the convergent before the last
    long long h1 = 1, k1 = 0;  // the last convergent
    double x = x0;
    for (int term = 0; term < 64; ++term) {
        const double whole = std::floor(x);
        if (!(whole <= kLargestValue))
            return std::nullopt;
        const long long a = static_cast<long long>(whole);
        // The largest m whose denominator stays within the bound.
        const long long mMax = k1 == 0 ? a : std::min(a, (maxDenominator - k2) / k1);
        if (mMax >= 1 && fits(h2 + mMax * h1, k2 + mMax * k1)) {
            long long lo = 1, hi = mMax;  // the smallest m that fits lies in [lo, hi]
            while (lo < hi) {
                const long long mid = lo + (hi - lo) / 2;
                if (fits(h2 + mid * h1, k2 + mid * k1))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return RateFraction{sign * (h2 + lo * h1), k2 + lo * k1};
        }
        if (mMax < a)
            return std::nullopt;  // the next convergent's denominator is beyond the bound
        const long long h = a * h1 + h2;
        const long long k = a * k1 + k2;
        h2 = h1;
        k2 = k1;
        h1 = h;
        k1 = k;
        const double rest = x - whole;
        if (!(rest > 0.0))
            return std::nullopt;
        x = 1.0 / rest;
    }
    return std::nullopt;
}

std::optional<RateFraction> RateAsFraction(double rate) {
    if (rate == 0.0)
        return RateFraction{0, 1};
    if (!std::isfinite(rate))
        return std::nullopt;
    const double magnitude = std::fabs(rate);
    if (const std::optional<RateFraction> held =
            SimplestFractionNear(rate, kHeldTolerance * magnitude, kHeldDenominators))
        return held;
    // The decimal a file holds is rounded to the nearest double: a little room for that.
    const double fileTolerance = HalfUnitOfSixthDigit(magnitude) * (1.0 + 1e-9);
    return SimplestFractionNear(rate, fileTolerance, kFileDenominators);
}
