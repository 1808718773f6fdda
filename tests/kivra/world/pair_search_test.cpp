// Contacts and the nearest critter of all found through the grid are those of the passes over
// all pairs, to the last bit: the same worlds stepped both ways end alike.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "common/random.h"
#include "critter_test_support.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/fixed_critter.h"
#include "tests/support/fnv1a.h"

namespace {

using PairSearch = CritterList::PairSearch;

std::uint64_t HashCritters(const CritterList& list) {
    Fnv1a h;
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        for (const Vector2& v : {c.position, c.velocity, c.heading, c.acceleration}) {
            h.Add(v.x);
            h.Add(v.y);
        }
        h.Add(c.speed);
        h.Add(c.score);
    }
    const RandomState random = GetRandomState();
    h.Add(random.state);
    h.Add(random.counter);
    return h.Value();
}

struct ScatterCase {
    const char* name;
    int count;
    int wrap;
    double width;       // of the world, centred on the origin; the height is 3/4 of it
    double hugeRadius;  // > 0: critter 7 has this radius
    bool mixedRadii;    // radii from 0 to 0.6 instead of 0.3 each
    bool stacked;       // every third critter on the spot of the one before it
    double crowd = 0;   // > 0: all but the first six drawn into this part of the world's width
};

// Chasers, each with a few prey and predators of the list, scores on many pairs, positions
// and radii drawn from the seed: the same world every time it is built.
void BuildScatter(const ScatterCase& c, World& world, CritterList& list) {
    SeedRandom(1234);
    std::vector<ChaseCritter*> chasers;
    for (int i = 0; i < c.count; ++i)
        chasers.push_back(AddNew<ChaseCritter>(list));
    for (int i = 0; i < c.count; ++i) {
        for (int k = 1; k <= 3; ++k) {
            chasers[static_cast<std::size_t>(i)]->AddPrey(list((i + 5 * k) % c.count));
            chasers[static_cast<std::size_t>(i)]->AddPredator(list((i + 7 * k + 1) % c.count));
        }
    }
    list.SetWorld(world);
    list.RandomizeAll();
    for (int i = 0; i < c.count; ++i) {
        Critter& critter = *list(i);
        if (c.mixedRadii)
            critter.radius = RandomRange(0.0, 0.6);
        if (c.stacked && i % 3 == 2)
            critter.position = list(i - 1)->position;
        if (c.crowd > 0 && i >= 6)
            critter.position = critter.position * c.crowd;
        list.SetScore(i, (i * 13 + 1) % c.count, 1 + i % 3);
        list.SetScore(i, (i * 29 + 3) % c.count, -1);
    }
    if (c.hugeRadius > 0.0)
        list(7)->radius = c.hugeRadius;
}

std::uint64_t RunScatter(const ScatterCase& c, PairSearch search, int* touches) {
    World world(RealRect(-c.width / 2, -c.width * 3 / 8, c.width / 2, c.width * 3 / 8), 0.01, 1.0,
                c.wrap);
    CritterList list;
    BuildScatter(c, world, list);
    list.SetPairSearch(search);
    *touches = 0;
    for (int step = 0; step < 20; ++step) {
        list.UpdateSeparations();
        *touches += list.HandleContacts();
        list.StepAll();
    }
    return HashCritters(list);
}

class PairSearchTest : public testing::TestWithParam<ScatterCase> {};

TEST_P(PairSearchTest, TheGridGivesWhatAllPairsGive) {
    const ScatterCase& c = GetParam();
    int allPairsTouching = 0;
    int gridTouching = 0;
    int autoTouching = 0;
    const std::uint64_t allPairs = RunScatter(c, PairSearch::kAllPairs, &allPairsTouching);
    EXPECT_EQ(RunScatter(c, PairSearch::kGrid, &gridTouching), allPairs);
    EXPECT_EQ(RunScatter(c, PairSearch::kAuto, &autoTouching), allPairs);
    EXPECT_EQ(gridTouching, allPairsTouching);
    EXPECT_EQ(autoTouching, allPairsTouching);
    EXPECT_GT(allPairsTouching, 0) << "the case should have contacts to compare";
}

const ScatterCase kScatterCases[] = {
    {"Bounce", 300, 0, 40.0, 0.0, false, false},
    {"Wrap", 300, 1, 40.0, 0.0, false, false},
    {"Dense", 400, 0, 12.0, 0.0, true, false},
    {"OneHugeCritter", 300, 1, 40.0, 15.0, false, false},
    {"MixedRadiiStacked", 250, 0, 30.0, 0.0, true, true},
    {"FewCritters", 20, 0, 6.0, 0.0, true, true},
    {"HugeCritterInAFewOnes", 40, 1, 10.0, 100.0, false, false},
    {"CrowdAndFarOnes", 400, 0, 400.0, 0.0, true, false, 0.01},
    {"CrowdAndFarOnesWrapping", 400, 1, 400.0, 0.0, false, true, 0.02},
};

