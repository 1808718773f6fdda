#include "tarvel/clock/svg_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

Box BoxOf(const SvgStrokes& s) {
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const std::vector<CurveSample>& stroke : s.strokes) {
        for (const CurveSample& p : stroke) {
            b.minX = std::min(b.minX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxX = std::max(b.maxX, p.x);
            b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

SvgStrokes Read(const std::string& body) {
    SvgStrokes strokes;
    std::string error;
    EXPECT_TRUE(ParseSvgStrokes("<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>",
                                100000, strokes, error))
        << body << ": " << error;
    return strokes;
}

// Each element by itself: how many strokes it gives and the box they cover, in the picture's
// own coordinates (y down).
TEST(SvgDrawingTest, ShapesAndTransforms) {
    struct Case {
        const char* body;
        std::size_t strokes;
        Box box;
    };
    const Case cases[] = {
        // Every subpath of every path, in order.
        {"<path d=\"M0 0 H10 V10 Z M20 0 H30 V10 Z\"/><path d=\"M0 20 H5\"/>", 3, {0, 0, 30, 20}},
        {"<rect x=\"1\" y=\"2\" width=\"40\" height=\"10\"/>", 1, {1, 2, 41, 12}},
        {"<rect width=\"40\" height=\"10\" rx=\"100\"/>", 1, {0, 0, 40, 10}},  // radii clamped
        {"<rect width=\"4in\" height=\"1in\"/>", 1, {0, 0, 384, 96}},
        {"<circle cx=\"5\" cy=\"5\" r=\"2\"/>", 1, {3, 3, 7, 7}},
        {"<ellipse cx=\"0\" cy=\"0\" rx=\"4\" ry=\"1\"/>", 1, {-4, -1, 4, 1}},
        {"<line x1=\"1\" y1=\"1\" x2=\"4\" y2=\"5\"/>", 1, {1, 1, 4, 5}},
        {"<polyline points=\"0,0 10,0 10,5 7\"/>", 1, {0, 0, 10, 5}},  // the odd number dropped
        {"<polygon points=\"0 0 3 0 3 3\"/>", 1, {0, 0, 3, 3}},
        // Transforms on the element and on the groups around it, the inner applied first.
        {"<rect transform=\"translate(10 20)\" width=\"1\" height=\"1\"/>", 1, {10, 20, 11, 21}},
        {"<rect transform=\"translate(10)\" width=\"1\" height=\"1\"/>", 1, {10, 0, 11, 1}},
        {"<rect transform=\"scale(2)\" width=\"1\" height=\"3\"/>", 1, {0, 0, 2, 6}},
        {"<rect transform=\"scale(2,-1)\" width=\"1\" height=\"3\"/>", 1, {0, -3, 2, 0}},
        {"<rect transform=\"rotate(90)\" width=\"8\" height=\"1\"/>", 1, {-1, 0, 0, 8}},
        {"<rect transform=\"rotate(180 1 1)\" width=\"2\" height=\"2\"/>", 1, {0, 0, 2, 2}},
        {"<rect transform=\"matrix(1 0 0 1 5 6)\" width=\"1\" height=\"1\"/>", 1, {5, 6, 6, 7}},
        {"<rect transform=\"skewX(45)\" width=\"1\" height=\"1\"/>", 1, {0, 0, 2, 1}},
        {"<rect transform=\"skewY(45)\" width=\"1\" height=\"1\"/>", 1, {0, 0, 1, 2}},
        {"<g transform=\"translate(100,0)\"><g transform=\"scale(10)\">"
         "<rect transform=\"translate(1 1)\" width=\"1\" height=\"1\"/></g></g>",
         1,
         {110, 10, 120, 20}},
        {"<rect transform=\"translate(5 0) scale(2)\" width=\"1\" height=\"1\"/>", 1, {5, 0, 7, 2}},
        // What is not drawn.
        {"<defs><rect width=\"99\" height=\"99\"/></defs><rect width=\"1\" height=\"1\"/>",
         1,
         {0, 0, 1, 1}},
        {"<clipPath><rect width=\"99\" height=\"99\"/></clipPath><rect width=\"1\" height=\"1\"/>",
         1,
         {0, 0, 1, 1}},
        {"<g display=\"none\"><rect width=\"99\" height=\"99\"/></g><rect width=\"1\" "
         "height=\"1\"/>",
         1,
         {0, 0, 1, 1}},
        {"<rect style=\"fill:red; display : none\" width=\"99\" height=\"99\"/>"
         "<rect width=\"1\" height=\"1\"/>",
         1,
         {0, 0, 1, 1}},
        {"<rect width=\"0\" height=\"99\"/><circle r=\"-1\"/><rect width=\"1\" height=\"1\"/>",
         1,
         {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const SvgStrokes strokes = Read(c.body);
        EXPECT_EQ(strokes.strokes.size(), c.strokes);
        if (strokes.strokes.empty())
            continue;
        const Box b = BoxOf(strokes);
        EXPECT_NEAR(b.minX, c.box.minX, 1e-9);
        EXPECT_NEAR(b.minY, c.box.minY, 1e-9);
        EXPECT_NEAR(b.maxX, c.box.maxX, 1e-9);
        EXPECT_NEAR(b.maxY, c.box.maxY, 1e-9);
    }
}

// A shape starts at its top edge or rightmost point and goes clockwise on the picture, as SVG
// defines its path; a rounded rect's corners are quarter ellipses.
TEST(SvgDrawingTest, ShapesStartAndTurnAsTheirPaths) {
    const SvgStrokes rect = Read("<rect x=\"0\" y=\"0\" width=\"10\" height=\"4\" rx=\"2\"/>");
    ASSERT_EQ(rect.strokes.size(), 1u);
    const std::vector<CurveSample>& r = rect.strokes[0];
    EXPECT_EQ(r.front(), (CurveSample{2, 0}));
    EXPECT_EQ(r[1], (CurveSample{8, 0}));
    // Halfway round the first corner: on the ellipse about (8, 2).
    const CurveSample mid = r[1 + 22];
    EXPECT_NEAR(std::hypot(mid.x - 8, mid.y - 2), 2.0, 1e-9);
    EXPECT_GT(mid.x, 8);
    EXPECT_LT(mid.y, 2);

    const SvgStrokes circle = Read("<circle cx=\"0\" cy=\"0\" r=\"1\"/>");
    ASSERT_EQ(circle.strokes.size(), 1u);
    const std::vector<CurveSample>& c = circle.strokes[0];
    EXPECT_EQ(c.front(), (CurveSample{1, 0}));
    EXPECT_GT(c[10].y, 0);  // toward +y first: clockwise with y down
    for (const CurveSample& p : c)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9);
}

TEST(SvgDrawingTest, RefusalsSayWhy) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string nested99 = "<svg>" + [] {
        std::string s;
        for (int i = 0; i < 99; ++i)
            s += "<g>";
        s += "<path d=\"M0 0 L1 1\"/>";
        for (int i = 0; i < 99; ++i)
            s += "</g>";
        return s;
    }() + "</svg>";
    std::string nestedDeep = "<svg>";
    for (int i = 0; i < kMaxSvgDepth; ++i)
        nestedDeep += "<g>";
    const Case cases[] = {
        {"<svg><rect width=\"50%\" height=\"1\"/></svg>",
         "The width \"50%\" of a <rect> is not a length the reader takes."},
        {"<svg><g transform=\"spin(3)\"><path d=\"M0 0 L1 1\"/></g></svg>",
         "The transform \"spin(3)\" of a <g> is malformed."},
        {"<svg><path transform=\"rotate(1 2)\" d=\"M0 0 L1 1\"/></svg>",
         "The transform \"rotate(1 2)\" of a <path> is malformed."},
        {"<svg><path transform=\"scale(2\" d=\"M0 0 L1 1\"/></svg>",
         "The transform \"scale(2\" of a <path> is malformed."},
        {nestedDeep, "The picture's elements are nested more than 1000 deep."},
        {"<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
         "<svg><path d=\"M0 0 L1 1\" id=\"&e;\"/></svg>",
         "The file's entities expand it beyond ten times its size (line 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        SvgStrokes strokes;
        strokes.strokes = {{{9, 9}}};
        std::string error;
        EXPECT_FALSE(ParseSvgStrokes(c.text, 100000, strokes, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(strokes.strokes, (std::vector<std::vector<CurveSample>>{{{9, 9}}}));
    }
    // 99 groups inside one another are nothing out of the ordinary.
    SvgStrokes strokes;
    std::string error;
    EXPECT_TRUE(ParseSvgStrokes(nested99, 100000, strokes, error)) << error;
}

// The points of all strokes together are bounded; an element may carry any number of
// attributes.
TEST(SvgDrawingTest, BoundsAndLargeElements) {
    SvgStrokes strokes;
    std::string error;
    std::string many = "<svg><path";
    for (int i = 0; i < 40000; ++i)
        many += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    many += " d=\"M0 0 H1 V1\"/></svg>";
    ASSERT_TRUE(ParseSvgStrokes(many, 100, strokes, error)) << error;
    EXPECT_EQ(strokes.strokes.size(), 1u);

    const std::string two = "<svg><path d=\"M0 0 H1 V1 H0\"/><path d=\"M0 0 H1 V1 H0\"/></svg>";
    EXPECT_TRUE(ParseSvgStrokes(two, 8, strokes, error)) << error;
    EXPECT_FALSE(ParseSvgStrokes(two, 7, strokes, error));
    EXPECT_EQ(error, "The picture has more than 7 points.");
}

}  // namespace
