#pragma once

#include "common/vector2.h"

// Edge flags returned by Wrap, Clamp and Bounce: where the point was before it was moved.
// Top is the larger y.
enum EdgeFlags : int {
    EDGE_LEFT = 1,
    EDGE_TOP = 2,
    EDGE_RIGHT = 4,
    EDGE_BOTTOM = 8,
};

// An axis-aligned rectangle in world units with lo.x <= hi.x and lo.y <= hi.y. Points exactly
// on an edge count as inside: every test below is strict.
struct RealRect {
    Vector2 lo;
    Vector2 hi;

    constexpr RealRect() = default;
    // Orders the corners per axis, so any two opposite corners make the same rectangle.
    RealRect(double loX, double loY, double hiX, double hiY);

    double Width() const { return hi.x - lo.x; }
    double Height() const { return hi.y - lo.y; }

    // A point drawn uniformly inside; takes two Random01 draws, y first, then x.
    Vector2 RandomPoint() const;

    // Moves an outside point back by one width or height, at most once per axis.
    int Wrap(Vector2& p) const;
    // Moves an outside point onto the nearest edge.
    int Clamp(Vector2& p) const;
    // Clamp, then turns the direction's components inward (set, not negated, so a direction
    // that already points inside stays as it is).
    int Bounce(Vector2& p, Vector2& direction) const;
};
