/*
 * Picks random points in a rectangle and brings stray points back by wrapping, clamping or
 * bouncing. The flags combine per axis, so a point beyond both the left and top edges returns 3. A
 * NaN coordinate fails the comparisons in Wrap and Clamp and passes through unflagged.
 */
#include "common/real_rect.h"

#include <cmath>
#include <utility>

#include "common/random.h"

RealRect::RealRect(double loX, double loY, double hiX, double hiY) : lo(loX, loY), hi(hiX, hiY) {
    // Corners (5, 1) and (2, 8) become lo (2, 1) and hi (5, 8).
    if (lo.x > hi.x)
        std::swap(lo.x, hi.x);
    if (lo.y > hi.y)
        std::swap(lo.y, hi.y);
}

Vector2 RealRect::RandomPoint() const {
    // The order of the two draws is part of the program's random sequence.
    double y = lo.y + Random01() * (hi.y - lo.y);
    double x = lo.x + Random01() * (hi.x - lo.x);
    return {x, y};
}

int RealRect::Wrap(Vector2& p) const {
    int flags = 0;
    // With x from 0 to 10, -3 becomes 7, but -25 becomes -15 and is still outside.
    if (p.x < lo.x) {
        p.x += hi.x - lo.x;
        flags |= EDGE_LEFT;
    }
    if (p.x > hi.x) {
        p.x += lo.x - hi.x;
        flags |= EDGE_RIGHT;
    }
    if (p.y < lo.y) {
        p.y += hi.y - lo.y;
        flags |= EDGE_BOTTOM;
    }
    if (p.y > hi.y) {
        p.y += lo.y - hi.y;
        flags |= EDGE_TOP;
    }
    return flags;
}

int RealRect::Clamp(Vector2& p) const {
    int flags = 0;
    if (p.x < lo.x) {
        p.x = lo.x;
        flags |= EDGE_LEFT;
    }
    if (p.x > hi.x) {
        p.x = hi.x;
        flags |= EDGE_RIGHT;
    }
    if (p.y < lo.y) {
        p.y = lo.y;
        flags |= EDGE_BOTTOM;
    }
    if (p.y > hi.y) {
        p.y = hi.y;
        flags |= EDGE_TOP;
    }
    return flags;
}

int RealRect::Bounce(Vector2& p, Vector2& direction) const {
    // Clamp has already moved p, so only its flags still tell which edges were crossed.
    int flags = Clamp(p);
    if (flags & EDGE_LEFT)
        direction.x = std::fabs(direction.x);
    if (flags & EDGE_RIGHT)
        direction.x = -std::fabs(direction.x);
    if (flags & EDGE_TOP)
        direction.y = -std::fabs(direction.y);
    if (flags & EDGE_BOTTOM)
        direction.y = std::fabs(direction.y);
    return flags;
}
