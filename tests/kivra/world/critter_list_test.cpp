#include "kivra/world/critter_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/random.h"
#include "critter_test_support.h"
#include "kivra/world/fixed_critter.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/counting_allocator.h"

namespace {

// A list of fixed critters (they never move, so contacts stay put) at the given positions.
struct Scene {
    World world = TestWorld(0.1, 0);
    CritterList list;
    // Borrowed pointers in list order, so c[i] is the critter with index i; the list owns the
    // objects.
    std::vector<Critter*> c;

    explicit Scene(std::vector<Vector2> positions) {
        for (Vector2 p : positions) {
            c.push_back(AddNew<FixedCritter>(list));
            c.back()->position = p;
        }
        // Called after the loop, once every critter is in the list.
        list.SetWorld(world);
    }
    void Step() {
        // Contacts read the separations, so the refresh comes first. Movement comes last, which
        // leaves the table describing the positions from before the move.
        list.UpdateSeparations();
        list.HandleContacts();
        list.StepAll();
    }
};

TEST(CritterList, AddNumbersTheCrittersAndMakesTheFirstOneTheFocus) {
    CritterList list;
    Critter* a = AddNew<Critter>(list);
    Critter* b = AddNew<Critter>(list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(a->list, &list);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(list(0), a);
    EXPECT_EQ(list(1), b);
    EXPECT_EQ(list.Focus(), a);
    EXPECT_EQ(list.Separations().Size(), 2);
    EXPECT_EQ(list.Scores().Size(), 2);
    // A null critter is refused: nothing is numbered and the tables keep their size.
    EXPECT_EQ(list.Add(nullptr), nullptr);
    EXPECT_EQ(list.Count(), 2);
}

// A death test in builds with assertions; in builds without, the handover runs and is refused.
TEST(CritterListDeathTest, AddingAnElementAgainIsTheCallersError) {
    Scene s({{0, 0}, {1, 0}});
    s.list.UpdateSeparations();
    s.list.SetScore(0, 1, 7);
    // With assertions the statement runs in a child process that dies, so this process's list is
    // untouched. Without them it runs here, and the temporary unique_ptr is a second owner of the
    // same critter, so Add has to give the pointer up without deleting it.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(s.list.Add(std::unique_ptr<Critter>(s.c[1])), nullptr),
                       "already an element");
    // Either way the list still owns the critter once, where it was, with its tables.
    EXPECT_EQ(s.list.Count(), 2);
    EXPECT_EQ(s.list(1), s.c[1]);
    EXPECT_EQ(s.c[1]->index, 1);
    // A successful Add would have cleared both tables, so the score 7 and the distance 1 show that
    // the refusal happens before any reset.
    EXPECT_EQ(s.list.Score(*s.c[0], *s.c[1]), 7);
    EXPECT_EQ(s.list.Distance(*s.c[0], *s.c[1]), 1.0);
    EXPECT_EQ(s.list.Separations().Size(), 2);
}

TEST(CritterList, AddingACritterClearsEveryScoreAndResetsTheSeparations) {
    Scene s({{0, 0}, {3, 4}});
    s.list.UpdateSeparations();
    s.list.SetScore(0, 1, 1);
    s.list.SetScore(1, 0, -1);
    // This addition enlarges the tables from two to three critters, and the earlier entries 1 and
    // -1 are dropped rather than carried over.
    AddNew<Critter>(s.list);
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(s.list.Scores().At(a, b), 0) << a << "," << b;
            EXPECT_EQ(s.list.Separations().At(a, b).distance, 0.0);
            // The reset offset is the unit vector (1, 0), not zero, although the distance is 0. A
            // refreshed table holds the same pair for a critter and itself.
            EXPECT_EQ(s.list.Separations().At(a, b).offset, Vector2(1, 0));
        }
    }
}

// Building a list of n critters costs O(n), not a table at every Add (which made loading a
// world cubic in its critters): the Adds allocate a few times at most (the room for the
// elements doubles), and no table of n by n comes at all.
TEST(CritterList, AddingManyCrittersAllocatesTheTablesOnce) {
    constexpr int kCritters = 1000;
    std::vector<std::unique_ptr<Critter>> critters;
    for (int i = 0; i < kCritters; ++i)
        critters.push_back(std::make_unique<FixedCritter>());
    CritterList list;
    std::size_t allocations = 0;
    {
        CountAllocations count;
        for (std::unique_ptr<Critter>& c : critters)
            list.Add(std::move(c));
        allocations = count.Count();
    }
    EXPECT_LE(allocations, 16u);
    EXPECT_EQ(list.Scores().Size(), kCritters);
    EXPECT_EQ(list.Separations().Size(), kCritters);
}

