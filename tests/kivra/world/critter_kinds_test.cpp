/*
 * Checks the specialised critters: which parameters and links they accept, and what acceleration
 * or movement an Update produces. Most force tests use a world with a zero time step, so the
 * computed acceleration can be read without the distances changing between calls. Wandering
 * critters share one program-wide steering value and clock, which must be reset around those
 * tests. Chasing critters read distances from their list's separation table, so that table has to
 * be refreshed after critters are added or moved and before Update. Random results are verified by
 * reseeding and repeating the draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "critter_test_support.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/cursor_critter.h"
#include "kivra/world/fixed_critter.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/beep_capture.h"

namespace {

// --- Construction and the configuration protocol --------------------------------------------

TEST(CritterKinds, ConstructorsDrawTheirParametersInTheStatedOrder) {
    const std::uint32_t seed = 4242;

    // Every block below seeds, constructs, then seeds again and repeats the draws. The comparison
    // is bit for bit, so adding, removing or reordering a draw in a constructor breaks it, as does
    // changing a range.
    SeedRandom(seed);
    WanderCritter wander;
    SeedRandom(seed);
    EXPECT_TRUE(SameBits(wander.turnRange, RandomRange(0.31415926, 1.5707963)));
    EXPECT_TRUE(SameBits(wander.speedSpread, RandomRange(0.2, 2)));
    EXPECT_EQ(wander.reactionTime, 0.03);
    EXPECT_EQ(wander.minSpeed, 5.005);
    EXPECT_EQ(wander.maxSpeed, 10.0);

    SeedRandom(seed);
    SpringCritter spring;
    SeedRandom(seed);
    EXPECT_TRUE(SameBits(spring.springStrength, RandomRange(0.05, 0.4)));

    SeedRandom(seed);
    GravityCritter gravity;
    SeedRandom(seed);
    EXPECT_TRUE(SameBits(gravity.attraction, RandomRange(1, 10)));
    EXPECT_TRUE(SameBits(gravity.contactPush, RandomRange(10, 100)));

    SeedRandom(seed);
    SpringMagnetCritter magnet;
    SeedRandom(seed);
    // The range is given from high to low here and in the next line. Swapping the bounds would map
    // the same draw to a different value, so their order is part of the result.
    EXPECT_TRUE(SameBits(magnet.springStrength, RandomRange(10, 3)));
    EXPECT_TRUE(SameBits(magnet.attraction, -RandomRange(6, 3)));
    EXPECT_TRUE(SameBits(magnet.contactPush, RandomRange(10, 1000)));
    // The minus sign turns a draw between 3 and 6 into an attraction between -6 and -3, which
    // makes this kind repel by default.
    EXPECT_LE(magnet.attraction, -3.0);
    EXPECT_GE(magnet.attraction, -6.0);

    SeedRandom(seed);
    ChaseCritter chase;
    SeedRandom(seed);
    EXPECT_TRUE(SameBits(chase.avoidStrength, RandomRange(1, 10)));
    EXPECT_EQ(chase.fleeStrength, -50.0);
    EXPECT_EQ(chase.chaseStrength, 50.0);

    SeedRandom(seed);
    CursorCritter cursor;
    FixedCritter fixed;
    // Seeding sets the counter to 0, so a counter still at 0 after both constructors proves that
    // they took nothing from the generator.
    EXPECT_EQ(GetRandomState().counter, 0u);  // neither draws
    EXPECT_EQ(cursor.followRate, 1.0);
}

// Which parameters each kind answers to: 1 where the setter is heard, 0 where it is ignored.
struct ParameterCase {
    const char* kind;
    // A factory rather than a finished critter, so the object is built when the test runs and
    // belongs to that test.
    std::function<std::unique_ptr<Critter>()> make;
    bool follow, spring, attraction, flee, chase;
};

class CritterParameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(CritterParameters, SettersReachOnlyTheKindsOwnParameters) {
    const ParameterCase& t = GetParam();
    std::unique_ptr<Critter> c = t.make();
    EXPECT_STREQ(c->KindName(), t.kind);
    c->SetFollowRate(7.5);
    c->SetSpringStrength(7.5);
    c->SetAttraction(7.5);
    c->SetFleeStrength(7.5);
    c->SetChaseStrength(7.5);
    // A kind without the parameter reports 0 from the getter even after the setter was called.
    // Callers can therefore configure any critter through the base class without knowing its kind.
    EXPECT_EQ(c->GetFollowRate(), t.follow ? 7.5 : 0.0);
    EXPECT_EQ(c->GetSpringStrength(), t.spring ? 7.5 : 0.0);
    EXPECT_EQ(c->GetAttraction(), t.attraction ? 7.5 : 0.0);
    EXPECT_EQ(c->GetFleeStrength(), t.flee ? 7.5 : 0.0);
    EXPECT_EQ(c->GetChaseStrength(), t.chase ? 7.5 : 0.0);
}

// The returned pointer is converted to a Critter pointer and later deleted through it, which
// requires Critter to have a virtual destructor.
template <class Kind>
std::function<std::unique_ptr<Critter>()> Maker() {
    return [] { return std::make_unique<Kind>(); };
}

// The flags follow the order follow, spring, attraction, flee, chase. SpringMagnetCritter with 0,
// 1, 1, 0, 0 thus answers to two of them. The kind string serves both as the expected KindName and
// as the test's name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CritterParameters,
    testing::Values(ParameterCase{"Critter", Maker<Critter>(), 0, 0, 0, 0, 0},
                    ParameterCase{"FixedCritter", Maker<FixedCritter>(), 0, 0, 0, 0, 0},
                    ParameterCase{"CursorCritter", Maker<CursorCritter>(), 1, 0, 0, 0, 0},
                    ParameterCase{"WanderCritter", Maker<WanderCritter>(), 0, 0, 0, 0, 0},
                    ParameterCase{"SpringCritter", Maker<SpringCritter>(), 0, 1, 0, 0, 0},
                    ParameterCase{"GravityCritter", Maker<GravityCritter>(), 0, 0, 1, 0, 0},
                    ParameterCase{"SpringMagnetCritter", Maker<SpringMagnetCritter>(), 0, 1, 1, 0,
                                  0},
                    ParameterCase{"ChaseCritter", Maker<ChaseCritter>(), 0, 0, 0, 1, 1}),
    [](const testing::TestParamInfo<ParameterCase>& info) { return std::string(info.param.kind); });

TEST(CritterLinks, EachKindTakesOnlyItsOwnLinks) {
    Critter target;
    SpringCritter spring;
    spring.AddSpringPartner(&target);  // not a link operation of this kind
    spring.Attach(&target);
    EXPECT_EQ(spring.springPartners, CritterLinks{&target});

    GravityCritter gravity;
    gravity.AddAttractor(&target);  // likewise
    gravity.Attach(&target);
    EXPECT_EQ(gravity.attractors, CritterLinks{&target});

    SpringMagnetCritter magnet;
    magnet.Attach(&target);
    magnet.AddSpringPartner(&target);
    // Attach links the target as spring partner and as attractor at once, and the explicit call
    // adds a second spring link. Duplicates are kept, and they count in the force.
    EXPECT_EQ(magnet.springPartners, (CritterLinks{&target, &target}));
    EXPECT_EQ(magnet.attractors, CritterLinks{&target});

    ChaseCritter chase;
    // This kind ignores Attach, since it could not tell whether the target is prey or predator;
    // the single predator below comes from AddPredator alone.
    chase.Attach(&target);
    chase.AddPredator(&target);
    chase.AddPrey(&target);
    chase.AddPrey(&target);
    EXPECT_EQ(chase.predators, CritterLinks{&target});
    EXPECT_EQ(chase.prey, (CritterLinks{&target, &target}));
}

TEST(CritterLinks, NullIsNeverLinked) {
    SpringMagnetCritter magnet;
    magnet.Attach(nullptr);
    ChaseCritter chase;
    chase.AddPredator(nullptr);
    chase.AddPrey(nullptr);
    EXPECT_TRUE(magnet.springPartners.empty());
    EXPECT_TRUE(magnet.attractors.empty());
    EXPECT_TRUE(chase.predators.empty());
    EXPECT_TRUE(chase.prey.empty());
}

// --- Force laws -----------------------------------------------------------------------------

// A critter at the origin of a bouncing world whose dt is 0, so that Update computes the
// acceleration without moving anything.
template <class Kind>
struct AtOrigin {
    World world = TestWorld(0.0, 0);
    Kind self;
    // Links are raw pointers, so partners are held through unique_ptr: their addresses stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<Critter>> partners;

    // The critter points at the world inside the same object, so a scene must stay where it was
    // constructed.
    AtOrigin() { self.world = &world; }
    Critter* Partner(Vector2 position) {
        partners.push_back(std::make_unique<Critter>());
        partners.back()->position = position;
        return partners.back().get();
    }
};

TEST(SpringCritter, PullsInProportionToTheStretchOnceForEachLink) {
    AtOrigin<SpringCritter> t;
    t.self.springStrength = 0.1;
    t.self.acceleration = {9, 9};  // left over from an earlier step; replaced
    Critter* partner = t.Partner({2, 0});
    t.self.Update();
    // With no partners the sum is zero, and it overwrites the leftover (9, 9) rather than adding
    // to it.
    EXPECT_EQ(t.self.acceleration, Vector2(0, 0));
    t.self.Attach(partner);
    t.self.Update();
    // The pull is strength times distance: 0.1 * 2 = 0.2. Linking the same partner again counts it
    // twice and gives 0.4.
    EXPECT_DOUBLE_EQ(t.self.acceleration.x, 0.2);
    EXPECT_EQ(t.self.acceleration.y, 0.0);
    t.self.Attach(partner);
    t.self.Update();
    EXPECT_DOUBLE_EQ(t.self.acceleration.x, 0.4);
}

TEST(GravityCritter, AttractsByInverseSquareOutsideItsRadius) {
    AtOrigin<GravityCritter> t;
    t.self.attraction = 4;
    t.self.Attach(t.Partner({0, 2}));
    t.self.Update();
    // Attraction over squared distance: 4 / (2 * 2) = 1, directed at the partner.
    EXPECT_EQ(t.self.acceleration, Vector2(0, 1));
}

TEST(GravityCritter, IsPushedAwayAtExactlyItsOwnRadius) {
    AtOrigin<GravityCritter> t;
    t.self.attraction = 4;
    t.self.contactPush = 55;
    t.self.Attach(t.Partner({0.3, 0}));
    t.self.Update();
    // The default radius is 0.3 and the limit is inclusive, so contactPush replaces the attraction
    // and points away from the partner. Its size does not depend on the distance.
    EXPECT_EQ(t.self.acceleration, Vector2(-55, 0));
}

TEST(GravityCritter, UsesItsOwnRadiusNotTheSumOfRadii) {
    AtOrigin<GravityCritter> t;
    t.self.attraction = 4;
    t.self.contactPush = 55;
    Critter* big = t.Partner({0.3000001, 0});
    // If the radii were summed, the limit would be 5.3 and the partner would push. Only the
    // critter's own 0.3 counts, and 0.3000001 is just outside it.
    big->radius = 5;
    t.self.Attach(big);
    t.self.Update();
    EXPECT_GT(t.self.acceleration.x, 40);  // 4 / 0.09: attracted, not pushed
    EXPECT_EQ(t.self.acceleration.y, 0.0);
}

TEST(SpringMagnetCritter, RepelsWithNegativeAttractionAndAddsItsSprings) {
    AtOrigin<SpringMagnetCritter> t;
    t.self.attraction = -200;
    t.self.springStrength = 10;
    t.self.AddAttractor(t.Partner({1, 0}));
    t.self.Update();
    EXPECT_EQ(t.self.acceleration, Vector2(-200, 0));
    t.self.AddSpringPartner(t.Partner({0, 2}));
    t.self.Update();
    // The two link lists contribute separately: -200 / 1 along x from the attractor and 10 * 2
    // along y from the spring.
    EXPECT_EQ(t.self.acceleration, Vector2(-200, 20));
}

TEST(SpringMagnetCritter, AttachedPartnerPullsBySpringAndPushesByMagnet) {
    AtOrigin<SpringMagnetCritter> t;
    t.self.attraction = -2;
    t.self.springStrength = 3;
    t.self.Attach(t.Partner({2, 0}));
    t.self.Update();
    // One attached partner acts twice: the magnet gives -2 / 4 = -0.5 and the spring 3 * 2 = 6, so
    // the net pull is 5.5.
    EXPECT_DOUBLE_EQ(t.self.acceleration.x, -2.0 / 4.0 + 6.0);
}

TEST(SpringMagnetCritter, IsPushedAwayWithinItsRadius) {
    AtOrigin<SpringMagnetCritter> t;
    t.self.contactPush = 700;
    t.self.AddAttractor(t.Partner({0, -0.2}));
    t.self.Update();
    EXPECT_EQ(t.self.acceleration, Vector2(0, 700));
}

TEST(CursorCritter, ClosesTheFollowRateOfTheGapWithoutTouchingItsMotion) {
    World world = TestWorld(0.1, 0);
    CursorCritter c;
    c.world = &world;
    c.SetFollowRate(0.1);
    c.velocity = {3, 4};
    c.speed = 5;
    c.heading = {0.6, 0.8};
    world.cursor = {1, -2};
    c.Update();
    // The follow rate is a share of the gap for each update and is not scaled by dt: 0.1 of (1,
    // -2) is (0.1, -0.2), while a factor of dt would give (0.01, -0.02). The velocity plays no
    // part in the move either.
    EXPECT_DOUBLE_EQ(c.position.x, 0.1);
    EXPECT_DOUBLE_EQ(c.position.y, -0.2);
    EXPECT_EQ(c.velocity, Vector2(3, 4));
    EXPECT_EQ(c.speed, 5.0);
    EXPECT_EQ(c.heading, Vector2(0.6, 0.8));
}

TEST(CursorCritter, StopsOnTheNearestEdgePointEvenInAWrappingWorld) {
    World world = TestWorld(0.1, 1);
    CursorCritter c;
    c.world = &world;
    world.cursor = {10, -10};
    // The default follow rate of 1 closes the whole gap in one update, so the critter aims
    // straight at (10, -10) and is held at the corner (4, -3) instead of entering from the other
    // side.
    c.Update();
    EXPECT_EQ(c.position, Vector2(4, -3));
}

TEST(FixedCritter, NeverMovesWhateverItsVelocity) {
    World world = TestWorld(1.0, 0);
    FixedCritter c;
    c.world = &world;
    c.position = {1, 1};
    c.velocity = {5, 5};
    c.acceleration = {100, 0};
    c.Update();
    EXPECT_EQ(c.position, Vector2(1, 1));
}

// --- Wandering ------------------------------------------------------------------------------

class WanderCritterTest : public testing::Test {
  protected:
    // The steering and its clock outlive any single critter, so they are reset before a test and
    // again after it; otherwise the outcome would depend on which tests ran earlier.
    void SetUp() override { ResetWanderSteering(); }
    void TearDown() override { ResetWanderSteering(); }

    // Sets a known motion, independent of the constructor's draws.
    static void Prepare(WanderCritter& w, World& world) {
        w.world = &world;
        w.heading = {0.6, 0.8};
        w.speed = 7;
        // Consistent with the two lines above: 7 * (0.6, 0.8) = (4.2, 5.6).
        w.velocity = {4.2, 5.6};
    }

    // The steering the wanderer computes from the generator's next draws.
    static Vector2 ExpectedSteering(const WanderCritter& w) {
        double turn = RandomSigned() * w.turnRange;
        Vector2 dir = w.heading;
        dir.Rotate(turn);
        double targetSpeed = RandomSigned() * w.speedSpread + w.speed;
        Vector2 steering = targetSpeed * dir - w.velocity;
        // Multiplying by the reciprocal can round differently from dividing, and the callers
        // compare exact bits.
        return steering * (1 / w.reactionTime);
    }
};

TEST_F(WanderCritterTest, SharesOneSteeringRecomputedOnEverySecondUpdateInTheProgram) {
    World world = TestWorld(0.1, 1);
    WanderCritter first, second;
    Prepare(first, world);
    Prepare(second, world);

    SeedRandom(99);
    Vector2 expected = ExpectedSteering(first);
    SeedRandom(99);
    first.Update();
    EXPECT_TRUE(SameBits(first.acceleration, expected));
    EXPECT_EQ(GetWanderSteering().clock, 0.1);

    RandomState before = GetRandomState();
    second.Update();  // reuses the steering computed for the first one: no draws
    EXPECT_EQ(GetRandomState().counter, before.counter);
    EXPECT_TRUE(SameBits(second.acceleration, expected));
    EXPECT_EQ(GetWanderSteering().clock, 0.0);

    // The clock is back at 0, so this update draws again. The count starts before the second
    // critter's update, which added nothing, and each RandomSigned advances the counter by 3.
    first.Update();
    EXPECT_EQ(GetRandomState().counter, before.counter + 6u);  // two RandomSigned
}

TEST_F(WanderCritterTest, RecomputesOnEveryUpdateWithZeroDt) {
    World world = TestWorld(0.0, 1);
    WanderCritter w;
    Prepare(w, world);
    for (int i = 0; i < 3; ++i) {
        // The clock gains dt on a recomputation, so with dt 0 it stays at 0 and the next update
        // finds it due again.
        std::uint32_t before = GetRandomState().counter;
        w.Update();
        EXPECT_EQ(GetRandomState().counter, before + 6u) << i;
        EXPECT_EQ(GetWanderSteering().clock, 0.0);
    }
}

TEST_F(WanderCritterTest, KeepsTheLastSteeringWithNegativeDt) {
    World world = TestWorld(-0.1, 1);
    WanderCritter w;
    Prepare(w, world);
    // The first update starts with the clock at 0 and therefore draws; it also takes the clock
    // below zero, where no recomputation falls due.
    w.Update();
    Vector2 steering = GetWanderSteering().steering;
    std::uint32_t before = GetRandomState().counter;
    w.Update();
    w.Update();
    EXPECT_EQ(GetRandomState().counter, before);
    EXPECT_TRUE(SameBits(w.acceleration, steering));
    // Three updates of -0.1 bring the clock to about -0.3; the bound leaves room for rounding.
    EXPECT_LT(GetWanderSteering().clock, -0.25);
}

TEST_F(WanderCritterTest, RaisesATinyReactionTimeAndStaysWithinItsSpeedLimits) {
    World world = TestWorld(0.1, 1);
    WanderCritter w;
    Prepare(w, world);
    w.reactionTime = 0;
    w.Update();
    // The steering divides by the reaction time, so 0 is raised to a small positive value and
    // written back to the field. The huge acceleration that follows is contained by the speed
    // limits.
    EXPECT_EQ(w.reactionTime, 0.00001);
    EXPECT_GE(w.speed, 5.005);
    EXPECT_LE(w.speed, 10.0);
}

TEST_F(WanderCritterTest, ResetRestoresTheStartUpSteering) {
    World world = TestWorld(0.1, 1);
    WanderCritter w;
    Prepare(w, world);
    w.Update();
    ResetWanderSteering();
    EXPECT_EQ(GetWanderSteering().steering, Vector2(0, 0));
    EXPECT_EQ(GetWanderSteering().clock, 0.0);
}

// --- Chasing --------------------------------------------------------------------------------

// A chaser at the origin, element 0 of its list, in a world whose dt is 0.
struct ChaseScene {
    World world = TestWorld(0.0, 0);
    CritterList list;
    ChaseCritter* chaser;
    BeepCapture beeps;

    ChaseScene() {
        chaser = AddNew<ChaseCritter>(list);
        // The constructor draws this strength at random; a fixed value makes the expected forces
        // exact.
        chaser->avoidStrength = 3;
    }
    Critter* Add(Vector2 position) {
        Critter* c = AddNew<Critter>(list);
        c->position = position;
        return c;
    }
    // The order matters: adding a critter resets the separations, so they are refreshed after all
    // additions and before the chaser reads them. Only the chaser is updated, so the other
    // critters stay where they were put.
    void Step() {
        list.SetWorld(world);
        list.UpdateSeparations();
        chaser->Update();
    }
};

TEST(ChaseCritter, WithoutPreyOrPredatorsOnlyAvoidsCrittersWithinTwoRadii) {
    ChaseScene s;
    Critter* other = s.Add({0.5, 0});
    s.Step();
    // The push has the full avoidStrength of 3 at distance 0.5, inside the limit of 0.6, and is
    // not scaled by distance. At 0.7 it vanishes.
    EXPECT_DOUBLE_EQ(s.chaser->acceleration.x, -3);
    EXPECT_EQ(s.chaser->acceleration.y, 0.0);
    other->position = {0.7, 0};
    s.Step();
    EXPECT_EQ(s.chaser->acceleration, Vector2(0, 0));
    EXPECT_TRUE(s.beeps.beeps.empty());
}

TEST(ChaseCritter, IsPulledWithChaseStrengthAndNotPushedOffItsNearestPrey) {
    ChaseScene s;
    s.chaser->AddPrey(s.Add({0.3, 0}));  // also the nearest of all, within two radii
    s.Step();
    // Avoidance would leave 50 - 3 = 47, so the exact 50 shows that the pursued prey is exempt. A
    // distance of 0.3 does not yet count as caught.
    EXPECT_EQ(s.chaser->acceleration, Vector2(50, 0));
    EXPECT_TRUE(s.beeps.beeps.empty());
}

TEST(ChaseCritter, GoesForTheNearestOfItsPrey) {
    ChaseScene s;
    s.chaser->AddPrey(s.Add({2, 0}));
    s.chaser->AddPrey(s.Add({0, -1}));
    s.Step();
    EXPECT_EQ(s.chaser->acceleration, Vector2(0, -50));
}

TEST(ChaseCritter, BeepsTheWarningAndPullsWithOneOnceThePreyIsCaught) {
    ChaseScene s;
    s.chaser->AddPrey(s.Add({0.2, 0}));
    s.Step();
    // At distance 0.2 the prey is caught and the pull drops from 50 to 1. Being caught neither
    // removes the link nor silences later steps, hence three beeps for three steps.
    EXPECT_DOUBLE_EQ(s.chaser->acceleration.x, 1);
    EXPECT_EQ(s.chaser->acceleration.y, 0.0);
    s.Step();
    s.Step();
    EXPECT_EQ(s.beeps.beeps, std::vector<BeepKind>(3, BeepKind::Warning));
}

TEST(ChaseCritter, FleesItsPredatorByStrengthOverDistanceWithoutAlsoAvoidingIt) {
    ChaseScene s;
    s.chaser->AddPredator(s.Add({-0.5, 0}));  // also the nearest of all, within two radii
    s.Step();
    // The strength is -50 and the distance 0.5, giving -100 along the direction (-1, 0) to the
    // predator, so the chaser runs toward positive x. Avoidance on top would make it 103.
    EXPECT_EQ(s.chaser->acceleration, Vector2(100, 0));
    EXPECT_TRUE(s.beeps.beeps.empty());
}

TEST(ChaseCritter, BeepsTheDefaultSoundAndIsKickedAtRandomWhenCaught) {
    ChaseScene s;
    s.chaser->AddPredator(s.Add({0, 0.2}));
    SeedRandom(31);
    s.Step();
    SeedRandom(31);
    // The kick takes its direction from the generator, not from where the predator stands, so the
    // seed is set right before Step and replayed here.
    Vector2 kick = -5000.0 * RandomDirection();
    EXPECT_TRUE(SameBits(s.chaser->acceleration, kick));
    EXPECT_EQ(s.beeps.beeps, std::vector<BeepKind>{BeepKind::Default});
}

TEST(ChaseCritter, WithoutACaptureTheBeepsAreOnlyCounted) {
    World world = TestWorld(0.0, 0);
    CritterList list;
    ChaseCritter* chaser = AddNew<ChaseCritter>(list);
    chaser->AddPrey(AddNew<Critter>(list));  // both at the origin: caught
    list.SetWorld(world);
    list.UpdateSeparations();
    // The counters keep running across tests, so the totals are noted first and only the
    // difference is checked.
    long warnings = HeadlessBeepCount(BeepKind::Warning);
    long defaults = HeadlessBeepCount(BeepKind::Default);
    chaser->Update();
    EXPECT_EQ(HeadlessBeepCount(BeepKind::Warning), warnings + 1);
    EXPECT_EQ(HeadlessBeepCount(BeepKind::Default), defaults);
}

TEST(ChaseCritter, SeesThePositionsOfTheLastRefreshNotTheLiveOnes) {
    ChaseScene s;
    Critter* prey = s.Add({1, 0});
    s.chaser->AddPrey(prey);
    s.list.SetWorld(s.world);
    s.list.UpdateSeparations();
    prey->position = {-1, 0};
    s.chaser->Update();
    // The live position would pull toward negative x. The table still holds the offset (1, 0), so
    // moving a critter has no effect on the chase until the next UpdateSeparations.
    EXPECT_EQ(s.chaser->acceleration, Vector2(50, 0));
}

}  // namespace
