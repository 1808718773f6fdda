#pragma once

#include <optional>

// A rate of the clock read as the fraction it stands for, so that the figure's period and
// symmetry can be worked out exactly.
//
// A rate is a double that may have gone through a parameter file, which keeps six significant
// digits: the Seven-Gon's 1/7 comes back as 0.142857. So a rate is read in two tries, the
// simplest fraction (smallest denominator) first in each:
//   1. as it is held: within 1e-9 of it (relative), denominators up to kHeldDenominators, which
//      takes typed decimals such as 1.001 = 1001/1000 as they are;
//   2. as a file keeps it: within half a unit of its sixth significant digit, denominators up to
//      kFileDenominators, few enough that six digits still tell such fractions apart.
// A rate that is neither (an irrational one, or one with more digits than both allow) stands
// for no fraction; so does a rate that is not a finite number.
struct RateFraction {
    long long numerator = 0;
    long long denominator = 1;  // > 0; the fraction is in lowest terms

    bool operator==(const RateFraction&) const = default;
};

inline constexpr long long kHeldDenominators = 10000;
inline constexpr long long kFileDenominators = 100;

std::optional<RateFraction> RateAsFraction(double rate);

// The fraction with the smallest denominator (at most maxDenominator) within tolerance of
// value (|value - p/q| <= tolerance); nothing when there is none.
std::optional<RateFraction> SimplestFractionNear(double value, double tolerance,
                                                 long long maxDenominator);
