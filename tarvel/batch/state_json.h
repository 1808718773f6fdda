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
//             "offsetY", "pixelWidth", "pixelHeight", "keepAspect"}}
// ending with a line break.
std::string TarvelStateJson(const TarvelClock& clock, const WorldWindow& view);
