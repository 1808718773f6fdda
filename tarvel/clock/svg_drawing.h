#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tarvel/clock/curve_fit.h"

// The strokes of an SVG picture, as a pen would draw them: every subpath of every path element
// and every basic shape (rect with its rounded corners rx and ry, circle, ellipse, line,
// polyline, polygon), in document order, each through the transforms of its element and the
// groups around it (matrix, translate, scale, rotate with or without a centre, skewX, skewY).
// What is not drawn is left out: the contents of defs, clipPath, mask, marker, pattern and
// symbol, elements with display="none" (also in their style) and all below them, and shapes
// whose size makes them vanish (a rect of no width, a circle of no radius). Lengths are numbers
// in user units or px, or with the absolute units mm, cm, in, pt and pc. Elements are matched
// by their local name, so "svg:path" is a path too; the root element must be svg.
//
// The XML is read as a stream (expat): the time is linear in the file, also for elements with
// tens of thousands of attributes, and nothing is kept of it but the strokes and one transform
// a level of nesting. Entities declared in the file are expanded within expat's bound on
// amplification; external ones are never read.
//
// Coordinates stay as the picture gives them (y down). Refused, with a one-sentence error, for
// XML that is not well formed, a root that is not svg, nesting deeper than kMaxSvgDepth,
// malformed path data or transforms or lengths, more than maxPoints points in all, coordinates
// beyond a double's range, or a picture with nothing drawn ("The picture has no path." when no
// path or shape is drawn at all, "The path has no segments." when those there are have none).
struct SvgStrokes {
    std::vector<std::vector<CurveSample>> strokes;  // each a closed polyline
};

inline constexpr int kMaxSvgDepth = 1000;

bool ParseSvgStrokes(std::string_view text, std::size_t maxPoints, SvgStrokes& out,
                     std::string& error);

// The strokes one after the other as one closed polyline (the last point joins the first).
std::vector<CurveSample> JoinStrokes(const SvgStrokes& strokes);
