#include "tarvel/clock/figure_info.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

#include "common/number_text.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/rate_fraction.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// A hand shorter than this part of the chain's reach moves the tip by less than can be seen.
constexpr double kVisibleLength = 1e-6;
// Beyond this common denominator of the rates the figure takes too long to close to be called
// closed (and the whole multiples would outgrow the integers used).
constexpr long long kLargestDenominator = 1000000000;
// Angles that agree to this are taken as equal (a file keeps a phase to about 5e-6).
constexpr double kAngleTolerance = 2e-5;
// The most angle comparisons the search for a mirror line makes.
constexpr double kMostMirrorChecks = 4e6;

// The hands of one rate, taken together: the rate as n whole multiples of the figure's rate g,
// and the sum of their length * e^(i phase).
struct Term {
    long long n;
    std::complex<double> amplitude;
};

// The terms of the moving hands, by rate; nothing when a rate stands for no fraction or the
// rates have no common denominator small enough. g = gcd / denominator.
struct Terms {
    std::vector<Term> terms;  // by growing n, none with n = 0 or an amplitude too small to see
    long long gcd = 0;        // of the rates times the denominator
    long long denominator = 1;
};

std::optional<Terms> MovingTerms(const TarvelClock& clock) {
    double reach = 0.0;
    for (int i = 0; i < clock.handCount; ++i) {
        const double length = std::fabs(clock.hands[i].length);
        if (std::isfinite(length))
            reach += length;
    }

    struct HandFraction {
        RateFraction rate;
        std::complex<double> amplitude;
    };
    std::vector<HandFraction> hands;
    long long denominator = 1;
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        if (hand.rate == 0.0 || std::fabs(hand.length) <= kVisibleLength * reach)
            continue;
        const std::optional<RateFraction> rate = RateAsFraction(hand.rate);
        if (!rate)
            return std::nullopt;
        denominator = std::lcm(denominator, rate->denominator);
        if (denominator > kLargestDenominator)
            return std::nullopt;
        hands.push_back({*rate, std::polar(hand.length, hand.phase)});
    }

    // Numerators up to 1000 * 10^4 times a denominator up to 10^9 stay within 64 bits.
    Terms result;
    result.denominator = denominator;
    std::vector<Term> terms;
    terms.reserve(hands.size());
    for (const HandFraction& h : hands)
        terms.push_back({h.rate.numerator * (denominator / h.rate.denominator), h.amplitude});
    std::sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return a.n < b.n; });
    for (const Term& t : terms) {
        if (!result.terms.empty() && result.terms.back().n == t.n)
            result.terms.back().amplitude += t.amplitude;
        else
            result.terms.push_back(t);
    }
    std::erase_if(result.terms,
                  [&](const Term& t) { return std::abs(t.amplitude) <= kVisibleLength * reach; });
    for (const Term& t : result.terms)
        result.gcd = std::gcd(result.gcd, std::llabs(t.n));
    for (Term& t : result.terms)
        t.n /= result.gcd;
    return result;
}

// The angle brought into [-period / 2, period / 2).
double Wrapped(double angle, double period) {
    return angle - period * std::floor(angle / period + 0.5);
}

