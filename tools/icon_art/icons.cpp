/*
 * Describes the two program icons as lists of elements in a square of 256 units; nothing is
 * painted here. Small helpers fill in the fields that each kind of element uses, and the icon
 * functions append the results. The order of the appends is the painting order, so moving a line
 * changes what covers what.
 */
#include <cmath>
#include <utility>

#include "tools/icon_art/drawing.h"

namespace icon_art {

namespace {

using sprite_art::kPi;

// Leaving out the stroke gives alpha 0 and width 0, which means no outline.
Element Box(Point min, Point max, double corner, Rgba fill, Rgba stroke = {}, double width = 0) {
    Element e;
    e.kind = Element::Kind::kBox;
    e.points = {min, max};
    e.radiusX = corner;
    e.fill = fill;
    e.stroke = stroke;
    e.strokeWidth = width;
    return e;
}

Element Disc(Point centre, double radius, Rgba fill, Rgba stroke = {}, double width = 0) {
    Element e;
    e.kind = Element::Kind::kCircle;
    e.points = {centre};
    e.radiusX = radius;
    e.fill = fill;
    e.stroke = stroke;
    e.strokeWidth = width;
    return e;
}

// Has no fill, so whatever was added before it shows through the middle.
Element Ring(Point centre, double rx, double ry, Rgba stroke, double width) {
    Element e;
    e.kind = Element::Kind::kEllipse;
    e.points = {centre};
    e.radiusX = rx;
    e.radiusY = ry;
    e.stroke = stroke;
    e.strokeWidth = width;
    return e;
}

// Give a fill only to a closed path: the rasteriser does not fill open ones.
Element Path(std::vector<Point> points, bool closed, Rgba stroke, double width, Rgba fill = {}) {
    Element e;
    e.kind = Element::Kind::kPath;
    e.points = std::move(points);
    e.closed = closed;
    e.fill = fill;
    e.stroke = stroke;
    e.strokeWidth = width;
    return e;
}

constexpr Rgba kOutline{32, 32, 48, 255};

}  // namespace

// A small world: an earth going round a sun, with a face chasing it along its orbit, over the
// blue of the default backgrounds.
Drawing KivraIcon() {
    Drawing d;
    // The stroke is centred on the edge, so the box reaches from 12 to 244 and leaves a clear
    // margin of 12 units.
    d.elements.push_back(Box({16, 16}, {240, 240}, 36, {58, 110, 190, 255}, kOutline, 8));
    // Added before the discs, so that they cover the orbit where it passes behind them.
    d.elements.push_back(Ring({128, 132}, 92, 52, {220, 230, 255, 255}, 6));
    d.elements.push_back(Disc({128, 132}, 40, {255, 204, 40, 255}, {200, 110, 20, 255}, 6));
    d.elements.push_back(Disc({210, 150}, 22, {40, 150, 230, 255}, kOutline, 5));
    d.elements.push_back(Path({{200, 142}, {212, 136}, {220, 148}, {208, 160}}, true,
                              {40, 160, 70, 255}, 4, {60, 180, 80, 255}));
    d.elements.push_back(Disc({60, 96}, 26, {250, 226, 170, 255}, kOutline, 5));
    d.elements.push_back(Disc({51, 90}, 4, kOutline));
    d.elements.push_back(Disc({69, 90}, 4, kOutline));
    // With y down, the middle points at 110 lie below the ends at 104, which makes the mouth a
    // smile.
    d.elements.push_back(Path({{48, 104}, {55, 110}, {65, 110}, {72, 104}}, false, kOutline, 4));
    return d;
}

// The trace of a chain of three hands, with the hands drawn where the chain stands, on paper.
Drawing TarvelIcon() {
    Drawing d;
    d.elements.push_back(Box({16, 16}, {240, 240}, 36, {250, 248, 240, 255}, kOutline, 8));
    // Together the hands reach 102 units, so the trace stays between 26 and 230 and, with half its
    // stroke, clear of the border's inner edge at 20.
    const double lengths[] = {56, 30, 16};
    // Turns of each hand per round of the trace. They must be whole numbers for the curve to
    // close; a negative rate turns the other way.
    const double rates[] = {1, -4, 11};
    const Point centre{128, 128};
    // Adds up the first hands of the chain, so 0 gives the centre and 3 the free end. The quarter
    // turn taken off makes the hands point up at t = 0, where the free end is (128, 26).
    auto tip = [&](double t, int hands) {
        Point p = centre;
        for (int i = 0; i < hands; ++i) {
            p.x += lengths[i] * std::cos(rates[i] * t - kPi / 2);
            p.y += lengths[i] * std::sin(rates[i] * t - kPi / 2);
        }
        return p;
    };
    std::vector<Point> trace;
    constexpr int kSteps = 180;
    // Steps of 2 degrees that stop one short of the full turn, because the closed path joins the
    // last point to the first.
    for (int i = 0; i < kSteps; ++i)
        trace.push_back(tip(2 * kPi * i / kSteps, 3));
    d.elements.push_back(Path(std::move(trace), true, {200, 40, 60, 255}, 7));
    // At 2 pi / 5 all three hands point the same way, since 72, -288 and 792 degrees are one
    // direction; the 0.12 added bends the chain.
    const double t = 2 * kPi / 5 + 0.12;  // near a loop, the chain a little bent
    const Rgba handColours[] = {{30, 90, 200, 255}, {20, 150, 90, 255}, {230, 150, 20, 255}};
    for (int i = 0; i < 3; ++i)
        d.elements.push_back(Path({tip(t, i), tip(t, i + 1)}, false, handColours[i], 9));
    // One joint more than there are hands, counting both ends of the chain. Added last, the discs
    // cover the ends of the hands.
    for (int i = 0; i <= 3; ++i)
        d.elements.push_back(Disc(tip(t, i), 6, kOutline));
    return d;
}

}  // namespace icon_art
