#pragma once

#include <string>
#include <vector>

#include "common/vector2.h"
#include "platform/gfx/color.h"
#include "tarvel/clock/figure_extent.h"

class TarvelClock;
class WorldWindow;

// The figure as a pen draws it: strokes, each a polyline of world points (y up) drawn without
// lifting the pen, in the order the picture draws them.
using Polyline = std::vector<Vector2>;

// One pen of the figure: what is drawn in one colour, as the figure's SVG layers have it.
struct FigurePen {
    std::string name;  // "trace", "hands #rrggbb", "chain"
    Color color;
    std::vector<Polyline> strokes;
};

// The trace first (TraceStrokes, as finely as the view draws it, a closed stroke ending at its
// first point again); with hands, the hands at the current time by style, one pen a colour in the
// order of the hands (segments; or the outlines of the pies or disks, arcs as polylines of
// kArcPointsPerTurn points a turn), and for disks the thin chain last.
inline constexpr int kArcPointsPerTurn = 256;
std::vector<FigurePen> FigurePens(const TarvelClock& clock, const WorldWindow& view, bool hands);

// The box of every point of the pens; nothing drawn gives false.
bool BoxOfPens(const std::vector<FigurePen>& pens, WorldBox& box);
