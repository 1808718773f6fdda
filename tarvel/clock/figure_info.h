#pragma once

#include <string>

class TarvelClock;

// What the figure of a clock is: how long its trace runs, whether the trace closes, and its
// rotational symmetry.
//
// The trace covers one turn of the slowest hand (TarvelClock::TraceTurnRate, m): periodTime =
// 6.2831852 / m of clock time, periodTicks = trunc(periodTime / timeStep), at least 1, as many
// ticks as the trace has marks (markCapacity after a Reset; also when that is more than the
// clock can hold). These two are filled in whether the figure closes or not.
//
// Only the hands that move the tip count: active, with a rate other than 0 (a hand standing
// still only shifts the figure) and a length that is not visibly zero (more than 1e-6 of the
// chain's reach, so the tiny lengths some presets get from the rounded pi do not count). The
// trace closes when every such rate is a whole multiple n_i of m (to 1e-9 relative), which
// holds for integer rates and for rationals over a common small denominator. The figure then
// has symmetryOrder = D / G, D the gcd of the differences n_i - n_j and G the gcd of the n_i:
// turning it by 2 pi / order maps it onto itself (G > 1 when the trace runs G times over a
// figure that closes sooner; G = 1 for the presets and most clocks, where the order is D).
// 1 means no symmetry; 0 means fewer than two different rates move the tip: a circle, or a
// point when none does, which every turn maps onto itself.
struct FigureInfo {
    bool closes = false;
    double periodTime = 0.0;    // clock time of one full figure
    long long periodTicks = 0;  // ticks of timeStep
    int symmetryOrder = 0;      // 0 when unknown/not closing (or a circle), 1 = no symmetry

    bool operator==(const FigureInfo&) const = default;
};

FigureInfo AnalyzeFigure(const TarvelClock& clock);

// The status-bar text: "Period 6.283 (2094 ticks), 4-fold symmetry", "..., no symmetry",
// "..., full rotational symmetry" (order 0), or "Does not close in 12.566 (209 ticks)".
std::string DescribeFigure(const FigureInfo& info);
