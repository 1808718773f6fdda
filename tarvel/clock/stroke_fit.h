#pragma once

#include <span>
#include <vector>

#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/pen_up_spans.h"

// A drawing of several strokes as one curve over one period, for one hand chain to trace with
// its pen lifted over the joins: each stroke resampled by arc length, the joins from a
// stroke's end to the next one's start (and from the last one's end back to the first one's
// start) given fewer samples, kJoinDensity as many for their length plus kJoinSamples each,
// so that the strokes keep most of them. The joins' samples are then no longer the straight
// line between the strokes but the path, made of terms up to rate kJoinFillRate, that the
// strokes' own samples lead to (kJoinFillRounds rounds of keeping the slow terms and putting the
// strokes' samples back): the fit spends none of its terms on following the join, and has no
// corner to ring at where a stroke ends.
inline constexpr double kJoinDensity = 0.25;
inline constexpr int kJoinSamples = 2;
inline constexpr int kJoinFillRate = 48;
inline constexpr int kJoinFillRounds = 200;

struct StrokeRange {
    int first = 0;  // sample indices, both in the stroke
    int last = 0;

    bool operator==(const StrokeRange&) const = default;
};

struct StrokeLayout {
    std::vector<CurveSample> samples;  // evenly spaced in time over one period
    std::vector<StrokeRange> strokes;  // the samples of each stroke with length, in order
    std::vector<bool> inked;           // per sample: on a stroke (else in a join)
};

// The strokes (polylines in order, open: a closed one ends where it starts) laid out in m
// samples as above. Strokes without length are left out; a join without length is none (the
// strokes run on into each other, and a drawing whose last stroke ends where the first starts
// closes). False when no stroke has length, or when the joins would take more than half of the
// samples.
bool LayOutStrokes(std::span<const std::vector<CurveSample>> strokes, int m, StrokeLayout& layout);

// Where the pen is up over the joins, for a trace whose mark n is sample n, timeStep apart:
// between the last inked sample before each join and the first after it (the first sample of
// the next turn after the last join), a quarter step inside both.
std::vector<PenUpSpan> JoinSpans(const StrokeLayout& layout, double timeStep);

// How far the chain of hands passes from each stroke: the root mean square distance of the
// stroke's samples from the last tip at the times of the marks, timeStep apart.
std::vector<double> StrokeErrors(std::span<const CurveSample> samples,
                                 std::span<const StrokeRange> strokes,
                                 std::span<const FittedHand> hands, double timeStep);
