#pragma once

#include <cmath>

#include "tarvel/clock/tarvel_clock.h"

class WorldWindow;

// The trace drawn as the chain's real path (smoothTrace set): each segment between two marks
// becomes the path the last tip takes between their times, at `pieces` evenly spaced times
// (pieces - 1 points strictly between the marks). The marks themselves, and so the files and
// the period, stay as they are; with smoothTrace clear, pieces is 1 and the trace is the
// design's polyline.
//
// Pieces are as many as keep each one within about kSmoothPiecePixels of the view (from a bound
// on the tip's speed: the sum of |length * rate|), at most kMaxSmoothPieces, and fewer when the
// whole trace would take more than kSmoothTraceBudget hand positions.
inline constexpr double kSmoothPiecePixels = 2.0;
inline constexpr int kMaxSmoothPieces = 64;
inline constexpr double kSmoothTraceBudget = 1 << 21;

int SmoothPieces(const TarvelClock& clock, const WorldWindow& view);

// The last tip at clock time t (the origin without hands).
inline void TipAt(const TarvelClock& clock, double t, double& x, double& y) {
    x = clock.origin.x;
    y = clock.origin.y;
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        const double angle = hand.rate * t + hand.phase;
        x += hand.length * std::cos(angle);
        y += hand.length * std::sin(angle);
    }
}

// Calls point(x, y) for the world points strictly between mark `mark` (at time mark *
// timeStep) and the time one step later, in order. Nothing for pieces <= 1.
template <typename Point>
void ForEachPointBetween(const TarvelClock& clock, int mark, int pieces, Point&& point) {
    for (int j = 1; j < pieces; ++j) {
        double x = 0.0;
        double y = 0.0;
        TipAt(clock, (mark + static_cast<double>(j) / pieces) * clock.timeStep, x, y);
        point(x, y);
    }
}
