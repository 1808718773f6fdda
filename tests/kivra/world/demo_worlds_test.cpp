/*
 * Builds the demo worlds from a seeded random generator and checks what comes out: the kinds,
 * pictures and links of the critters, their scores, and the order in which random numbers are
 * drawn. The draw tests build a world first, then seed the generator again with the same number
 * and repeat the expected draws by hand, comparing bit by bit. This works only while the repeated
 * calls stand in the same order and number as those of the set-up, so a draw added or moved there
 * shifts all later comparisons. World, wander steering and generator outlive a single build, so
 * the fixture and the tests reset them where it matters.
 */
#include "kivra/world/demo_worlds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/random.h"
#include "critter_test_support.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/cursor_critter.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/warning_capture.h"

namespace {

// Seven shared pictures, as the main frame holds them: the critters build their sprites from
// them, so they must be real sprites. Each has its own size so that no two are alike.
struct TestPictures {
    TestPictures() {
        // The sizes run from 3 x 2 for k = 0 to 9 x 8 for k = 6.
        for (int k = 0; k < 7; ++k)
            all[k].Resize(3 + k, 2 + k);
    }
    TransparentBitmap all[7];
};
const TransparentBitmap* Picture(int i) {
    // A function-local static is constructed on the first call, which comes while kPictures below
    // is being initialized, so the pictures exist before their addresses are taken. They last
    // until the program ends, and so outlive the critters that point to them.
    static TestPictures pictures;
    return &pictures.all[i];
}
// The position in this list decides which member gets which picture. The tests compare these
// addresses, not the pixels, to tell the pictures apart.
const SpritePictures kPictures{Picture(0), Picture(1), Picture(2), Picture(3),
                               Picture(4), Picture(5), Picture(6)};

// Picture letters: Earth, Sun, Face, Gnarly, sPring, Bum, Ufo.
const TransparentBitmap* PictureFor(char letter) {
    // A letter outside the seven gives null, which equals none of the addresses in kPictures.
    switch (letter) {
        case 'E':
            return kPictures.earth;
        case 'S':
            return kPictures.sun;
        case 'F':
            return kPictures.face;
        case 'G':
            return kPictures.gnarly;
        case 'P':
            return kPictures.spring;
        case 'B':
            return kPictures.bum;
        case 'U':
            return kPictures.ufo;
    }
    return nullptr;
}

class DemoTest : public testing::Test {
  protected:
    // The wander steering lives outside the world and the list, so it would carry over from one
    // test to the next without a reset on both sides.
    void SetUp() override { ResetWanderSteering(); }
    void TearDown() override { ResetWanderSteering(); }

    // Seeds right before building, so the same id and seed repeat the same draws. The build writes
    // to the fixture's world, and a second call in one test therefore works on the same world
    // object.
    DemoWorld Build(int id, std::uint32_t seed = 1234) {
        SeedRandom(seed);
        return BuildDemoWorld(id, world, kPictures);
    }

    // The critters keep a pointer to this world. As a fixture member it outlives the DemoWorld
    // locals of the tests.
    World world = TestWorld(0.0, 0);
    WarningCapture warnings;  // a set-up never warns
};

// --- What every demo builds -----------------------------------------------------------------

struct DemoCase {
    int id;
    int count;
    int wrap;
    // Kinds and pictures are both indexed up to count without a bounds check, so each row needs at
    // least count entries in both.
    std::vector<std::string> kinds;  // element by element
    std::string pictures;            // element by element, letters as in PictureFor
};

std::vector<std::string> Repeat(const std::string& kind, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), kind);
}
// Joins the parts in the order given: for 602 that is 1 cursor critter, 8 fixed ones and 1 spring
// magnet, the 10 elements its row counts.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Gives 1 + 3 * 4 + 1 = 14 names. Gravity critters land on elements 1, 5 and 9, springs on 2, 6
// and 10, wanderers on 3, 7 and 11, and spring magnets on 4, 8 and 12, with one more at 13. The
// mixed tests below rely on this pattern when they switch on (i - 1) % 4.
std::vector<std::string> MixedKinds() {
    std::vector<std::string> kinds{"CursorCritter"};
    for (int i = 0; i < 3; ++i) {
        for (const char* k :
             {"GravityCritter", "SpringCritter", "WanderCritter", "SpringMagnetCritter"})
            kinds.push_back(k);
    }
    kinds.push_back("SpringMagnetCritter");
    return kinds;
}

