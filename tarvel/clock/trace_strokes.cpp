#include "tarvel/clock/trace_strokes.h"

#include "tarvel/clock/smooth_trace.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

Vector2 At(const PlotPoint& p) {
    return {p.x, p.y};
}

// The points after mark `mark` up to and including the next one (the first mark after the last).
void AppendSegment(std::vector<Vector2>& points, const TarvelClock& clock, int mark, int pieces) {
    ForEachPointBetween(clock, mark, pieces, [&](double x, double y) { points.push_back({x, y}); });
    points.push_back(At(clock.marks[(mark + 1) % clock.markCount()]));
}

}  // namespace

std::vector<TraceStroke> TraceStrokes(const TarvelClock& clock, int pieces) {
    const int count = clock.markCount();
    if (count <= 0)
        return {};
    const bool complete = count == clock.markCapacity;
    std::vector<TraceStroke> strokes;
    if (count == 1) {
        if (!clock.PenDownAfter(0))
            return {};
        TraceStroke stroke{{At(clock.marks[0]), At(clock.marks[0])}, complete};
        if (complete)
            ForEachPointBetween(clock, 0, pieces, [&](double x, double y) {
                stroke.points.push_back({x, y});
            });
        strokes.push_back(std::move(stroke));
        return strokes;
    }
    const int segments = complete ? count : count - 1;
    bool lifted = false;
    bool drawing = false;
    for (int k = 0; k < segments; ++k) {
        if (!clock.PenDownAfter(k)) {
            lifted = true;
            drawing = false;
            continue;
        }
        if (!drawing) {
            strokes.push_back({{At(clock.marks[k])}, false});
            drawing = true;
        }
        if (k + 1 == count) {
            // The closing segment of a whole trace: its points up to, not including, the first
            // mark, which a closed stroke returns to by itself.
            std::vector<Vector2>& points = strokes.back().points;
            ForEachPointBetween(clock, k, pieces, [&](double x, double y) {
                points.push_back({x, y});
            });
            if (lifted)
                points.push_back(At(clock.marks[0]));
            else
                strokes.back().closed = true;
        } else {
            AppendSegment(strokes.back().points, clock, k, pieces);
        }
    }
    // The stroke through the closing segment goes on into the one from the first mark.
    if (complete && lifted && strokes.size() > 1 && clock.PenDownAfter(count - 1) &&
        clock.PenDownAfter(0)) {
        std::vector<Vector2>& last = strokes.back().points;
        const std::vector<Vector2>& first = strokes.front().points;
        last.insert(last.end(), first.begin() + 1, first.end());
        strokes.erase(strokes.begin());
    }
    return strokes;
}
