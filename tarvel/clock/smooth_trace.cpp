#include "tarvel/clock/smooth_trace.h"

#include <algorithm>

#include "common/world_window.h"

int SmoothPieces(const TarvelClock& clock, const WorldWindow& view) {
    if (!clock.smoothTrace)
        return 1;
    double speed = 0.0;  // world units per unit of clock time, at most
    for (int i = 0; i < clock.handCount; ++i)
        speed += std::fabs(clock.hands[i].length * clock.hands[i].rate);
    const double scale = std::max(std::fabs(view.scaleX), std::fabs(view.scaleY));
    const double pixels = speed * clock.timeStep * scale;
    double pieces = std::ceil(pixels / kSmoothPiecePixels);
    const double positions =
        static_cast<double>(std::max(clock.markCapacity, 1)) * std::max(clock.handCount, 1);
    pieces = std::min({pieces, static_cast<double>(kMaxSmoothPieces),
                       std::floor(kSmoothTraceBudget / positions)});
    // Not a number (a hand beyond all bounds) is no smoothing either.
    return pieces >= 1.0 ? static_cast<int>(pieces) : 1;
}
