#pragma once

#include <vector>

#include "common/vector2.h"

class TarvelClock;

// One stroke of the trace: the pen goes down at the first point and through the others in turn.
struct TraceStroke {
    std::vector<Vector2> points;  // world units, y up
    bool closed = false;          // the last point joins the first: a whole trace, never lifted

    bool operator==(const TraceStroke&) const = default;
};

// The trace as the picture draws it, in world units: the recorded marks in order, split where
// the pen is lifted (TarvelClock::PenDownAfter), with `pieces` - 1 points of the chain's real
// path between two marks (pieces from SmoothPieces; 1: the marks alone). A complete trace never
// lifted is one closed stroke; a lifted trace whose closing segment is drawn continues its last
// stroke through the first mark into the first one. A trace of one mark is the line from it to
// itself. Marks with a lifted segment on both sides belong to no stroke.
std::vector<TraceStroke> TraceStrokes(const TarvelClock& clock, int pieces = 1);
