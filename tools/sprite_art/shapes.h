#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace sprite_art {

// Picture coordinates in pixels: x to the right, y down; pixel (x, y) covers [x, x + 1) by
// [y, y + 1), so its centre is (x + 0.5, y + 0.5). Angles are in radians from the +x axis
// towards +y, i.e. clockwise on screen.
struct Point {
    double x = 0;
    double y = 0;
};

// A shape is a signed distance in pixels: negative inside, positive outside. Filling only
// looks at the sign; Grow and Stroke use the magnitude, which is exact for circles, segments,
// boxes and polygons and a close approximation near the edge for ellipses.
using Shape = std::function<double(Point)>;

Shape Circle(Point centre, double radius);
Shape Ellipse(Point centre, double radiusX, double radiusY);
// A capsule: every point no farther than width / 2 from the segment a-b.
Shape Segment(Point a, Point b, double width);
// Capsules along consecutive points (an open curve drawn with a round pen).
Shape Polyline(std::vector<Point> points, double width);
// A closed polygon; the winding direction does not matter (even-odd inside test).
Shape Polygon(std::vector<Point> points);
// An axis-aligned box from its corners, with rounded corners of the given radius.
Shape Box(Point min, Point max, double cornerRadius = 0);

Shape Union(std::initializer_list<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The shape widened by `by` pixels all round (narrowed when negative).
Shape Grow(Shape s, double by);
// A band of the given width centred on the shape's edge.
Shape Stroke(Shape s, double width);
Shape Translated(Shape s, Point by);
// The shape turned by `radians` about `centre`.
Shape Rotated(Shape s, Point centre, double radians);

// Points on the ellipse arc from angle `from` to `to`, both ends included.
std::vector<Point> ArcPoints(Point centre, double radiusX, double radiusY, double from, double to,
                             int segments);

constexpr double kPi = 3.14159265358979323846;

}  // namespace sprite_art