// The row for 599 stands for an id without an entry in the demo table: it has to build the same 24
// chasers as 603.
const DemoCase kDemos[] = {
    {600, 14, 1, MixedKinds(), "SEPBUEPBUEPBUG"},
    {601, 12, 1, Join({Repeat("FixedCritter", 3), Repeat("GravityCritter", 9)}), "SSSEEEEEEEEE"},
    {602, 10, 0, Join({{"CursorCritter"}, Repeat("FixedCritter", 8), {"SpringMagnetCritter"}}),
     "SEEEEEEEEU"},
    {603, 24, 0, Repeat("ChaseCritter", 24), "EEEEEEEEUUUUUUUUSSSSSSSS"},
    {604, 13, 1, Join({{"CursorCritter"}, Repeat("ChaseCritter", 12)}), "FEEEEEUUUUUUU"},
    {599, 24, 0, Repeat("ChaseCritter", 24), "EEEEEEEEUUUUUUUUSSSSSSSS"},
};

class EveryDemo : public DemoTest, public testing::WithParamInterface<DemoCase> {};

TEST_P(EveryDemo, BuildsItsKindsWithTheirPicturesAndEdges) {
    const DemoCase& t = GetParam();
    world.wrap = 1 - t.wrap;  // the demo sets it either way
    // A value away from the origin, so that the check at the end would notice a set-up that
    // cleared or moved the cursor.
    world.cursor = {0.5, 0.25};
    DemoWorld demo = Build(t.id);
    const CritterList& list = *demo.critters;
    // ASSERT stops the test here on a wrong count, before the loop indexes the list by the
    // expected one.
    ASSERT_EQ(list.Count(), t.count);
    EXPECT_EQ(world.wrap, t.wrap);
    EXPECT_EQ(list.Focus(), list(0));
    for (int i = 0; i < t.count; ++i) {
        const Critter& c = *list(i);
        EXPECT_EQ(c.KindName(), t.kinds[i]) << "element " << i;
        EXPECT_EQ(c.image, PictureFor(t.pictures[i])) << "element " << i;
        EXPECT_EQ(c.index, i);
        EXPECT_EQ(c.world, &world);
        EXPECT_EQ(c.score, 0);
        EXPECT_EQ(c.spriteScaleX, 1.0);
        EXPECT_EQ(c.spriteScaleY, 1.0);
        EXPECT_GE(c.position.x, -4.0);
        EXPECT_LE(c.position.x, 4.0);
        EXPECT_GE(c.position.y, -3.0);
        EXPECT_LE(c.position.y, 3.0);
        EXPECT_GE(c.speed, c.minSpeed);
        EXPECT_LE(c.speed, c.maxSpeed);
    }
    // Only the wrap flag of the world is the demo's.
    EXPECT_EQ(world.dt, 0.0);
    // 0.2 is the run speed TestWorld passes to the world's constructor.
    EXPECT_EQ(world.runSpeed, 0.2);
    EXPECT_EQ(world.cursor, Vector2(0.5, 0.25));
    EXPECT_TRUE(warnings.entries.empty());
}

