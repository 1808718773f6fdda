#include "tarvel/clock/figure_extent.h"

#include <algorithm>
#include <cmath>

#include "common/world_window.h"
#include "tarvel/clock/tarvel_clock.h"

WorldBox FigureExtent(const TarvelClock& clock) {
    const int marks = std::max(clock.markCapacity, 1);
    const int byHands = static_cast<int>(kMaxExtentPositions / std::max(clock.handCount, 1));
    const int times = std::max(1, std::min({marks, kMaxExtentTimes, byHands}));
    // Spread over the trace: the marks' own times when there are few enough.
    const double step = clock.timeStep * (static_cast<double>(marks) / times);
    WorldBox box{clock.origin.x, clock.origin.y, clock.origin.x, clock.origin.y};
    bool first = true;
    const std::vector<PenUpSpan>& spans = clock.penUpSpans;
    for (int k = 0; k < times; ++k) {
        const double t = k * step;
        // A point with the pen up on both sides of it is not drawn.
        if (!spans.empty() && OverlapsPenUp(spans, t - clock.timeStep, t) &&
            OverlapsPenUp(spans, t, t + clock.timeStep))
            continue;
        double x = clock.origin.x;
        double y = clock.origin.y;
        for (int i = 0; i < clock.handCount; ++i) {
            const Hand& hand = clock.hands[i];
            const double angle = hand.rate * t + hand.phase;
            x += hand.length * std::cos(angle);
            y += hand.length * std::sin(angle);
        }
        if (first) {
            box = {x, y, x, y};
            first = false;
            continue;
        }
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}

WorldBox VisibleBox(const WorldWindow& view) {
    const Vector2 topLeft = view.PixelToWorld(0, 0);
    const Vector2 bottomRight = view.PixelToWorld(view.pixelWidth, view.pixelHeight);
    return {std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
            std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y)};
}

bool Contains(const WorldBox& outer, const WorldBox& inner) {
    return inner.minX >= outer.minX && inner.maxX <= outer.maxX && inner.minY >= outer.minY &&
           inner.maxY <= outer.maxY;
}

void FitViewToBox(WorldWindow& view, const WorldBox& box) {
    const double side = std::max(box.maxX - box.minX, box.maxY - box.minY);
    const double margin = side > 0.0 ? side / 20 : 0.2;
    view.SetWorldRect(box.minX - margin, box.minY - margin, box.maxX + margin, box.maxY + margin);
}
