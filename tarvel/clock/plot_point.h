#pragma once

#include <cstdint>

// A point of the clock picture: its world position, which the model computes, and the window
// pixel it was last projected to, which only Project writes. A new point is all zero.
struct PlotPoint {
    std::int32_t windowX = 0;  // pixels, y down
    std::int32_t windowY = 0;
    double x = 0.0;  // world units, y up
    double y = 0.0;

    bool operator==(const PlotPoint&) const = default;

    // Takes the world position of p; the window position stays as it was.
    void SetPosition(const PlotPoint& p) {
        x = p.x;
        y = p.y;
    }
};
