#include "tarvel/plot/stroke_paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

double Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// From p to the nearest point of the segment from a to b.
double DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    if (!(squared > 0.0))
        return Distance(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0);
    return Distance(p, Vector2(a.x + t * dx, a.y + t * dy));
}

// Adds `other` to line's end (its first point being line's last), or before its start.
void Append(Polyline& line, const Polyline& other, bool reversed) {
    if (reversed)
        line.insert(line.end(), other.rbegin() + 1, other.rend());
    else
        line.insert(line.end(), other.begin() + 1, other.end());
}
void Prepend(Polyline& line, const Polyline& other, bool reversed) {
    if (reversed)
        line.insert(line.begin(), other.rbegin(), other.rend() - 1);
    else
        line.insert(line.begin(), other.begin(), other.end() - 1);
}

// Tries to grow line by stroke at one of its ends.
bool JoinOnto(Polyline& line, const Polyline& stroke, double gap) {
    const auto meet = [gap](Vector2 a, Vector2 b) { return Distance(a, b) <= gap; };
    if (meet(line.back(), stroke.front()))
        Append(line, stroke, false);
    else if (meet(line.back(), stroke.back()))
        Append(line, stroke, true);
    else if (meet(line.front(), stroke.back()))
        Prepend(line, stroke, false);
    else if (meet(line.front(), stroke.front()))
        Prepend(line, stroke, true);
    else
        return false;
    return true;
}

}  // namespace

void JoinMeetingStrokes(std::vector<Polyline>& strokes, double gap) {
    std::vector<bool> taken(strokes.size(), false);
    std::vector<Polyline> joined;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (taken[i] || strokes[i].empty())
            continue;
        taken[i] = true;
        Polyline line = std::move(strokes[i]);
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t j = i + 1; j < strokes.size(); ++j) {
                if (taken[j] || strokes[j].empty() || !JoinOnto(line, strokes[j], gap))
                    continue;
                taken[j] = true;
                grew = true;
            }
        }
        joined.push_back(std::move(line));
    }
    strokes = std::move(joined);
}

Polyline SimplifyStroke(const Polyline& stroke, double tolerance) {
    const std::size_t count = stroke.size();
    if (count < 3 || !(tolerance > 0.0))
        return stroke;
    std::vector<bool> keep(count, false);
    keep.front() = true;
    keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, count - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double worst = -1.0;
        std::size_t at = first;
        for (std::size_t k = first + 1; k < last; ++k) {
            const double d = DistanceToSegment(stroke[k], stroke[first], stroke[last]);
            if (d > worst) {
                worst = d;
                at = k;
            }
        }
        // A point not finite never compares greater: keep it rather than lose it silently.
        if (at != first && !(worst <= tolerance)) {
            keep[at] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    Polyline simple;
    for (std::size_t k = 0; k < count; ++k) {
        if (keep[k])
            simple.push_back(stroke[k]);
    }
    return simple;
}

double PenUpTravel(const std::vector<Polyline>& strokes, Vector2 from) {
    double travel = 0.0;
    for (const Polyline& stroke : strokes) {
        if (stroke.empty())
            continue;
        travel += Distance(from, stroke.front());
        from = stroke.back();
    }
    return travel;
}

double PenDownLength(const std::vector<Polyline>& strokes) {
    double length = 0.0;
    for (const Polyline& stroke : strokes) {
        for (std::size_t k = 1; k < stroke.size(); ++k)
            length += Distance(stroke[k - 1], stroke[k]);
    }
    return length;
}

std::size_t PointCount(const std::vector<Polyline>& strokes) {
    std::size_t count = 0;
    for (const Polyline& stroke : strokes)
        count += stroke.size();
    return count;
}

Vector2 OrderStrokes(std::vector<Polyline>& strokes, Vector2 from) {
    std::erase_if(strokes, [](const Polyline& s) { return s.empty(); });
    const double before = PenUpTravel(strokes, from);
    std::vector<Polyline> rest = strokes;
    std::vector<Polyline> ordered;
    ordered.reserve(rest.size());
    Vector2 at = from;
    while (!rest.empty()) {
        std::size_t best = 0;
        bool reverse = false;
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < rest.size(); ++j) {
            const double toStart = Distance(at, rest[j].front());
            const double toEnd = Distance(at, rest[j].back());
            if (toStart < nearest) {
                nearest = toStart;
                best = j;
                reverse = false;
            }
            if (toEnd < nearest) {
                nearest = toEnd;
                best = j;
                reverse = true;
            }
        }
        Polyline next = std::move(rest[best]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(best));
        if (reverse)
            std::reverse(next.begin(), next.end());
        at = next.back();
        ordered.push_back(std::move(next));
    }
    if (PenUpTravel(ordered, from) < before)
        strokes = std::move(ordered);
    return strokes.empty() ? from : strokes.back().back();
}
