/*
 * Writes a drawing as an SVG document whose view box is the icon's own square, so coordinates go
 * out unscaled. Each element becomes one tag in list order, which is also the order in which SVG
 * paints. The switch writes the tag's name and geometry, and Paint adds the colours shared by all
 * kinds.
 */
#include "tools/icon_art/svg_text.h"

#include <cstdio>

namespace icon_art {

namespace {

// Six significant digits without trailing zeros: 10 gives "10", 4.5 gives "4.5".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Eight characters hold the hash sign, six digits and the terminator. Alpha is left out here and
// written by Paint as an opacity.
std::string Colour(Rgba c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Paint(const Element& e) {
    std::string s;
    // "none" has to be spelled out, because SVG fills a shape black when the attribute is missing.
    s += e.fill.a != 0 ? " fill=\"" + Colour(e.fill) + "\"" : std::string(" fill=\"none\"");
    // An opaque fill needs no attribute, as 1 is the default; an alpha of 128 is written as
    // 0.501961.
    if (e.fill.a != 0 && e.fill.a != 255)
        s += " fill-opacity=\"" + Number(e.fill.a / 255.0) + "\"";
    // The same condition as in Rasterize, so both outputs leave out the same strokes. Round joins
    // and caps must be named, since SVG's defaults are mitred and butt.
    if (e.stroke.a != 0 && e.strokeWidth > 0) {
        s += " stroke=\"" + Colour(e.stroke) + "\" stroke-width=\"" + Number(e.strokeWidth) +
             "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        if (e.stroke.a != 255)
            s += " stroke-opacity=\"" + Number(e.stroke.a / 255.0) + "\"";
    }
    return s;
}

}  // namespace

std::string SvgText(const Drawing& drawing) {
    const std::string side = Number(kSide);
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (const Element& e : drawing.elements) {
        // Every element needs at least one point, and a box needs two.
        const Point& p = e.points.front();
        switch (e.kind) {
            case Element::Kind::kBox: {
                const Point& q = e.points[1];
                // SVG takes a size instead of a second corner: (16, 16) to (240, 240) gives a
                // width of 224. Without ry, the corner radius rx counts for both directions.
                s += "  <rect x=\"" + Number(p.x) + "\" y=\"" + Number(p.y) + "\" width=\"" +
                     Number(q.x - p.x) + "\" height=\"" + Number(q.y - p.y) + "\" rx=\"" +
                     Number(e.radiusX) + "\"";
                break;
            }
            case Element::Kind::kCircle:
                s += "  <circle cx=\"" + Number(p.x) + "\" cy=\"" + Number(p.y) + "\" r=\"" +
                     Number(e.radiusX) + "\"";
                break;
            case Element::Kind::kEllipse:
                s += "  <ellipse cx=\"" + Number(p.x) + "\" cy=\"" + Number(p.y) + "\" rx=\"" +
                     Number(e.radiusX) + "\" ry=\"" + Number(e.radiusY) + "\"";
                break;
            case Element::Kind::kPath: {
                // A polygon joins its last vertex to the first by itself, so the first is not
                // repeated here.
                s += e.closed ? "  <polygon points=\"" : "  <polyline points=\"";
                for (std::size_t i = 0; i < e.points.size(); ++i) {
                    if (i != 0)
                        s += ' ';
                    s += Number(e.points[i].x);
                    s += ',';
                    s += Number(e.points[i].y);
                }
                s += "\"";
                break;
            }
        }
        // The cases above leave their tag open; it is closed here, after the paint.
        s += Paint(e) + "/>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace icon_art
