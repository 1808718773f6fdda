#include "tarvel/clock/figure_strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tarvel/clock/display_style.h"
#include "tarvel/clock/smooth_trace.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/clock/trace_strokes.h"

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
// Swept angles this close to none or to a full turn count as rays that coincide: the full disk.
constexpr double kSameRay = 1e-9;

Vector2 At(const PlotPoint& p) {
    return {p.x, p.y};
}

Vector2 Pivot(const TarvelClock& clock, int i) {
    return At(i == 0 ? clock.origin : clock.tips[i - 1]);
}

// Counter-clockwise around centre from angle start through swept radians.
void AddArc(Polyline& line, Vector2 centre, double radius, double start, double swept) {
    const int pieces = std::max(2, static_cast<int>(std::ceil(swept / kTurn * kArcPointsPerTurn)));
    for (int j = 0; j <= pieces; ++j) {
        const double angle = start + swept * j / pieces;
        line.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
}

// The outline of the wedge the picture fills, counter-clockwise from the ray through `from` to
// the ray through `to`: the whole circle when the rays coincide.
Polyline PieOutline(Vector2 centre, double radius, Vector2 from, Vector2 to) {
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const double end = std::atan2(to.y - centre.y, to.x - centre.x);
    double swept = std::fmod(end - start, kTurn);
    if (swept < 0.0)
        swept += kTurn;
    Polyline line;
    if (swept < kSameRay || swept > kTurn - kSameRay) {
        AddArc(line, centre, radius, 0.0, kTurn);
        return line;
    }
    line.push_back(centre);
    AddArc(line, centre, radius, start, swept);
    line.push_back(centre);
    return line;
}

bool XorStyle(int style) {
    return style == DISPLAY_PIES || style == DISPLAY_DISKS;
}

void AddHandStrokes(const TarvelClock& clock, int i, std::vector<Polyline>& strokes) {
    const Hand& hand = clock.hands[i];
    const Vector2 pivot = Pivot(clock, i);
    const Vector2 tip = At(clock.tips[i]);
    if (clock.displayStyle == DISPLAY_HANDS) {
        strokes.push_back({pivot, tip});
        return;
    }
    const double radius = std::fabs(hand.length);
    if (!(radius > 0.0))
        return;
    if (clock.displayStyle == DISPLAY_DISKS) {
        Polyline circle;
        AddArc(circle, pivot, radius, 0.0, kTurn);
        strokes.push_back(std::move(circle));
        return;
    }
    // The starting direction as the picture converts it: the length keeps its sign.
    const Vector2 start(pivot.x + hand.length * std::cos(hand.phase),
                        pivot.y + hand.length * std::sin(hand.phase));
    strokes.push_back(hand.rate > 0.0 ? PieOutline(pivot, radius, start, tip)
                                      : PieOutline(pivot, radius, tip, start));
}

void AddHandPens(const TarvelClock& clock, std::vector<FigurePen>& pens) {
    if (clock.displayStyle != DISPLAY_HANDS && !XorStyle(clock.displayStyle))
        return;
    const std::size_t first = pens.size();
    for (int i = 0; i < clock.handCount; ++i) {
        const Color color = clock.hands[i].color;
        auto pen = std::find_if(pens.begin() + static_cast<std::ptrdiff_t>(first), pens.end(),
                                [&](const FigurePen& p) { return p.color == color; });
        if (pen == pens.end()) {
            char name[16];
            std::snprintf(name, sizeof name, "hands #%02x%02x%02x", ColorRed(color),
                          ColorGreen(color), ColorBlue(color));
            pens.push_back({name, color, {}});
            pen = pens.end() - 1;
        }
        AddHandStrokes(clock, i, pen->strokes);
    }
    if (clock.displayStyle == DISPLAY_DISKS && clock.handCount > 0) {
        Polyline chain{At(clock.origin)};
        for (int i = 0; i < clock.handCount; ++i)
            chain.push_back(At(clock.tips[i]));
        pens.push_back({"chain", kBlack, {std::move(chain)}});
    }
}

}  // namespace

namespace {

std::vector<Polyline> TracePolylines(const TarvelClock& clock, const WorldWindow& view) {
    std::vector<Polyline> lines;
    for (TraceStroke& stroke : TraceStrokes(clock, SmoothPieces(clock, view))) {
        if (stroke.points.empty())
            continue;
        if (stroke.closed)
            stroke.points.push_back(stroke.points.front());
        lines.push_back(std::move(stroke.points));
    }
    return lines;
}

}  // namespace

std::vector<FigurePen> FigurePens(const TarvelClock& clock, const WorldWindow& view, bool hands) {
    std::vector<FigurePen> pens;
    pens.push_back({"trace", kBlack, TracePolylines(clock, view)});
    if (hands)
        AddHandPens(clock, pens);
    return pens;
}

bool BoxOfPens(const std::vector<FigurePen>& pens, WorldBox& box) {
    bool any = false;
    for (const FigurePen& pen : pens) {
        for (const Polyline& stroke : pen.strokes) {
            for (const Vector2& p : stroke) {
                if (!any) {
                    box = {p.x, p.y, p.x, p.y};
                    any = true;
                    continue;
                }
                box.minX = std::min(box.minX, p.x);
                box.minY = std::min(box.minY, p.y);
                box.maxX = std::max(box.maxX, p.x);
                box.maxY = std::max(box.maxY, p.y);
            }
        }
    }
    return any;
}
