/*
 * Checks the arithmetic of Vector2 and RealRect on hand-worked values, mostly in small case
 * tables. The rectangle tests share the corners (-4, -3) and (4, 3), 8 wide and 6 high with y
 * growing upwards, so a low y counts as the bottom edge. Methods that move a point do it in place
 * and return the edge flags, so both results are checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/random.h"
#include "common/real_rect.h"
#include "common/vector2.h"

namespace {

TEST(Vector2, NormalizeReturnsTheLengthAndFallsBackToPlusX) {
    struct Case {
        Vector2 v;
        Vector2 unit;
        double length;
    };
    // A vector too short to have a direction becomes (1, 0), yet its true length is still
    // returned: the third case has length 0.000005, not 0.
    const Case cases[] = {
        {{3, 4}, {0.6, 0.8}, 5.0},
        {{0, 0}, {1, 0}, 0.0},
        {{0.000003, 0.000004}, {1, 0}, 0.000005},
        {{0, -2}, {0, -1}, 2.0},
    };
    for (const Case& c : cases) {
        Vector2 v = c.v;
        EXPECT_DOUBLE_EQ(v.Normalize(), c.length);
        EXPECT_DOUBLE_EQ(v.x, c.unit.x);
        EXPECT_DOUBLE_EQ(v.y, c.unit.y);
    }
}

TEST(Vector2, DivisionGuardsTinyDivisorsKeepingTheirSign) {
    struct Case {
        double d;
        double effective;
    };
    // Divisors closer to zero than 0.00001 are replaced by that size with their own sign. Negative
    // zero counts as positive, so the sign has to come from a comparison and not from the sign
    // bit.
    const Case cases[] = {{0.0, 0.00001},        {-0.0, 0.00001}, {0.000001, 0.00001},
                          {-0.000001, -0.00001}, {2.0, 2.0},      {-0.00001, -0.00001}};
    for (const Case& c : cases) {
        Vector2 v(1.0, -3.0);
        v /= c.d;
        EXPECT_EQ(v.x, 1.0 / c.effective) << c.d;
        EXPECT_EQ(v.y, -3.0 / c.effective) << c.d;
    }
}

TEST(Vector2, RotateIsCounterClockwise) {
    Vector2 v(1, 0);
    Vector2 r = v.Rotate(1.5707963267948966);
    EXPECT_NEAR(r.x, 0.0, 1e-15);
    EXPECT_NEAR(r.y, 1.0, 1e-15);
    // Rotate turns the vector itself as well as returning the result, so v is no longer (1, 0)
    // here.
    EXPECT_EQ(r, v);
}

TEST(RealRect, ConstructionOrdersTheCornersPerAxis) {
    RealRect r(4, 3, -4, -3);
    EXPECT_EQ(r.lo, Vector2(-4, -3));
    EXPECT_EQ(r.hi, Vector2(4, 3));
    RealRect mixed(-1, 5, 2, -5);
    EXPECT_EQ(mixed.lo, Vector2(-1, -5));
    EXPECT_EQ(mixed.hi, Vector2(2, 5));
}

TEST(RealRect, WrapMovesOncePerAxisAndFlagsWhereThePointWas) {
    const RealRect r(-4, -3, 4, 3);
    struct Case {
        Vector2 in;
        Vector2 out;
        int flags;
    };
    // One step is a full side: 5 - 8 = -3 across and -4 + 6 = 2 up. From -16 one step reaches only
    // -8, and the flag tells where the point started.
    const Case cases[] = {
        {{-16, 0}, {-8, 0}, EDGE_LEFT},  // 1.5 widths left: still half a width outside
        {{5, 0}, {-3, 0}, EDGE_RIGHT},
        {{0, -4}, {0, 2}, EDGE_BOTTOM},
        {{0, 3.5}, {0, -2.5}, EDGE_TOP},
        {{4, -3}, {4, -3}, 0},  // on the edge is inside
        {{-5, 4}, {3, -2}, EDGE_LEFT | EDGE_TOP},
    };
    for (const Case& c : cases) {
        Vector2 p = c.in;
        EXPECT_EQ(r.Wrap(p), c.flags);
        EXPECT_EQ(p, c.out);
    }
}

TEST(RealRect, ClampPutsOutsidePointsOnTheNearestEdge) {
    const RealRect r(-4, -3, 4, 3);
    Vector2 p(10, -10);
    EXPECT_EQ(r.Clamp(p), EDGE_RIGHT | EDGE_BOTTOM);
    EXPECT_EQ(p, Vector2(4, -3));
    Vector2 inside(1, 1);
    EXPECT_EQ(r.Clamp(inside), 0);
    EXPECT_EQ(inside, Vector2(1, 1));
}

TEST(RealRect, BounceTurnsTheDirectionInwardWithoutNegatingAnInwardOne) {
    const RealRect r(-4, -3, 4, 3);
    struct Case {
        Vector2 p;
        Vector2 dir;
        Vector2 dirOut;
        int flags;
    };
    const Case cases[] = {
        {{0, -3.5}, {0.5, -0.7}, {0.5, 0.7}, EDGE_BOTTOM},
        {{0, -3.5}, {0.5, 0.7}, {0.5, 0.7}, EDGE_BOTTOM},
        {{4.5, 0}, {0.3, 0.1}, {-0.3, 0.1}, EDGE_RIGHT},
        {{-4.5, 3.5}, {-0.3, 0.1}, {0.3, -0.1}, EDGE_LEFT | EDGE_TOP},
    };
    for (const Case& c : cases) {
        Vector2 p = c.p;
        Vector2 d = c.dir;
        EXPECT_EQ(r.Bounce(p, d), c.flags);
        EXPECT_EQ(d, c.dirOut);
        // Bounce also moves the point, to the same place where Clamp would put it.
        Vector2 clamped = c.p;
        r.Clamp(clamped);
        EXPECT_EQ(p, clamped);
    }
}

TEST(RealRect, RandomPointDrawsYFirstThenX) {
    const RealRect r(-4, -3, 4, 3);
    SeedRandom(1234);
    double u1 = Random01();
    double u2 = Random01();
    // Seeding again with the same number replays the two draws, so RandomPoint must use u1 for y
    // and u2 for x.
    SeedRandom(1234);
    Vector2 p = r.RandomPoint();
    EXPECT_EQ(p.y, -3 + u1 * 6);
    EXPECT_EQ(p.x, -4 + u2 * 8);
}

}  // namespace
