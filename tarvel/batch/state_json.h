#pragma once

#include <string>

class TarvelClock;
class WorldWindow;

// The clock and its view as JSON, field names as the model's:
//   {"time", "timeStep", "handCount", "selectedHand", "capacity", "markCapacity", "markCount",
//    "displayStyle", "eraseOldImages", "presetType",
//    "hands": [{"color", "rate", "length", "phase"} for every record],
//    "tips": [[x, y] for the active hands], "marks": [[x, y] for the recorded marks],
//    "view": {"center": [x, y], "halfWidth", "halfHeight", "scaleX", "scaleY", "offsetX",
//             "offsetY", "pixelWidth", "pixelHeight", "keepAspect"},
//    "figure": {"period", "periodTicks", "rotationalSymmetry", "mirror"}}
// ending with a line break. The figure is AnalyzeFigure's (figure_info.h): the period in clock
// time, its ticks and the order of rotational symmetry are null when the figure does not close.

std::string TarvelStateJson(const TarvelClock& clock, const WorldWindow& view);
