#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tarvel/clock/curve_fit.h"

// The path data of an SVG path element (its "d" attribute) as a polyline: the commands M/m,
// L/l, H/h, V/v, C/c, S/s, Q/q, T/t, A/a and Z/z with SVG's grammar (numbers like "-1.5e3",
// ".5", "1-2" for 1 and -2, flags as single digits, a command letter repeated by its next
// arguments, lines after a moveto's first pair). Curves and arcs are flattened into short lines.
// Coordinates stay as the path gives them (SVG's y points down).
//
// The whole data must be well formed (a first command M or m); the polyline is the first
// subpath that has a segment, from its moveto up to its closepath, the next moveto or the end
// (a closed curve either way: the last point joins the first). False, with error set, for
// malformed data, data without a segment, a polyline of more than maxPoints points, or one
// whose coordinates add up beyond a double's range.
bool ParseSvgPathData(std::string_view data, std::size_t maxPoints, std::vector<CurveSample>& curve,
                      std::string& error);