TEST_P(EveryDemo, WorksWithoutPictures) {
    // Seeds and builds directly, because Build would pass in the real pictures.
    SeedRandom(3);
    DemoWorld demo = BuildDemoWorld(GetParam().id, world, SpritePictures{});
    ASSERT_EQ(demo.critters->Count(), GetParam().count);
    for (int i = 0; i < demo.critters->Count(); ++i)
        EXPECT_EQ((*demo.critters)(i)->image, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ids, EveryDemo, testing::ValuesIn(kDemos),
                         [](const testing::TestParamInfo<DemoCase>& info) {
                             // The id serves as the test name suffix, which has to be unique and
                             // made of letters, digits or underscores; the six ids in the table
                             // are distinct.
                             return std::to_string(info.param.id);
                         });

// --- The table every part of the program reads ------------------------------------------------

TEST(DemoTable, HoldsTheFiveWorldsInMenuOrderUnderTheirOwnTexts) {
    struct Expected {
        int id;
        std::string menuText, batchName;
        // Whether the entry has a place function of its own; only the pendulum does, for putting
        // its magnets and bob on the circle.
        bool places;
    };
    const Expected expected[] = {{600, "&Mixed", "mixed", false},
                                 {601, "&Gravity", "gravity", false},
                                 {602, "Pendulum And Magnets", "pendulum", true},
                                 {603, "&Chase", "chase", false},
                                 {604, "Homework", "homework", false}};
    ASSERT_EQ(DemoWorlds().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const DemoEntry& demo = DemoWorlds()[i];
        EXPECT_EQ(demo.id, expected[i].id);
        EXPECT_EQ(demo.menuText, expected[i].menuText);
        EXPECT_EQ(demo.batchName, expected[i].batchName);
        EXPECT_NE(demo.build, nullptr);
        EXPECT_EQ(demo.place != nullptr, expected[i].places);
        // The addresses are compared, so FindDemo has to return the table's own entry and not a
        // copy of it.
        EXPECT_EQ(FindDemo(demo.id), &demo);
    }
    // 599 and 605 lie directly below and above the ids in use, so a range check that is off by one
    // would show.
    EXPECT_EQ(FindDemo(599), nullptr);
    EXPECT_EQ(FindDemo(605), nullptr);
}

template <class Kind>
const Kind& As(const CritterList& list, int i) {
    const Kind* kind = dynamic_cast<const Kind*>(list(i));
    EXPECT_NE(kind, nullptr) << "element " << i;
    return *kind;
}

// Both ends are included: Elements(list, 0, 12) gives thirteen links, in list order.
CritterLinks Elements(const CritterList& list, int first, int last) {
    CritterLinks links;
    for (int i = first; i <= last; ++i)
        links.push_back(list(i));
    return links;
}

// --- Mixed (600) ----------------------------------------------------------------------------

TEST_F(DemoTest, MixedLinksEachCritterToItsPartners) {
    DemoWorld demo = Build(DEMO_MIXED);
    const CritterList& list = *demo.critters;
    EXPECT_EQ(As<CursorCritter>(list, 0).followRate, 0.1);
    // Remainder 2, the wander critters, has no case because they hold no links to compare. For i =
    // 4 the remainder is 3, so that spring magnet has to be tied to the wanderer at element 3,
    // both by spring and by attraction.
    for (int i = 1; i <= 12; ++i) {
        switch ((i - 1) % 4) {
            case 0:
                EXPECT_EQ(As<GravityCritter>(list, i).attractors, CritterLinks{list(0)});
                break;
            case 1:
                EXPECT_EQ(As<SpringCritter>(list, i).springPartners, CritterLinks{list(i - 1)});
                break;
            case 3:
                EXPECT_EQ(As<SpringMagnetCritter>(list, i).springPartners,
                          CritterLinks{list(i - 1)});
                EXPECT_EQ(As<SpringMagnetCritter>(list, i).attractors, CritterLinks{list(i - 1)});
                break;
        }
    }
    const auto& gnarly = As<SpringMagnetCritter>(list, 13);
    // The last critter is linked to all thirteen before it, including the cursor critter.
    EXPECT_EQ(gnarly.springPartners, Elements(list, 0, 12));
    EXPECT_EQ(gnarly.attractors, Elements(list, 0, 12));
}

// The constructors draw first, then the set-up's own draws in the order written, then
// RandomizeAll: position, heading and speed of each critter in list order.
TEST_F(DemoTest, MixedDrawsInTheOrderOfCreationConfigurationAndRandomizing) {
    DemoWorld demo = Build(DEMO_MIXED, 555);
    const CritterList& list = *demo.critters;

    SeedRandom(555);
    // The replay starts at element 1 because the cursor critter at 0 draws nothing before
    // RandomizeAll.
    for (int i = 1; i <= 12; ++i) {
        switch ((i - 1) % 4) {
            case 0: {
                const auto& c = As<GravityCritter>(list, i);
                RandomRange(1, 10);  // the constructor's attraction, replaced
                EXPECT_TRUE(SameBits(c.contactPush, RandomRange(10, 100))) << i;
                EXPECT_TRUE(SameBits(c.attraction, RandomRange(5, 100))) << i;
                break;
            }
            case 1: {
                const auto& c = As<SpringCritter>(list, i);
                // The result is dropped, but the draw has to be made: it moves the generator on to
                // the number that the strength below came from.
                RandomRange(0.05, 0.4);
                EXPECT_TRUE(SameBits(c.springStrength, RandomRange(30, 100))) << i;
                break;
            }
            case 2: {
                const auto& c = As<WanderCritter>(list, i);
                EXPECT_TRUE(SameBits(c.turnRange, RandomRange(0.31415926, 1.5707963))) << i;
                EXPECT_TRUE(SameBits(c.speedSpread, RandomRange(0.2, 2))) << i;
                break;
            }
            case 3: {
                const auto& c = As<SpringMagnetCritter>(list, i);
                // Two values that the set-up replaces further down. They are drawn again only to
                // keep the generator in step.
                RandomRange(10, 3);
                RandomRange(6, 3);
                EXPECT_TRUE(SameBits(c.contactPush, RandomRange(10, 1000))) << i;
                // The minus sign stands outside the draw: the range is 3 to 30 and the stored
                // attraction is its negative.
                EXPECT_TRUE(SameBits(c.attraction, -RandomRange(3, 30))) << i;
                EXPECT_TRUE(SameBits(c.springStrength, RandomRange(3, 30))) << i;
                break;
            }
        }
    }
    const auto& gnarly = As<SpringMagnetCritter>(list, 13);
    // Here the draws from 10 to 3 and from 6 to 3 are the final values, whereas elements 4, 8 and
    // 12 have theirs replaced by two further draws.
    EXPECT_TRUE(SameBits(gnarly.springStrength, RandomRange(10, 3)));
    EXPECT_TRUE(SameBits(gnarly.attraction, -RandomRange(6, 3)));
    EXPECT_TRUE(SameBits(gnarly.contactPush, RandomRange(10, 1000)));
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        EXPECT_TRUE(SameBits(c.position, world.bounds.RandomPoint())) << i;
        EXPECT_TRUE(SameBits(c.heading, RandomDirection())) << i;
        // The range is each critter's own, so the set-up must have fixed the speed limits before
        // RandomizeAll runs.
        EXPECT_TRUE(SameBits(c.speed, RandomRange(c.minSpeed, c.maxSpeed))) << i;
    }
    // After the replay the generator must stand exactly where a fresh build leaves it. This
    // catches extra draws at the end of the build, which the comparisons above would miss.
    RandomState expected = GetRandomState();
    Build(DEMO_MIXED, 555);
    EXPECT_EQ(GetRandomState().state, expected.state);
    EXPECT_EQ(GetRandomState().counter, expected.counter);
}

