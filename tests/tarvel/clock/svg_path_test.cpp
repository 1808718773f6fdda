/*
 * Checks that ParseSvgPathData turns SVG path text into points, and that it refuses text it cannot
 * use. Good input goes through Parse, and ExpectPoints compares the result with a written list or
 * with CubicAt and QuadraticAt, which work out points of the curve on their own from the Bernstein
 * formulas. Refusals call the parser directly, because there the error text and the untouched
 * output are what counts.
 */
#include "tarvel/clock/svg_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A failed parse is recorded with the path text and the parser's error, and the caller still gets
// whatever the curve holds. The default limit is far above what these short paths produce, so the
// point bound plays no part.
std::vector<CurveSample> Parse(const std::string& d, std::size_t maxPoints = 100000) {
    std::vector<CurveSample> curve;
    std::string error;
    EXPECT_TRUE(ParseSvgPathData(d, maxPoints, curve, error)) << d << ": " << error;
    return curve;
}

// The size check is an ASSERT because the loop indexes both lists by the size of want. It leaves
// only this function, so the calling test runs on.
void ExpectPoints(const std::vector<CurveSample>& got, const std::vector<CurveSample>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    }
}

TEST(SvgPathTest, LinesAndTheirForms) {
    struct Case {
        const char* d;
        std::vector<CurveSample> points;
    };
    // In "M1e1 0L0 1E1l+1-1e0" a sign ends one number and starts the next, so the last pair is +1
    // -1 and the relative line goes from (0, 10) to (1, 9). Pairs left over after M or m are
    // lines, absolute or relative as the letter was.
    const Case cases[] = {
        {"M 0 0 L 10 0 L 10 10 Z", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"m1 1 l2 0 0 2 z", {{1, 1}, {3, 1}, {3, 3}, {1, 1}}},
        {"M0,0H5V5h-5v-5", {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}},
        {"M0 0 10 0 10 10", {{0, 0}, {10, 0}, {10, 10}}},
        {"m1 1 2 0 0 2", {{1, 1}, {3, 1}, {3, 3}}},
        {"M-1-2L.5.5", {{-1, -2}, {0.5, 0.5}}},
        {"M1e1 0L0 1E1l+1-1e0", {{10, 0}, {0, 10}, {1, 9}}},
        {"  M 0 0\n\tL\r\n3 , 4  ", {{0, 0}, {3, 4}}},
        // The first subpath that has a segment; the rest is read but not kept.
        {"M0 0 L1 0 M5 5 L6 6", {{0, 0}, {1, 0}}},
        {"M0 0 M1 1 L2 2 Z M 7 7 L 8 8", {{1, 1}, {2, 2}, {1, 1}}},
        // After a closepath the next command starts from the subpath's start.
        {"M3 3 Z l1 0 0 1", {{3, 3}, {4, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        ExpectPoints(Parse(c.d), c.points);
    }
}

CurveSample CubicAt(CurveSample p0, CurveSample p1, CurveSample p2, CurveSample p3, double t) {
    const double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

CurveSample QuadraticAt(CurveSample p0, CurveSample p1, CurveSample p2, double t) {
    const double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
            u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

// Curves are flattened into 32 lines each, through points of the curve.
TEST(SvgPathTest, CurvesAreFlattenedOnTheCurve) {
    const std::vector<CurveSample> c = Parse("M0 0 C0 1 1 1 1 0 S2 -1 2 0");
    // One start point and 32 per curve give 65. Index 16 is therefore t = 0.5 of the first curve,
    // 32 the joint and 48 t = 0.5 of the second.
    ASSERT_EQ(c.size(), 65u);
    ExpectPoints({c[16]}, {CubicAt({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0.5)});
    ExpectPoints({c[32]}, {{1, 0}});
    // S reflects the last control point (1, 1) about (1, 0).
    ExpectPoints({c[48]}, {CubicAt({1, 0}, {1, -1}, {2, -1}, {2, 0}, 0.5)});
    ExpectPoints({c[64]}, {{2, 0}});

    // The same path in relative form: s1 -1 1 0 from (1, 0) means control point (2, -1) and end
    // (2, 0).
    const std::vector<CurveSample> r = Parse("m0 0 c0 1 1 1 1 0 s1 -1 1 0");
    ExpectPoints(r, c);

    const std::vector<CurveSample> q = Parse("M0 0 Q1 2 2 0 T4 0");
    ASSERT_EQ(q.size(), 65u);
    ExpectPoints({q[16]}, {QuadraticAt({0, 0}, {1, 2}, {2, 0}, 0.5)});
    // T reflects (1, 2) about (2, 0), which gives the control point (3, -2).
    ExpectPoints({q[48]}, {QuadraticAt({2, 0}, {3, -2}, {4, 0}, 0.5)});
    ExpectPoints(Parse("m0 0 q1 2 2 0 t2 0"), q);

    // S and T after another command take the current point as their first control point.
    const std::vector<CurveSample> s = Parse("M0 0 L1 0 S2 1 3 0");
    // The line takes indices 0 and 1, so the middle of the curve is at 1 + 16 = 17.
    ExpectPoints({s[17]}, {CubicAt({1, 0}, {1, 0}, {2, 1}, {3, 0}, 0.5)});
    const std::vector<CurveSample> t = Parse("M0 0 L1 0 T3 0");
    ExpectPoints({t.back()}, {{3, 0}});
    EXPECT_NEAR(t[17].y, 0.0, 1e-12);
}

TEST(SvgPathTest, ArcsAsSvgDefinesThem) {
    // A half circle of radius 5 about (5, 0); sweep 1 turns towards negative y first.
    for (const char* d : {"M0 0 A5 5 0 0 1 10 0", "M0 0 a5 5 0 0 1 10 0",
                          "M0 0 A1 1 0 0 1 10 0" /* radii scaled up to reach */,
                          "M0 0 A5,5,0,0,1,10,0", "M0 0 A5 5 0 0110 0" /* packed flags */}) {
        SCOPED_TRACE(d);
        // In the packed form "0110 0" a flag is a single digit, so it reads as flag 0, flag 1,
        // then the end point 10 0.
        const std::vector<CurveSample> arc = Parse(d);
        // 91 points make 90 lines for the 180 degrees, and index 45 is the middle of the arc,
        // where the sign of y tells which way it turned.
        ASSERT_EQ(arc.size(), 91u);
        for (const CurveSample& p : arc)
            EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5.0, 1e-9);
        ExpectPoints({arc.back()}, {{10, 0}});
        EXPECT_NEAR(arc[arc.size() / 2].y, -5.0, 0.1);
    }
    const std::vector<CurveSample> other = Parse("M0 0 A5 5 0 0 0 10 0");
    EXPECT_NEAR(other[other.size() / 2].y, 5.0, 0.1);

    // The large arc of a circle of radius 5 through (0, 0) and (5, 5) turning the positive
    // way is the one about (5, 0).
    const std::vector<CurveSample> large = Parse("M0 0 A5 5 0 1 1 5 5");
    const std::vector<CurveSample> small = Parse("M0 0 A5 5 0 0 1 5 5");
    // The chord from (0, 0) to (5, 5) spans 90 degrees of the circle, so the large arc covers 270
    // and needs about three times the lines.
    EXPECT_GT(large.size(), 2 * small.size());
    for (const CurveSample& p : large)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5.0, 1e-9);

    // A rotated ellipse ends where it is told to; a zero radius is a line.
    ExpectPoints({Parse("M1 2 A4 2 30 1 0 7 3").back()}, {{7, 3}});
    ExpectPoints(Parse("M0 0 A0 5 0 0 1 10 0"), {{0, 0}, {10, 0}});
}

TEST(SvgPathTest, MalformedDataIsRefused) {
    struct Case {
        const char* d;
        const char* error;
    };
    // Positions count from 1: "M 0 0 L 1" has 9 characters and lacks a number, so the error names
    // 10, one past the end. In the last two rows each number fits a double but the relative sum
    // 2e308 does not; in the very last it is only a control point that overflows, not the end
    // point.
    const Case cases[] = {
        {"", "The path has no segments."},
        {"  \n ", "The path has no segments."},
        {"M 0 0", "The path has no segments."},
        {"M 0 0 Z", "The path has no segments."},
        {"M 0 0 M 5 5", "The path has no segments."},
        {"L 1 1", "The path data is malformed at character 1."},
        {"M 0 0 L 1", "The path data is malformed at character 10."},
        {"M 0 0 L 1 1 X", "The path data is malformed at character 13."},
        {"M 0 0 L 1e999 0", "The path data is malformed at character 9."},
        {"M 0 0 L nan 1", "The path data is malformed at character 9."},
        {"M 0 0 L inf 1", "The path data is malformed at character 9."},
        {"M 0 0 A 1 1 0 2 0 1 1", "The path data is malformed at character 15."},
        {"M 0 0 L 1 1 Z 3", "The path data is malformed at character 15."},
        {"M 0 0 L 1 1,,2 2", "The path data is malformed at character 13."},
        {"M 0 0 L - 1", "The path data is malformed at character 9."},
        {"M 0 0 L . 1", "The path data is malformed at character 9."},
        {"M1e308 0 l1e308 0", "The path's coordinates are too large."},
        {"M1e308 0 c1e308 0 0 0 0 0", "The path's coordinates are too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        // A point that none of these paths gives, so that a refused parse that cleared or extended
        // the caller's curve would show.
        std::vector<CurveSample> curve = {{9, 9}};
        std::string error;
        EXPECT_FALSE(ParseSvgPathData(c.d, 1000, curve, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(curve, (std::vector<CurveSample>{{9, 9}}));
    }
}

TEST(SvgPathTest, PointsAreBounded) {
    std::string d = "M0 0";
    for (int i = 1; i <= 60; ++i)
        d += " L" + std::to_string(i) + " 0";
    std::vector<CurveSample> curve;
    std::string error;
    // One M and 60 L give 61 points: a limit of 61 is just met, and 60 is exceeded by one.
    EXPECT_TRUE(ParseSvgPathData(d, 61, curve, error));
    EXPECT_EQ(curve.size(), 61u);
    // Emptied first, so that the last check of the curve shows that no partial points were left
    // behind.
    curve.clear();
    EXPECT_FALSE(ParseSvgPathData(d, 60, curve, error));
    EXPECT_EQ(error, "The path has more than 60 points.");
    EXPECT_TRUE(curve.empty());
    // A curve counts its flattened points.
    EXPECT_FALSE(ParseSvgPathData("M0 0 C1 1 2 2 3 3", 20, curve, error));
}

}  // namespace
