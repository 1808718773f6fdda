/*
 * Builds shapes as closures and combines small ones into larger ones. Each factory captures its
 * arguments by value, so a shape does not depend on the lifetime of the points or shapes it was
 * made from. The distance is worked out when a caller samples a point: a combined shape then calls
 * its operands, so the cost of a sample grows with the nesting.
 */
#include "tools/sprite_art/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sprite_art {

namespace {

double Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double SegmentDistance(Point p, Point a, Point b) {
    double abx = b.x - a.x, aby = b.y - a.y;
    double apx = p.x - a.x, apy = p.y - a.y;
    double len2 = abx * abx + aby * aby;
    // A zero-length segment takes t = 0, which avoids dividing by zero and measures to a. The
    // clamp makes the ends round: with a (0, 0), b (10, 0) and p (13, 4), t = 1.3 becomes 1 and
    // the distance is 5.
    double t = len2 > 0 ? std::clamp((apx * abx + apy * aby) / len2, 0.0, 1.0) : 0.0;
    return Length(apx - t * abx, apy - t * aby);
}

}  // namespace

Shape Circle(Point c, double r) {
    return [=](Point p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

Shape Ellipse(Point c, double rx, double ry) {
    // Distance estimate: the implicit value divided by its gradient length. Exact on the
    // edge, close nearby, which is all that outlines and strokes need.
    return [=](Point p) {
        double u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
        double k = Length(u, v);
        // At the centre the gradient length is zero too, so the estimate would be 0 / 0.
        if (k == 0)
            return -std::min(rx, ry);
        double g = Length(u / rx, v / ry);
        // With rx 10, ry 5 and a point 12 right of the centre, k = 1.2, g = 0.12 and the result is
        // 2.
        return k * (k - 1) / g;
    };
}

Shape Segment(Point a, Point b, double width) {
    return [=](Point p) { return SegmentDistance(p, a, b) - width / 2; };
}

Shape Polyline(std::vector<Point> pts, double width) {
    return [pts = std::move(pts), width](Point p) {
        double d = 1e9;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
        return d - width / 2;
    };
}

Shape Polygon(std::vector<Point> pts) {
    return [pts = std::move(pts)](Point p) {
        double d = 1e9;
        bool inside = false;
        // Starting j at the last point adds the closing edge.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            d = std::min(d, SegmentDistance(p, a, b));
            // The uneven comparison counts a vertex shared by two edges once and rejects
            // horizontal edges before the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Box(Point lo, Point hi, double r) {
    double cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    // The half sizes shrink by r here and the distance drops by r below, so rounding leaves the
    // outer size unchanged.
    double hx = (hi.x - lo.x) / 2 - r, hy = (hi.y - lo.y) / 2 - r;
    return [=](Point p) {
        double qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
        return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    };
}

Shape Union(std::initializer_list<Shape> shapes) {
    return [list = std::vector<Shape>(shapes)](Point p) {
        double d = 1e9;
        for (const Shape& s : list)
            d = std::min(d, s(p));
        return d;
    };
}

Shape Intersect(Shape a, Shape b) {
    // The sign is exact, but outside a corner the larger distance can fall short of the true one.
    return [a = std::move(a), b = std::move(b)](Point p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Point p) { return std::max(a(p), -b(p)); };
}

Shape Grow(Shape s, double by) {
    return [s = std::move(s), by](Point p) { return s(p) - by; };
}

Shape Stroke(Shape s, double width) {
    return [s = std::move(s), width](Point p) { return std::abs(s(p)) - width / 2; };
}

Shape Translated(Shape s, Point by) {
    return [s = std::move(s), by](Point p) { return s({p.x - by.x, p.y - by.y}); };
}

Shape Rotated(Shape s, Point c, double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // Sample the unrotated shape at the point turned back by the angle.
    return [s = std::move(s), c, cs, sn](Point p) {
        double dx = p.x - c.x, dy = p.y - c.y;
        return s({c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs});
    };
}

std::vector<Point> ArcPoints(Point c, double rx, double ry, double from, double to, int segments) {
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        // Needs segments of at least 1, as it is the divisor.
        double a = from + (to - from) * i / segments;
        pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return pts;
}

}  // namespace sprite_art
