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
// The whole data must be well formed (a first command M or m). Each subpath that has a
// segment, from its moveto up to its closepath, the next moveto or the end, is one polyline (a
// closed curve either way: the last point joins the first), in the order of the data.
// Refused, with error set, for malformed data, data without a segment, more than maxPoints
// points in all, or coordinates that add up beyond a double's range; subpaths is then left as
// it was.
enum class SvgPathResult { kRead, kMalformed, kNoSegments, kTooManyPoints, kTooLarge };
SvgPathResult ParseSvgSubpaths(std::string_view data, std::size_t maxPoints,
                               std::vector<std::vector<CurveSample>>& subpaths, std::string& error);
// The first of those polylines; false with error set where ParseSvgSubpaths refuses.
bool ParseSvgPathData(std::string_view data, std::size_t maxPoints, std::vector<CurveSample>& curve,
                      std::string& error);

// One number of the path grammar starting at text[pos] (no spaces before it): true with pos
// just past it; false for anything else, or a number beyond a double's range.
bool ReadSvgNumber(std::string_view text, std::size_t& pos, double& value);
