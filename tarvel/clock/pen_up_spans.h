#pragma once

#include <algorithm>
#include <span>
#include <vector>

// An interval of clock time, within one turn of the trace, in which the pen is lifted: the
// trace draws nothing over it. The segment between two marks (at times k * timeStep and
// (k + 1) * timeStep) is lifted when it overlaps the open interval (start, end), so a mark
// standing exactly on an end still joins the stroke on its other side.
struct PenUpSpan {
    double start = 0.0;
    double end = 0.0;

    bool operator==(const PenUpSpan&) const = default;
};

// The most spans a clock keeps: a drawing of that many strokes is far beyond what a trace of a
// few thousand marks can show.
inline constexpr int kMaxPenUpSpans = 65536;
// No span reaches beyond this clock time: the longest turn a trace covers (a slowest rate of
// 1e-7) lasts about 6.3e7.
inline constexpr double kMaxPenUpTime = 1e8;

// True for spans the clock takes: at most kMaxPenUpSpans, each 0 <= start < end <=
// kMaxPenUpTime, in order, none overlapping the one before (touching is allowed).
bool ArePenUpSpans(std::span<const PenUpSpan> spans);

// Whether the segment of clock time [from, to] overlaps one of the ordered spans.
inline bool OverlapsPenUp(std::span<const PenUpSpan> spans, double from, double to) {
    // The first span that ends after `from`; the spans before it end at or before it.
    const auto it = std::upper_bound(spans.begin(), spans.end(), from,
                                     [](double t, const PenUpSpan& s) { return t < s.end; });
    return it != spans.end() && it->start < to;
}
