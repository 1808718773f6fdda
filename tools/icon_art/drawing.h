#pragma once

#include <cstdint>
#include <vector>

#include "tools/sprite_art/shapes.h"

namespace icon_art {

using sprite_art::Point;

// Straight (not premultiplied) RGBA; alpha 0 is fully transparent.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// One element of an icon in the icon's own square of kSide units, y down. The same list is
// written as SVG and rasterised into the PNGs, so the sizes of the theme cannot disagree.
struct Element {
    enum class Kind { kBox, kCircle, kEllipse, kPath };
    Kind kind = Kind::kCircle;
    std::vector<Point> points;  // kBox: min, max; kCircle/kEllipse: centre; kPath: the vertices
    double radiusX = 0;         // kBox: the corner radius; kCircle: the radius
    double radiusY = 0;         // kEllipse only
    bool closed = false;        // kPath: the last vertex joins the first (and may be filled)
    Rgba fill;                  // alpha 0: not filled
    Rgba stroke;                // alpha 0: no outline
    double strokeWidth = 0;     // centred on the edge, round joins and caps
};

struct Drawing {
    std::vector<Element> elements;  // back to front
};

constexpr double kSide = 256;

// The two program icons.
Drawing KivraIcon();
Drawing TarvelIcon();

}  // namespace icon_art