// --- Gravity (601) --------------------------------------------------------------------------

TEST_F(DemoTest, GravityPlanetsAreAttachedToTheThreeSunsAfterTheirOwnDraw) {
    DemoWorld demo = Build(DEMO_GRAVITY, 9);
    const CritterList& list = *demo.critters;
    SeedRandom(9);
    // Starts at 3 because the three suns draw nothing while they are created.
    for (int i = 3; i < 12; ++i) {
        const auto& planet = As<GravityCritter>(list, i);
        EXPECT_EQ(planet.attractors, Elements(list, 0, 2));
        RandomRange(1, 10);
        EXPECT_TRUE(SameBits(planet.contactPush, RandomRange(10, 100))) << i;
        EXPECT_TRUE(SameBits(planet.attraction, RandomRange(3, 30))) << i;
    }
}

// --- Pendulum and magnets (602) -------------------------------------------------------------

TEST_F(DemoTest, PendulumHangsTheBobFromThePivotAmongTheMagnets) {
    DemoWorld demo = Build(DEMO_PENDULUM);
    const CritterList& list = *demo.critters;
    EXPECT_EQ(As<CursorCritter>(list, 0).followRate, 0.6);
    const auto& bob = As<SpringMagnetCritter>(list, 9);
    EXPECT_EQ(bob.springPartners, CritterLinks{list(0)});
    EXPECT_EQ(bob.attractors, Elements(list, 1, 8));
    EXPECT_EQ(bob.springStrength, 200.0);
    EXPECT_EQ(bob.attraction, -200.0);
    EXPECT_EQ(bob.maxSpeed, 30.0);
}

