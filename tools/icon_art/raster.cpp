/*
 * Paints a drawing into pixels by way of signed distances. Each element gives up to two layers,
 * its fill and then its stroke, and each layer is blended over the whole picture in list order.
 * Colours stay in floating point until the last step, so rounding does not build up from layer to
 * layer.
 */
#include "tools/icon_art/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace icon_art {

namespace {

using sprite_art::Shape;

// The shape is called with a point in icon units and gives the distance to its edge, negative
// inside.
struct Layer {
    Shape shape;
    Rgba colour;
};

Shape Outline(const Element& e) {
    switch (e.kind) {
        case Element::Kind::kBox:
            return sprite_art::Box(e.points[0], e.points[1], e.radiusX);
        case Element::Kind::kCircle:
            return sprite_art::Circle(e.points[0], e.radiusX);
        case Element::Kind::kEllipse:
            return sprite_art::Ellipse(e.points[0], e.radiusX, e.radiusY);
        // Joins the vertices all round whether or not the path is closed, so Rasterize asks for
        // this only when it is.
        case Element::Kind::kPath:
            return sprite_art::Polygon(e.points);
    }
    return {};
}

Shape StrokeShape(const Element& e) {
    if (e.kind != Element::Kind::kPath)
        return sprite_art::Stroke(Outline(e), e.strokeWidth);
    // A polyline does not close by itself: the first vertex is repeated at the end to draw the
    // joining edge.
    std::vector<Point> points = e.points;
    if (e.closed)
        points.push_back(points.front());
    return sprite_art::Polyline(std::move(points), e.strokeWidth);
}

struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;
};

// Source over destination, both straight alpha.
void Blend(Pixel& dst, Rgba colour, double coverage) {
    const double sa = colour.a / 255.0 * coverage;
    // Besides saving work, this keeps oa above zero for the division in mix.
    if (sa <= 0)
        return;
    // Opaque white at half coverage over opaque black: sa is 0.5, oa is 0.5 + 1 * 0.5 = 1, and
    // each channel becomes 0.5.
    const double oa = sa + dst.a * (1 - sa);
    auto mix = [&](double s, double d) { return (s / 255.0 * sa + d * dst.a * (1 - sa)) / oa; };
    dst.r = mix(colour.r, dst.r);
    dst.g = mix(colour.g, dst.g);
    dst.b = mix(colour.b, dst.b);
    dst.a = oa;
}

std::uint8_t Byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

std::vector<Rgba> Rasterize(const Drawing& drawing, int size) {
    std::vector<Layer> layers;
    for (const Element& e : drawing.elements) {
        // The fill goes in before the stroke, so the inner half of the stroke covers the edge of
        // the fill.
        if (e.fill.a != 0 && (e.kind != Element::Kind::kPath || e.closed))
            layers.push_back({Outline(e), e.fill});
        if (e.stroke.a != 0 && e.strokeWidth > 0)
            layers.push_back({StrokeShape(e), e.stroke});
    }
    const double scale = size / kSide;  // pixels per icon unit
    std::vector<Pixel> pixels(static_cast<std::size_t>(size) * size);
    for (const Layer& layer : layers) {
        for (int y = 0; y < size; ++y) {
            Pixel* row = &pixels[static_cast<std::size_t>(y) * size];
            for (int x = 0; x < size; ++x) {
                // The pixel's centre in icon units: at size 16 a pixel is 16 units wide and the
                // first one is sampled at 8.
                const Point p{(x + 0.5) / scale, (y + 0.5) / scale};
                // The distance is turned into pixels, so the soft edge is one pixel wide at every
                // size: an edge through the pixel's centre gives 0.5, half a pixel inside gives 1
                // and half a pixel outside gives 0.
                const double coverage = std::clamp(0.5 - layer.shape(p) * scale, 0.0, 1.0);
                Blend(row[x], layer.colour, coverage);
            }
        }
    }
    std::vector<Rgba> out(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        out[i] = {Byte(pixels[i].r), Byte(pixels[i].g), Byte(pixels[i].b), Byte(pixels[i].a)};
    return out;
}

}  // namespace icon_art
