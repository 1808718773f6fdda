/*
 * Exercises a plain Critter: its default state, one integration step, the behaviour at the world's
 * edges, scoring on touch, seeded placement, sprite factors and screen mapping. The motion tests
 * share one pattern: build a small world with a chosen time step and edge rule, point the critter
 * at it, set velocity and position, call Update once, then compare with values worked out by hand.
 * Touch depends on a list's score table, so those critters are added to a list first. Random
 * placement is checked by reseeding the generator and repeating the same draws.
 */
#include "kivra/world/critter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/random.h"
#include "common/world_window.h"
#include "critter_test_support.h"
#include "kivra/world/critter_list.h"

namespace {

TEST(Critter, StartsWithTheDefaultFields) {
    Critter c;
    EXPECT_EQ(c.world, nullptr);
    EXPECT_EQ(c.list, nullptr);
    EXPECT_EQ(c.image, nullptr);
    EXPECT_EQ(c.active, 1);
    EXPECT_EQ(c.position, Vector2(0, 0));
    EXPECT_EQ(c.heading, Vector2(1, 0));
    EXPECT_EQ(c.velocity, Vector2(1, 0));
    EXPECT_EQ(c.acceleration, Vector2(0, 0));
    EXPECT_EQ(c.speed, 1.0);
    EXPECT_EQ(c.minSpeed, 0.01);
    EXPECT_EQ(c.maxSpeed, 10.0);
    EXPECT_EQ(c.radius, 0.3);
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(c.spriteScaleX, 1.0);
    EXPECT_EQ(c.spriteScaleY, 1.0);
    EXPECT_STREQ(c.KindName(), "Critter");
}

// One row of inputs and hand-computed results for a single Update. The critter starts at the
// origin, so move can be compared directly with its final position.
struct UpdateCase {
    const char* name;
    Vector2 velocity;
    Vector2 acceleration;
    double dt;
    Vector2 heading;  // expected after the step
    double speed;
    Vector2 newVelocity;
    Vector2 move;  // expected change of position
};

class CritterUpdate : public testing::TestWithParam<UpdateCase> {};

TEST_P(CritterUpdate, IntegratesVelocityThenPositionWithinTheSpeedLimits) {
    const UpdateCase& t = GetParam();
    // The second argument picks the edge rule: with 0 critters bounce off the edges, with 1 they
    // wrap around. None of these cases gets near an edge.
    World world = TestWorld(t.dt, 0);
    Critter c;
    c.world = &world;
    c.velocity = t.velocity;
    c.acceleration = t.acceleration;
    c.Update();
    EXPECT_NEAR(c.heading.x, t.heading.x, 1e-12);
    EXPECT_NEAR(c.heading.y, t.heading.y, 1e-12);
    EXPECT_NEAR(c.speed, t.speed, 1e-12);
    EXPECT_NEAR(c.velocity.x, t.newVelocity.x, 1e-12);
    EXPECT_NEAR(c.velocity.y, t.newVelocity.y, 1e-12);
    EXPECT_NEAR(c.position.x, t.move.x, 1e-12);
    EXPECT_NEAR(c.position.y, t.move.y, 1e-12);
    // The kind owns the acceleration: the base step leaves it in place.
    EXPECT_EQ(c.acceleration, t.acceleration);
}

const double kRoot2 = std::sqrt(2.0);

// The order of work shows in MovesWithTheNewVelocity: (1, 0) + 0.1 * (0, 10) gives (1, 1), and
// that new velocity moves the critter by (0.1, 0.1), where the old one would give (0.1, 0). A
// velocity of (7.2, 9.6) has length 12, so it is scaled to 10 along (0.6, 0.8). A critter at rest
// has no direction of its own and keeps its default heading (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, CritterUpdate,
    testing::Values(
        UpdateCase{"ConstantVelocity", {3, 4}, {0, 0}, 0.1, {0.6, 0.8}, 5, {3, 4}, {0.3, 0.4}},
        UpdateCase{"RestSetsOffAlongXAtMinSpeed",
                   {0, 0},
                   {0, 0},
                   0.1,
                   {1, 0},
                   0.01,
                   {0.01, 0},
                   {0.001, 0}},
        UpdateCase{"TooFastIsCutToMaxAlongTheHeading",
                   {7.2, 9.6},
                   {0, 0},
                   0.1,
                   {0.6, 0.8},
                   10,
                   {6, 8},
                   {0.6, 0.8}},
        UpdateCase{"ZeroDtKeepsPositionButAppliesMinSpeed",
                   {0, 0},
                   {0, 0},
                   0.0,
                   {1, 0},
                   0.01,
                   {0.01, 0},
                   {0, 0}},
        UpdateCase{"ZeroDtKeepsPositionButAppliesMaxSpeed",
                   {12, 0},
                   {0, 0},
                   0.0,
                   {1, 0},
                   10,
                   {10, 0},
                   {0, 0}},
        UpdateCase{"MovesWithTheNewVelocity",
                   {1, 0},
                   {0, 10},
                   0.1,
                   {1 / kRoot2, 1 / kRoot2},
                   kRoot2,
                   {1, 1},
                   {0.1, 0.1}},
        UpdateCase{
            "NegativeDtRunsBackwards", {3, 4}, {0, 0}, -0.1, {0.6, 0.8}, 5, {3, 4}, {-0.3, -0.4}}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST(CritterUpdate, BouncesOffTheRightEdgeWithTheSameSpeed) {
    World world = TestWorld(0.1, 0);
    Critter c;
    c.world = &world;
    c.position = {3.95, 0};
    c.velocity = {2, 1};
    c.Update();
    // The step would reach x = 3.95 + 0.1 * 2 = 4.15, past the edge at 4, so x is set to the edge
    // itself and the sign of the x velocity flips. The y motion goes on as usual.
    EXPECT_EQ(c.position.x, 4.0);
    EXPECT_NEAR(c.position.y, 0.1, 1e-12);
    EXPECT_NEAR(c.velocity.x, -2, 1e-12);
    EXPECT_NEAR(c.velocity.y, 1, 1e-12);
    EXPECT_NEAR(c.speed, std::sqrt(5.0), 1e-12);
    EXPECT_LT(c.heading.x, 0);
}

TEST(CritterUpdate, BouncesOffTheTopEdgeDownward) {
    World world = TestWorld(0.1, 0);
    Critter c;
    c.world = &world;
    c.position = {0, 2.95};
    c.velocity = {0, 1};
    c.Update();
    EXPECT_EQ(c.position.y, 3.0);
    EXPECT_NEAR(c.velocity.y, -1, 1e-12);
    EXPECT_NEAR(c.heading.y, -1, 1e-12);
}

TEST(CritterUpdate, WrapsInAtTheLeftEdgeWithUnchangedVelocity) {
    World world = TestWorld(0.1, 1);
    Critter c;
    c.world = &world;
    c.position = {3.95, 0};
    c.velocity = {2, 1};
    c.Update();
    // The overshoot survives the wrap: 4.15 less the world's width of 8 is -3.85, not the left
    // edge -4.
    EXPECT_NEAR(c.position.x, 4.15 - 8, 1e-12);
    EXPECT_NEAR(c.velocity.x, 2, 1e-12);
    EXPECT_NEAR(c.velocity.y, 1, 1e-12);
    EXPECT_GT(c.heading.x, 0);
}

TEST(CritterTouch, AddsTheListsEntryForThePairInThatDirection) {
    CritterList list;
    Critter* a = AddNew<Critter>(list);
    Critter* b = AddNew<Critter>(list);
    list.SetScore(0, 1, 5);
    EXPECT_EQ(a->Touch(*b), 5);
    // A second touch returns the same entry and adds it again, so the score becomes 5 + 5 = 10.
    EXPECT_EQ(a->Touch(*b), 5);
    EXPECT_EQ(a->score, 10);
    // Entry (1, 0) is 0: b's score stays.
    EXPECT_EQ(b->Touch(*a), 0);
    EXPECT_EQ(b->score, 0);
}

TEST(CritterTouch, ACritterInNoListScoresNothing) {
    Critter a, b;
    EXPECT_EQ(a.Touch(b), 0);
    EXPECT_EQ(a.score, 0);
}

TEST(CritterRandomize, DrawsPositionThenHeadingThenSpeed) {
    World world = TestWorld(0.1, 0);
    Critter c;
    c.world = &world;
    c.minSpeed = 2;
    c.maxSpeed = 3;
    SeedRandom(777);
    c.Randomize();

    // Seeding again replays the same sequence, so the bits match only if Randomize draws position,
    // heading and speed in this order and takes the speed range from minSpeed and maxSpeed.
    SeedRandom(777);
    Vector2 position = world.bounds.RandomPoint();
    Vector2 heading = RandomDirection();
    double speed = RandomRange(2, 3);
    EXPECT_TRUE(SameBits(c.position, position));
    EXPECT_TRUE(SameBits(c.heading, heading));
    EXPECT_TRUE(SameBits(c.speed, speed));
    EXPECT_TRUE(SameBits(c.velocity, speed * heading));
}

TEST(CritterSprite, ScaleWithoutAnImageOnlyStoresTheFactors) {
    Critter c;
    c.SetSpriteScale(0.5, 2.0);
    EXPECT_EQ(c.spriteScaleX, 0.5);
    EXPECT_EQ(c.spriteScaleY, 2.0);
    c.SetImage(nullptr);
    EXPECT_EQ(c.image, nullptr);
    EXPECT_EQ(c.spriteScaleX, 0.5);
    EXPECT_EQ(c.spriteScaleY, 2.0);
}

TEST(CritterScreenPosition, MapsThePositionAndKeepsTheLastOneWhenOffTheMap) {
    WorldWindow window(10.0, 8.0);
    window.SetWorldRect(-4, -3, 4, 3);
    Critter c;
    c.UpdateScreenPosition(window);
    EXPECT_EQ(c.screenX, 300);
    EXPECT_EQ(c.screenY, 240);
    // The top right corner of the world maps to y = 0, so screen y grows downward while world y
    // grows upward.
    c.position = {4, 3};
    c.UpdateScreenPosition(window);
    EXPECT_EQ(c.screenX, 600);
    EXPECT_EQ(c.screenY, 0);
    // With y = 0 a fresh mapping would give screenY 240. The unchanged 0 shows that both
    // coordinates are kept together when the point is off the map.
    c.position = {1e9, 0};
    c.UpdateScreenPosition(window);
    EXPECT_EQ(c.screenX, 600);
    EXPECT_EQ(c.screenY, 0);
}

}  // namespace