INSTANTIATE_TEST_SUITE_P(Worlds, PairSearchTest, testing::ValuesIn(kScatterCases),
                         [](const testing::TestParamInfo<ScatterCase>& info) {
                             return std::string(info.param.name);
                         });

// Critters at equal distances: the earliest index wins, wherever the cells put them.
TEST(PairSearch, NearestOfAllKeepsTheEarliestOfEqualDistances) {
    for (PairSearch search : {PairSearch::kAllPairs, PairSearch::kGrid}) {
        World world = TestWorld(0.01, 0);
        CritterList list;
        const Vector2 spots[] = {{3, 0}, {0, 0}, {-3, 0}, {0, 3}, {0, -3}, {3.5, 0.1}};
        for (Vector2 p : spots)
            AddNew<FixedCritter>(list)->position = p;
        list.SetWorld(world);
        list.SetPairSearch(search);
        list.UpdateSeparations();
        EXPECT_EQ(list.NearestOfAll(*list(1)), list(0));
        EXPECT_EQ(list.NearestOfAll(*list(0)), list(5));
        EXPECT_EQ(list.NearestOfAll(*list(3)), list(1));
        // Far from the others, the search goes out ring after ring.
        list(2)->position = Vector2(-400, -300);
        list.UpdateSeparations();
        EXPECT_EQ(list.NearestOfAll(*list(2)), list(4));
    }
}

TEST(PairSearch, PositionsThatAreNotFiniteFallBackToAllPairs) {
    World world = TestWorld(0.01, 0);
    CritterList list;
    for (int i = 0; i < 100; ++i)
        AddNew<FixedCritter>(list)->position = Vector2(0.1 * i, 0.0);
    list(50)->position.x = std::numeric_limits<double>::quiet_NaN();
    list.SetWorld(world);
    list.SetPairSearch(PairSearch::kGrid);
    list.UpdateSeparations();
    EXPECT_GT(list.HandleContacts(), 0);
    // A NaN distance never beats the first candidate, as over all pairs.
    EXPECT_EQ(list.NearestOfAll(*list(50)), list(0));
    EXPECT_EQ(list.NearestOfAll(*list(49)), list(48));
}

// Demo worlds repeated side by side, the density kept, links within each copy: the passes
// through the grid step them as the passes over all pairs do, and as they always have.
std::unique_ptr<CritterList> RepeatedDemo(int demo, int copies, World& world) {
    const int side = static_cast<int>(std::ceil(std::sqrt(copies)));
    world = World(RealRect(-4, -3, -4 + 8.0 * side, -3 + 6.0 * side), 0.01, 1.0, 0);
    auto big = std::make_unique<CritterList>();
    std::vector<ScoreEntry> scores;
    for (int r = 0; r < copies; ++r) {
        World small = TestWorld(0.01, 0);
        SeedRandom(static_cast<std::uint32_t>(100 + r));
        DemoWorld built = BuildDemoWorld(demo, small, SpritePictures{});
        world.wrap = small.wrap;
        const int base = big->Count();
        for (const ScoreEntry& e : built.critters->Scores().Entries())
            scores.push_back({e.a + base, e.b + base, e.value});
        const Vector2 shift(8.0 * (r % side), 6.0 * (r / side));
        while (built.critters->Count() > 0) {
            std::unique_ptr<Critter> c = built.critters->Remove(0);
            c->position += shift;
            big->Add(std::move(c));
        }
    }
    for (const ScoreEntry& e : scores)
        big->SetScore(e.a, e.b, e.value);
    big->SetWorld(world);
    return big;
}

std::uint64_t RunRepeated(int demo, int copies, PairSearch search) {
    World world = TestWorld(0.01, 0);
    std::unique_ptr<CritterList> list = RepeatedDemo(demo, copies, world);
    list->SetPairSearch(search);
    SeedRandom(77);
    for (int step = 0; step < 20; ++step) {
        world.cursor = Vector2(0.3 * step, 0.2 * step);
        list->UpdateSeparations();
        list->HandleContacts();
        list->StepAll();
    }
    return HashCritters(*list);
}

TEST(PairSearch, RepeatedDemoWorldsStepAsOverAllPairs) {
    struct Pinned {
        int demo;
        int copies;
        std::uint64_t hash;
    };
    const Pinned pinned[] = {
        {DEMO_CHASE, 10, 14612248923021910541u},
        {DEMO_HOMEWORK, 10, 11608195436851895662u},
    };
    for (const Pinned& p : pinned) {
        const std::uint64_t allPairs = RunRepeated(p.demo, p.copies, PairSearch::kAllPairs);
        EXPECT_EQ(RunRepeated(p.demo, p.copies, PairSearch::kGrid), allPairs) << p.demo;
        EXPECT_EQ(RunRepeated(p.demo, p.copies, PairSearch::kAuto), allPairs) << p.demo;
        EXPECT_EQ(allPairs, p.hash)
            << "{" << p.demo << ", " << p.copies << ", " << allPairs << "u},";
    }
}

}  // namespace
