#pragma once

#include <cstddef>
#include <vector>

#include "common/vector2.h"
#include "tarvel/clock/figure_strokes.h"

// The work done on a pen's strokes before they go to a plotter, so that it draws each line
// once, in few long moves, and travels little with the pen up. Any unit; the plots use page
// millimetres.

// Strokes whose ends meet (within `gap`) become one: a stroke continues with any later stroke
// that starts or ends where it ends, or is continued by one that ends or starts where it
// starts, turned round where need be. The strokes keep the order of their first parts; empty
// strokes go.
void JoinMeetingStrokes(std::vector<Polyline>& strokes, double gap);

// The stroke with as few of its points as keep every left-out point within tolerance of the
// line between the points kept (Ramer-Douglas-Peucker, without recursion); the ends stay.
Polyline SimplifyStroke(const Polyline& stroke, double tolerance);

// The distance the pen travels lifted: from `from` to the first stroke's start, then from each
// stroke's end to the next one's start.
double PenUpTravel(const std::vector<Polyline>& strokes, Vector2 from);
// The length drawn with the pen down.
double PenDownLength(const std::vector<Polyline>& strokes);
std::size_t PointCount(const std::vector<Polyline>& strokes);

// Orders the strokes for less pen-up travel, starting from `from`: next is always the stroke
// with the nearest end, turned round when that end is its last point. When that travels no less
// than the strokes as given, they stay as given, so ordering never lengthens the travel.
// Returns where the pen stops, at the last stroke's end (`from` without strokes).
Vector2 OrderStrokes(std::vector<Polyline>& strokes, Vector2 from);