TEST(CritterList, ScoresAreStoredAtAPlusBTimesN) {
    Scene s({{0, 0}, {0, 0}, {0, 0}});
    s.list.SetScore(2, 1, 9);
    EXPECT_EQ(s.list.Score(*s.c[2], *s.c[1]), 9);
    // Entries belong to ordered pairs: setting (2, 1) leaves (1, 2) at 0.
    EXPECT_EQ(s.list.Score(*s.c[1], *s.c[2]), 0);
}

TEST(CritterList, RefreshedSeparationsAreSymmetricAndPointFromAToB) {
    Scene s({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    SeedRandom(5);
    s.list.RandomizeAll();
    s.list.UpdateSeparations();
    for (Critter* a : s.c) {
        EXPECT_EQ(s.list.Offset(*a, *a), Vector2(1, 0));
        EXPECT_EQ(s.list.Distance(*a, *a), 0.0);
        for (Critter* b : s.c) {
            if (a == b)
                continue;
            EXPECT_EQ(s.list.Offset(*a, *b), b->position - a->position);
            // Exact comparison works here because swapping the operands of a floating-point
            // subtraction changes only the sign of the result.
            EXPECT_EQ(s.list.Offset(*a, *b), -s.list.Offset(*b, *a));
            EXPECT_EQ(s.list.Distance(*a, *b), s.list.Distance(*b, *a));
            EXPECT_EQ(s.list.Distance(*a, *b), (b->position - a->position).Length());
        }
    }
}

TEST(CritterList, RandomizeAllGoesInListOrder) {
    Scene s({{0, 0}, {0, 0}});
    SeedRandom(8);
    s.list.RandomizeAll();
    Vector2 first = s.c[0]->position;
    Vector2 second = s.c[1]->position;
    // All critters draw from one sequence, so replaying it one critter at a time matches only if
    // the list randomizes index 0 before index 1.
    SeedRandom(8);
    s.c[0]->Randomize();
    EXPECT_TRUE(SameBits(s.c[0]->position, first));
    s.c[1]->Randomize();
    EXPECT_TRUE(SameBits(s.c[1]->position, second));
}

struct ContactCase {
    double apart;
    bool touches;
};

class CritterContacts : public testing::TestWithParam<ContactCase> {};

TEST_P(CritterContacts, PairsTouchUpToTheSumOfTheirRadii) {
    Scene s({{0, 0}, {GetParam().apart, 0}});
    s.list.SetScore(0, 1, 1);
    s.list.SetScore(1, 0, 2);
    s.list.UpdateSeparations();
    EXPECT_EQ(s.list.HandleContacts(), GetParam().touches ? 1 : 0);
    EXPECT_EQ(s.c[0]->score, GetParam().touches ? 1 : 0);
    EXPECT_EQ(s.c[1]->score, GetParam().touches ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, CritterContacts,
                         testing::Values(ContactCase{0.0, true}, ContactCase{0.6, true},
                                         ContactCase{0.6000001, false}, ContactCase{2.0, false}));

TEST(CritterList, ContactsCountEachTouchingPairOnce) {
    Scene s({{0, 0}, {0.1, 0}, {0.2, 0}, {5, 5}});
    s.list.UpdateSeparations();
    EXPECT_EQ(s.list.HandleContacts(), 3);
}

TEST(CritterList, AnOverlapScoresOnEveryStepItLasts) {
    Scene s({{0, 0}, {5, 5}, {0.1, 0}});
    s.list.SetScore(0, 2, 1);
    for (int step = 0; step < 3; ++step)
        s.Step();
    // Critters 0 and 2 are 0.1 apart and never separate, so the entry of 1 is added on each of the
    // three steps: a lasting contact is not treated as a single event.
    EXPECT_EQ(s.c[0]->score, 3);
    EXPECT_EQ(s.c[1]->score, 0);
    EXPECT_EQ(s.c[2]->score, 0);  // its entry (2, 0) is 0
}

TEST(CritterList, ContactsAreJudgedOnThePositionsOfTheLastRefresh) {
    Scene s({{0, 0}, {3, 0}});
    s.list.SetScore(0, 1, 1);
    s.list.UpdateSeparations();
    // The critters now coincide, but the table still says they are 3 apart, so no contact is
    // found.
    s.c[1]->position = {0, 0};
    EXPECT_FALSE(s.list.HandleContacts());
    EXPECT_EQ(s.c[0]->score, 0);
}

TEST(CritterList, InactiveCrittersStillTouchButAreNotUpdated) {
    World world = TestWorld(0.1, 0);
    CritterList list;
    Critter* moving = AddNew<Critter>(list);
    Critter* idle = AddNew<Critter>(list);
    list.SetWorld(world);
    // Inactivity affects StepAll alone. Both critters start at the origin, so they touch and the
    // idle one still scores its entry of 4.
    idle->active = 0;
    list.SetScore(1, 0, 4);
    list.UpdateSeparations();
    EXPECT_TRUE(list.HandleContacts());
    EXPECT_EQ(idle->score, 4);
    list.StepAll();
    EXPECT_NE(moving->position, Vector2(0, 0));
    EXPECT_EQ(idle->position, Vector2(0, 0));
}

TEST(CritterList, RescaleSpritesReachesEveryCritterActiveOrNot) {
    CritterList list;
    Critter* a = AddNew<Critter>(list);
    Critter* b = AddNew<Critter>(list);
    b->active = 0;
    list.RescaleSprites(0.5, 1.5);
    for (Critter* c : {a, b}) {
        EXPECT_EQ(c->spriteScaleX, 0.5);
        EXPECT_EQ(c->spriteScaleY, 1.5);
    }
}

TEST(CritterNearest, TiesKeepTheEarlierCandidate) {
    Scene s({{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, 2}});
    s.list.UpdateSeparations();
    Critter* self = s.c[0];
    // The candidates lie at distances 2, 1, 1, 1. c[2] is the first at distance 1, and a later
    // equal distance does not replace it.
    EXPECT_EQ(s.list.Nearest(*self, {s.c[4], s.c[2], s.c[1], s.c[3]}), s.c[2]);
    EXPECT_EQ(s.list.Nearest(*self, {s.c[3], s.c[1]}), s.c[3]);
    // Searching the whole list goes by index, so the same three-way tie now falls to c[1].
    EXPECT_EQ(s.list.NearestOfAll(*self), s.c[1]);
}

TEST(CritterNearest, NeverYieldsSelf) {
    Scene s({{0, 0}, {2, 0}, {1, 0}});
    s.list.UpdateSeparations();
    Critter* self = s.c[0];
    EXPECT_EQ(s.list.Nearest(*self, {}), nullptr);
    EXPECT_EQ(s.list.Nearest(*self, {self}), nullptr);
    EXPECT_EQ(s.list.Nearest(*self, {s.c[1]}), s.c[1]);
    EXPECT_EQ(s.list.Nearest(*self, {self, s.c[1]}), s.c[1]);
    // Self has distance 0 and would win any plain comparison. It is skipped wherever it stands,
    // and the search goes on from distance 2 to the closer candidate at distance 1.
    EXPECT_EQ(s.list.Nearest(*self, {s.c[1], self, s.c[2]}), s.c[2]);
    // Self linked twice ahead of the others: still one of the others.
    EXPECT_EQ(s.list.Nearest(*self, {self, self, s.c[1]}), s.c[1]);
    EXPECT_EQ(s.list.Nearest(*self, {self, self}), nullptr);
}

TEST(CritterNearest, ASingleCritterHasNoNeighbour) {
    Scene s({{0, 0}});
    s.list.UpdateSeparations();
    // A critter's zero distance to itself is not a contact.
    EXPECT_FALSE(s.list.HandleContacts());
    EXPECT_EQ(s.list.NearestOfAll(*s.c[0]), nullptr);
}

TEST(CritterList, AnEmptyListStepsWithoutEffect) {
    World world = TestWorld(0.1, 0);
    CritterList list;
    list.SetWorld(world);
    list.RandomizeAll();
    list.UpdateSeparations();
    EXPECT_FALSE(list.HandleContacts());
    list.StepAll();
    list.RescaleSprites(2, 2);
    Critter stranger;
    // The critter passed in is no element of the list; with nothing to search, the answer is null.
    EXPECT_EQ(list.NearestOfAll(stranger), nullptr);
    EXPECT_EQ(list.Focus(), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(CritterList, AnIndexOutOfRangeWarnsAndYieldsTheFirstElement) {
    CritterList list;
    {
        // The inner scope ends this capture before the second one starts, so the later counts
        // begin at zero.
        WarningCapture warnings;
        EXPECT_EQ(list(0), nullptr);  // no element to fall back on
        ASSERT_EQ(warnings.entries.size(), 1u);
        EXPECT_EQ(warnings.entries[0],
                  (WarningCapture::Entry{
                      "CRITTER", "Parenthesis operator out of range in CritterList", false}));
    }
    Critter* first = AddNew<Critter>(list);
    AddNew<Critter>(list);
    WarningCapture warnings;
    // With two critters, 2 is the first index past the end. Each bad access adds its own warning,
    // and the valid index 1 below adds none.
    EXPECT_EQ(list(2), first);
    EXPECT_EQ(list(-1), first);
    EXPECT_EQ(warnings.entries.size(), 2u);
    EXPECT_NE(list(1), first);
    EXPECT_EQ(warnings.entries.size(), 2u);
}

}  // namespace