TEST_F(DemoTest, PendulumPlacesMagnetsAndBobOnTheUnitCircleAfterRandomizing) {
    DemoWorld demo = Build(DEMO_PENDULUM, 71);
    const CritterList& list = *demo.critters;
    // The rounded constant has to be this one, since the positions are compared bit by bit. The
    // bob, i = 9, gets eight steps, nearly a full turn, and so ends up almost on top of the magnet
    // at element 1.
    const double step = 6.2831852 / 8;
    for (int i = 1; i <= 9; ++i) {
        double theta = (i - 1) * step;
        EXPECT_TRUE(SameBits(list(i)->position, Vector2(std::cos(theta), std::sin(theta)))) << i;
    }
    EXPECT_EQ(list(1)->position, Vector2(1, 0));
    EXPECT_NEAR(list(3)->position.x, 0, 1e-7);
    EXPECT_NEAR(list(3)->position.y, 1, 1e-7);
    EXPECT_NEAR(list(9)->position.x, 1, 1e-7);
    // The constant falls about 1.07e-7 short of a full turn, so y comes out near -1.07e-7 and
    // needs a wider tolerance than the other checks.
    EXPECT_NEAR(list(9)->position.y, 0, 1e-6);
    // The pivot keeps the position RandomizeAll gave it: the first draws after the set-up's.
    SeedRandom(71);
    // Only the number of draws counts here, not their range, as the results are dropped.
    for (int i = 0; i < 3; ++i)
        RandomRange(0, 1);  // the bob's constructor
    EXPECT_TRUE(SameBits(list(0)->position, world.bounds.RandomPoint()));
}

// --- Chase (603 and any other id) -----------------------------------------------------------

TEST_F(DemoTest, ChaseThirdsHuntOneAnotherInACycle) {
    DemoWorld demo = Build(DEMO_CHASE);
    const CritterList& list = *demo.critters;
    struct Third {
        int first;
        int predatorsFirst;
        int preyFirst;
    };
    // With these numbers 0..7 flee from 8..15 and hunt 16..23, 8..15 flee from 16..23 and hunt
    // 0..7, and 16..23 flee from 0..7 and hunt 8..15.
    for (Third t : {Third{0, 8, 16}, Third{8, 16, 0}, Third{16, 0, 8}}) {
        for (int i = t.first; i < t.first + 8; ++i) {
            const auto& chaser = As<ChaseCritter>(list, i);
            EXPECT_EQ(chaser.predators, Elements(list, t.predatorsFirst, t.predatorsFirst + 7))
                << i;
            EXPECT_EQ(chaser.prey, Elements(list, t.preyFirst, t.preyFirst + 7)) << i;
        }
    }
    for (int a = 0; a < 24; ++a)
        for (int b = 0; b < 24; ++b)
            EXPECT_EQ(list.Scores().At(a, b), 0);
}

// --- Homework (604) -------------------------------------------------------------------------

TEST_F(DemoTest, HomeworkEarthsFleeThePlayerAndUfosHuntIt) {
    DemoWorld demo = Build(DEMO_HOMEWORK);
    const CritterList& list = *demo.critters;
    EXPECT_EQ(As<CursorCritter>(list, 0).followRate, 1.0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(As<ChaseCritter>(list, i).predators, CritterLinks{list(0)}) << i;
        EXPECT_TRUE(As<ChaseCritter>(list, i).prey.empty()) << i;
    }
    for (int i = 6; i <= 12; ++i) {
        EXPECT_EQ(As<ChaseCritter>(list, i).prey, CritterLinks{list(0)}) << i;
        EXPECT_TRUE(As<ChaseCritter>(list, i).predators.empty()) << i;
    }
}

TEST_F(DemoTest, HomeworkScoresThePlayerPlusForEarthsAndMinusForUfos) {
    DemoWorld demo = Build(DEMO_HOMEWORK);
    const CritterList& list = *demo.critters;
    EXPECT_EQ(list.Scores().At(0, 3), 1);
    EXPECT_EQ(list.Scores().At(0, 9), -1);
    for (int a = 0; a < 13; ++a) {
        for (int b = 0; b < 13; ++b) {
            int expected = 0;
            // Scores have a direction: only row 0, the player's, is filled, so At(0, 3) is 1 while
            // At(3, 0) stays 0. The player's entry for itself is 0 too.
            if (a == 0 && b >= 1)
                expected = b <= 5 ? 1 : -1;
            EXPECT_EQ(list.Scores().At(a, b), expected) << a << "," << b;
        }
    }
}

TEST_F(DemoTest, RebuildingGivesANewArrangementFromTheRunningGenerator) {
    // Seeded once for both builds. The fixture's Build would seed before each one and give the
    // same arrangement twice.
    SeedRandom(12);
    DemoWorld first = BuildDemoWorld(DEMO_HOMEWORK, world, kPictures);
    DemoWorld second = BuildDemoWorld(DEMO_HOMEWORK, world, kPictures);
    EXPECT_NE((*first.critters)(0)->position, (*second.critters)(0)->position);
}

}  // namespace
