#pragma once

#include <string>

class TarvelClock;

// What the figure of a clock is, and how long its trace runs.
//
// The trace covers one turn of the slowest hand (TarvelClock::TraceTurnRate, m): traceTime =
// 6.2831852 / m of clock time, traceTicks = trunc(traceTime / timeStep), at least 1, as many
// ticks as the trace has marks (markCapacity after a Reset; also when that is more than the
// clock can hold).
//
// The figure is the path of the last tip. Only the hands that move it count: active, with a rate
// other than 0 (a hand standing still only shifts the figure), hands of one rate taken together,
// and a sum of lengths that is not visibly zero (more than 1e-6 of the chain's reach, so the tiny
// lengths some presets get from the rounded pi do not count). Their rates are read as fractions
// (rate_fraction.h: as held, or as a parameter file's six digits keep them). When every one is,
// the figure closes after period = 2 pi / g of clock time (pi in full), g the greatest common
// divisor of the rates (the largest rate of which each is a whole multiple n_i g); otherwise it
// does not close. periodTicks = trunc(period / timeStep), at least 1, as the trace counts its
// ticks.
//
// A closed figure has symmetryOrder = the gcd of the differences n_i - n_j: turning it by
// 2 pi / order maps it onto itself. 1 means no rotational symmetry; 0 means fewer than two
// different rates move the tip: a circle, which every turn maps onto itself. It is mirror
// symmetric when a reflection maps it onto itself: at some moment every hand (of one rate taken
// together) points along one line, or the rates pair off as +n and -n with equal lengths in a
// way a reflection swaps (a figure eight). Angles are compared to 2e-5 rad, a little more than a
// file's six digits keep of a phase, widened for hands whose rates lie far apart.
//
// A figure no hand moves is a point: it closes with period 0 and 0 ticks, order 0, mirror
// symmetric.
struct FigureInfo {
    double traceTime = 0.0;    // clock time of one trace
    long long traceTicks = 0;  // ticks of timeStep in it; 0 when the time step is not a number

    bool closes = false;
    double period = 0.0;        // clock time after which the figure repeats, when it closes
    long long periodTicks = 0;  // ticks of timeStep in it
    int symmetryOrder = 0;      // when it closes
    bool mirror = false;        // when it closes

    bool operator==(const FigureInfo&) const = default;
};

FigureInfo AnalyzeFigure(const TarvelClock& clock);

// The status bar's words for the figure: "Period 3.142 (52 ticks), 4-fold symmetry, mirror
// symmetric"; "..., no symmetry"; "..., mirror symmetric" (order 1); "..., full rotational
// symmetry" (a circle); "Does not close"; "The figure is a point".
std::string DescribeFigure(const FigureInfo& info);
// And for the trace: "Trace 6.283 (104 ticks)".
std::string DescribeTrace(const FigureInfo& info);