// At time u0 (in units of 1 / g) every term points along one line: arg A_j + n_j u0 equal
// modulo pi. Found from the two terms whose n lie closest (d apart): u0 is one of the d values
// (k pi - (arg A_b - arg A_a)) / d modulo pi, and each is tried on every other term.
bool AlignsAtSomeMoment(const std::vector<Term>& terms) {
    std::size_t a = 0;
    for (std::size_t i = 1; i + 1 < terms.size(); ++i) {
        if (terms[i + 1].n - terms[i].n < terms[a + 1].n - terms[a].n)
            a = i;
    }
    const long long d = terms[a + 1].n - terms[a].n;
    if (static_cast<double>(d) * static_cast<double>(terms.size()) > kMostMirrorChecks)
        return false;  // too many candidates to try: not known to be mirror symmetric
    const long long na = terms[a].n;
    const double argA = std::arg(terms[a].amplitude);
    const double delta = std::arg(terms[a + 1].amplitude) - argA;
    for (long long k = 0; k < d; ++k) {
        bool all = true;
        for (const Term& t : terms) {
            // (n_j - n_a) u0 modulo pi, without multiplying u0 by a large n_j.
            const long long r = t.n - na;
            // Both factors are below d, which the bound on the checks keeps small.
            const long long turns = (((r % d) + d) % d) * k % d;
            const double shift = turns * std::numbers::pi / static_cast<double>(d) -
                                 static_cast<double>(r) * delta / static_cast<double>(d);
            const double off = Wrapped(std::arg(t.amplitude) - argA + shift, std::numbers::pi);
            const double tolerance = kAngleTolerance * (1.0 + std::fabs(static_cast<double>(r)) /
                                                                  static_cast<double>(d));
            if (std::fabs(off) > tolerance) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

// The terms pair off as n and -n of equal size, and a reflection maps the figure at u onto the
// figure at u + u0, u0 = 0 or pi: arg A_n + arg A_-n - n u0 is the same angle for every n.
bool PairsOffUnderAReflection(const std::vector<Term>& terms) {
    const auto find = [&](long long n) -> const Term* {
        const auto it = std::lower_bound(terms.begin(), terms.end(), n,
                                         [](const Term& t, long long v) { return t.n < v; });
        return it != terms.end() && it->n == n ? &*it : nullptr;
    };
    for (const Term& t : terms) {
        const Term* partner = find(-t.n);
        if (!partner)
            return false;
        const double size = std::abs(t.amplitude);
        if (std::fabs(size - std::abs(partner->amplitude)) > kAngleTolerance * size)
            return false;
    }
    for (const double u0 : {0.0, std::numbers::pi}) {
        bool all = true;
        double first = 0.0;
        for (std::size_t i = 0; i < terms.size() && all; ++i) {
            const Term& t = terms[i];
            const double odd = t.n % 2 != 0 ? u0 : 0.0;
            const double sum = std::arg(t.amplitude) + std::arg(find(-t.n)->amplitude) - odd;
            if (i == 0)
                first = sum;
            else if (std::fabs(Wrapped(sum - first, 2.0 * std::numbers::pi)) >
                     2.0 * kAngleTolerance)
                all = false;
        }
        if (all)
            return true;
    }
    return false;
}

bool IsMirrorSymmetric(const std::vector<Term>& terms) {
    // One or two rates: at some moment the hands are in line.
    if (terms.size() <= 2)
        return true;
    return AlignsAtSomeMoment(terms) || PairsOffUnderAReflection(terms);
}

// trunc(time / timeStep), at least 1; 0 when that is no number of ticks.
long long TicksIn(double time, double timeStep) {
    const double ticks = std::trunc(time / timeStep);
    if (!(ticks >= 0.0 && ticks < 9e18))
        return 0;
    return ticks < 1.0 ? 1 : static_cast<long long>(ticks);
}

void AppendTimeAndTicks(std::string& text, double time, long long ticks) {
    text += FormatFixed(time, 3);
    text += " (";
    text += std::to_string(ticks);
    text += ticks == 1 ? " tick)" : " ticks)";
}

}  // namespace

FigureInfo AnalyzeFigure(const TarvelClock& clock) {
    FigureInfo info;
    info.traceTime = kClockTwoPi / clock.TraceTurnRate();
    info.traceTicks = TicksIn(info.traceTime, clock.timeStep);
    // A time step that is not a number (set directly) gives no ticks: nothing closes in them.
    if (info.traceTicks == 0)
        return info;

    const std::optional<Terms> moving = MovingTerms(clock);
    if (!moving)
        return info;
    info.closes = true;
    if (moving->terms.empty()) {
        info.mirror = true;  // a point
        return info;
    }
    // The rates are whole multiples n_i of g = gcd / denominator, so every hand is back where it
    // was after 2 pi / g, and the n_i have no common factor left: no shorter time brings every
    // hand back.
    info.period = 2.0 * std::numbers::pi * static_cast<double>(moving->denominator) /
                  static_cast<double>(moving->gcd);
    info.periodTicks = TicksIn(info.period, clock.timeStep);
    if (info.periodTicks == 0) {
        info = FigureInfo{info.traceTime, info.traceTicks};
        return info;
    }
    // A shift of the time by 2 pi / (g D), D the gcd of the differences, turns every hand by the
    // same angle 2 pi n_0 / D, and n_0 is prime to D (the n_i have no common factor).
    long long differences = 0;
    for (const Term& t : moving->terms)
        differences = std::gcd(differences, std::llabs(t.n - moving->terms.front().n));
    // An order beyond int is only reached by rates whose figure takes ages to close.
    info.symmetryOrder = differences > 2147483647 ? 0 : static_cast<int>(differences);
    info.mirror = IsMirrorSymmetric(moving->terms);
    return info;
}

std::string DescribeFigure(const FigureInfo& info) {
    if (!info.closes)
        return "Does not close";
    if (info.periodTicks == 0)
        return "The figure is a point";
    std::string text = "Period ";
    AppendTimeAndTicks(text, info.period, info.periodTicks);
    if (info.symmetryOrder == 0)
        text += ", full rotational symmetry";
    else if (info.symmetryOrder > 1)
        text += ", " + std::to_string(info.symmetryOrder) + "-fold symmetry";
    if (info.symmetryOrder != 0 && info.mirror)
        text += ", mirror symmetric";
    if (info.symmetryOrder == 1 && !info.mirror)
        text += ", no symmetry";
    return text;
}

std::string DescribeTrace(const FigureInfo& info) {
    std::string text = "Trace ";
    AppendTimeAndTicks(text, info.traceTime, info.traceTicks);
    return text;
}
