#pragma once

class TarvelClock;
class WorldWindow;

// A box of the world (y up), min corner to max corner.
struct WorldBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    bool operator==(const WorldBox&) const = default;
};

// The box of the figure the clock's trace draws: the last tip at the times of its marks, 0,
// timeStep, 2 timeStep, ..., over the whole trace (markCapacity marks; for a longer trace than
// kMaxExtentTimes, or one whose times would take more than kMaxExtentPositions hand positions,
// fewer times spread evenly over it), leaving out those with the pen lifted on both sides.
// Worked out from the hands, so it does not wait for the trace to be recorded.
inline constexpr int kMaxExtentTimes = 1 << 16;
inline constexpr long kMaxExtentPositions = 1L << 24;
WorldBox FigureExtent(const TarvelClock& clock);

// The part of the world the view shows, from its top-left pixel to its bottom-right one.
WorldBox VisibleBox(const WorldWindow& view);
bool Contains(const WorldBox& outer, const WorldBox& inner);

// Fits the view to the box, with a margin of a twentieth of its larger side on every side (0.2
// around a box that is a point): centred on it, the box as large as the window lets it be.
void FitViewToBox(WorldWindow& view, const WorldBox& box);
