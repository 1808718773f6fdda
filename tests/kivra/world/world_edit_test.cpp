#include "kivra/world/world_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/world_window.h"
#include "critter_test_support.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"

namespace {

// Seven pictures of seven sizes, so that a sprite tells which one it was made from.
struct EditPictures {
    // The pictures are squares with sides 4, 6, 8 and so on up to 16 pixels.
    EditPictures() {
        for (int k = 0; k < 7; ++k)
            all[k].Resize(4 + 2 * k, 4 + 2 * k);
    }
    TransparentBitmap all[7];
    // The pointers lead into this object, so it has to stay alive and in place as long as a
    // critter uses them.
    SpritePictures Pictures() const {
        return {&all[0], &all[1], &all[2], &all[3], &all[4], &all[5], &all[6]};
    }
};

class WorldEditTest : public ::testing::Test {
  protected:
    World world = TestWorld(0.01, 1);
    EditPictures pictures;
    // Has to be declared after pictures: members are initialized in the order of declaration, and
    // this one takes its addresses from there.
    SpritePictures shared = pictures.Pictures();
};

// Every link list of a critter, for checks that no link reaches a critter that has gone.
std::vector<const CritterLinks*> AllLinks(const Critter& c) {
    std::vector<const CritterLinks*> all;
    const CritterKind& kind = KindOf(c);
    for (std::size_t l = 0; l < kind.links.size(); ++l)
        all.push_back(&kind.Links(c, l));
    return all;
}

const CritterKind& Kind(const char* name) {
    const CritterKind* kind = FindCritterKind(name);
    EXPECT_NE(kind, nullptr) << name;
    return kind ? *kind : CritterKinds().front();
}

// Checks both directions: each critter knows its place and its list, and each link leads to a
// critter that the same list holds at the index it claims. The list pointer is compared first, so
// an index is looked up only in the list it belongs to.
void ExpectConsistent(const CritterList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list(i)->index, i);
        EXPECT_EQ(list(i)->list, &list);
        for (const CritterLinks* links : AllLinks(*list(i)))
            for (const Critter* p : *links)
                EXPECT_TRUE(p->list == &list && list(p->index) == p) << "element " << i;
    }
    // The tables hold a row and a column per critter, so they have to grow and shrink with the
    // list.
    EXPECT_EQ(list.Separations().Size(), list.Count());
    EXPECT_EQ(list.Scores().Size(), list.Count());
}

TEST_F(WorldEditTest, AddsEveryKindAtThePointWithItsPictureAndKeepsTheScores) {
    SeedRandom(3);
    DemoWorld demo = BuildDemoWorld(DEMO_HOMEWORK, world, shared);
    CritterList& list = *demo.critters;
    for (const CritterKind& kind : CritterKinds()) {
        if (!kind.Offered())
            continue;
        const int n = list.Count();
        Critter& c = AddCritterAt(list, kind, Vector2(1.5, -2.0), world, shared, 2.0, 0.5);
        EXPECT_EQ(std::string(c.KindName()), kind.name);
        EXPECT_EQ(c.index, n);
        EXPECT_EQ(list(n), &c);
        EXPECT_EQ(c.world, &world);
        EXPECT_EQ(c.position, Vector2(1.5, -2.0));
        EXPECT_EQ(c.velocity, Vector2(0.0, 0.0));
        EXPECT_EQ(c.image, shared.*kind.picture);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->Width(), 2 * c.image->Width());
        EXPECT_EQ(list.Score(*list(0), *list(3)), 1);
        EXPECT_EQ(list.Score(*list(0), *list(9)), -1);
        EXPECT_EQ(list.Score(*list(0), c), 0);
    }
    EXPECT_EQ(list.Focus(), list(0));
    ExpectConsistent(list);
    for (int step = 0; step < 50; ++step) {
        list.UpdateSeparations();
        list.HandleContacts();
        list.StepAll();
    }
}

TEST_F(WorldEditTest, TheKindsDrawAsTheirConstructorsDo) {
    SeedRandom(11);
    std::unique_ptr<Critter> made = Kind("GravityCritter").make();
    SeedRandom(11);
    GravityCritter constructed;
    EXPECT_TRUE(SameBits(static_cast<GravityCritter&>(*made).attraction, constructed.attraction));
    EXPECT_TRUE(SameBits(static_cast<GravityCritter&>(*made).contactPush, constructed.contactPush));
}

// Removing drops every link to the critter, renumbers the rest, keeps the other pairs' scores
// and hands the focus on; the world then steps on without touching freed memory.
TEST_F(WorldEditTest, RemovingFixesLinksIndicesScoresAndFocus) {
    SeedRandom(5);
    DemoWorld mixed = BuildDemoWorld(DEMO_MIXED, world, shared);
    CritterList& list = *mixed.critters;
    // Taken before the removal, because its index drops from 13 to 12 afterwards while the object
    // stays where it is.
    Critter* gnarly = list(13);
    ASSERT_TRUE(RemoveCritter(list, 0));
    EXPECT_EQ(list.Count(), 13);
    EXPECT_EQ(list(12), gnarly);
    EXPECT_EQ(static_cast<SpringMagnetCritter*>(gnarly)->springPartners.size(), 12u);
    EXPECT_EQ(static_cast<SpringMagnetCritter*>(gnarly)->attractors.size(), 12u);
    // The former element 1 moves up to 0. The removed cursor critter was its only attractor, so
    // nothing is left.
    EXPECT_TRUE(static_cast<GravityCritter*>(list(0))->attractors.empty());
    EXPECT_EQ(list.Focus(), list(0));
    ExpectConsistent(list);

    DemoWorld homework = BuildDemoWorld(DEMO_HOMEWORK, world, shared);
    CritterList& hw = *homework.critters;
    ASSERT_TRUE(RemoveCritter(hw, 3));
    EXPECT_EQ(hw.Scores().At(0, 3), 1);   // the earth that was element 4
    EXPECT_EQ(hw.Scores().At(0, 4), 1);   // element 5
    EXPECT_EQ(hw.Scores().At(0, 5), -1);  // the first UFO, element 6 before
    EXPECT_EQ(hw.Scores().At(0, 11), -1);
    // Element 7 was the UFO at 8. Its only prey is the player, who is still there, so the link
    // must survive.
    EXPECT_EQ(static_cast<ChaseCritter*>(hw(7))->prey.size(), 1u);
    ExpectConsistent(hw);

    for (int step = 0; step < 50; ++step) {
        for (CritterList* l : {&list, &hw}) {
            l->UpdateSeparations();
            l->HandleContacts();
            l->StepAll();
        }
    }
}

TEST_F(WorldEditTest, RemovingEveryCritterLeavesAnEmptyListWithoutFocus) {
    SeedRandom(5);
    DemoWorld chase = BuildDemoWorld(DEMO_CHASE, world, shared);
    CritterList& list = *chase.critters;
    // Valid indices run from 0 to 23, so 24 and -1 are the nearest ones outside. Both calls have
    // to refuse and leave the list as it is.
    EXPECT_FALSE(RemoveCritter(list, 24));
    EXPECT_FALSE(RemoveCritter(list, -1));
    EXPECT_EQ(list.Remove(24), nullptr);
    while (list.Count() > 0) {
        // Removes from the middle, index 12 of 24, then 11 of 23, and down to 0 for the last one,
        // so critters on both sides of the gap have links to lose and indices to correct.
        ASSERT_TRUE(RemoveCritter(list, list.Count() / 2));
        ExpectConsistent(list);
    }
    EXPECT_EQ(list.Focus(), nullptr);
    // The passes of a step must also run on an empty list, where no contact can be reported.
    list.UpdateSeparations();
    EXPECT_FALSE(list.HandleContacts());
    list.StepAll();
}

// Separations of the remaining pairs survive the removal until the next refresh.
TEST_F(WorldEditTest, RemovalKeepsTheOtherPairsSeparations) {
    CritterList list;
    for (double x : {0.0, 1.0, 3.0, 6.0}) {
        Critter& c = AddCritterAt(list, Kind("FixedCritter"), Vector2(x, 0.0), world, shared, 1, 1);
        (void)c;
    }
    list.UpdateSeparations();
    list.Remove(1);
    EXPECT_DOUBLE_EQ(list.Distance(*list(0), *list(2)), 6.0);
    EXPECT_EQ(list.Offset(*list(2), *list(1)), Vector2(-3.0, 0.0));
    EXPECT_EQ(list.Offset(*list(1), *list(1)), Vector2(1.0, 0.0));
}

class LinkSpringTest : public WorldEditTest,
                       public ::testing::WithParamInterface<const CritterKind*> {};

// Only the kinds with a spring list take a spring (of the demos' kinds, the spring and the
// spring magnet); a spring magnet takes it without the magnet a plain Attach would add. A
// spring pulls as the kind's own law says.
TEST_P(LinkSpringTest, OnlySpringKindsTakeASpring) {
    const CritterKind& kind = *GetParam();
    const bool takes = kind.Springs() != nullptr;
    CritterList list;
    AddCritterAt(list, kind, Vector2(0, 0), world, shared, 1, 1);
    AddCritterAt(list, Kind("FixedCritter"), Vector2(2, 0), world, shared, 1, 1);
    EXPECT_FALSE(LinkSpring(list, 0, 0));
    EXPECT_FALSE(LinkSpring(list, 0, 2));
    EXPECT_EQ(LinkSpring(list, 0, 1), takes);
    EXPECT_EQ(HasSpringTo(list, 0, 1), takes);
    EXPECT_EQ(HoldsSprings(*list(0)), takes);
    EXPECT_FALSE(HasSpringTo(list, 1, 0));
    std::size_t linked = 0;
    for (const CritterLinks* links : AllLinks(*list(0)))
        linked += links->size();
    EXPECT_EQ(linked, takes ? 1u : 0u);
    // Of the demos' kinds, these two hold springs and the others none.
    const std::string name = kind.name;
    if (name == "SpringCritter" || name == "SpringMagnetCritter") {
        EXPECT_TRUE(takes);
    }
    if (name == "Critter" || name == "FixedCritter" || name == "CursorCritter" ||
        name == "WanderCritter" || name == "GravityCritter" || name == "ChaseCritter") {
        EXPECT_FALSE(takes);
    }
    if (kind.name == std::string("SpringCritter")) {
        list(0)->SetSpringStrength(0.1);
        world.dt = 0.0;
        list(0)->Update();
        EXPECT_DOUBLE_EQ(list(0)->acceleration.x, 0.2);
    }
}

std::vector<const CritterKind*> EveryKind() {
    std::vector<const CritterKind*> all;
    for (const CritterKind& kind : CritterKinds())
        all.push_back(&kind);
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LinkSpringTest, ::testing::ValuesIn(EveryKind()),
                         [](const ::testing::TestParamInfo<const CritterKind*>& info) {
                             return std::string(info.param->name);
                         });

// The last critter is drawn on top, so it is the one a click finds.
TEST_F(WorldEditTest, APixelFindsTheTopmostCritterUnderIt) {
    WorldWindow window(10.0, 8.0, 200, 160);
    window.SetWorldRect(-4, -3, 4, 3);
    CritterList list;
    AddCritterAt(list, Kind("FixedCritter"), Vector2(0, 0), world, shared, 1, 1);    // 6 x 6 pixels
    AddCritterAt(list, Kind("ChaseCritter"), Vector2(0.1, 0), world, shared, 1, 1);  // 10 x 10
    int cx = 0;
    int cy = 0;
    window.WorldToPixel(Vector2(0, 0), cx, cy);
    EXPECT_EQ(CritterAtPixel(list, window, cx, cy, 2), 1);
    EXPECT_EQ(CritterAtPixel(list, window, cx + 60, cy, 2), -1);
    EXPECT_EQ(CritterAtPixel(list, window, cx + 60, cy, 70), 1);
    list.Remove(1);
    EXPECT_EQ(CritterAtPixel(list, window, cx + 3, cy - 3, 0), 0);
    EXPECT_EQ(CritterAtPixel(list, window, cx + 4, cy, 0), -1);
}

TEST_F(WorldEditTest, FieldsAreTheBaseOnesThenTheKindsOwn) {
    struct {
        const char* kind;
        std::vector<std::string> own;
    } cases[] = {
        {"Critter", {}},
        {"FixedCritter", {}},
        {"CursorCritter", {"Follow rate"}},
        {"WanderCritter", {"Turn range", "Speed spread", "Reaction time"}},
        {"SpringCritter", {"Spring strength"}},
        {"GravityCritter", {"Attraction", "Contact push"}},
        {"SpringMagnetCritter", {"Spring strength", "Attraction", "Contact push"}},
        {"ChaseCritter", {"Flee strength", "Chase strength", "Avoid strength"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Critter> critter = Kind(c.kind).make();
        std::vector<CritterField> fields = EditableFields(*critter);
        ASSERT_EQ(fields.size(), 7 + c.own.size());
        EXPECT_EQ(std::string(fields[0].label), "Position x");
        EXPECT_EQ(fields[6].value, &critter->radius);
        for (std::size_t k = 0; k < c.own.size(); ++k)
            EXPECT_EQ(fields[7 + k].label, c.own[k]);
    }
    // Any kind: its form shows its table's parameters, each the critter's own field.
    for (const CritterKind& kind : CritterKinds()) {
        std::unique_ptr<Critter> critter = kind.make();
        std::vector<CritterField> fields = EditableFields(*critter);
        ASSERT_EQ(fields.size(), 7 + kind.parameters.size()) << kind.name;
        for (std::size_t k = 0; k < kind.parameters.size(); ++k) {
            EXPECT_STREQ(fields[7 + k].label, kind.parameters[k].label);
            EXPECT_EQ(fields[7 + k].value, &kind.Parameter(*critter, k));
        }
    }
}

TEST_F(WorldEditTest, ApplyingFieldsSetsThemAndTheMotionFollowsTheVelocity) {
    std::unique_ptr<Critter> c = Kind("ChaseCritter").make();
    ASSERT_TRUE(ApplyFields(*c, {1, 2, 0, -3, 0.5, 8, 0.25, -10, 20, 4}));
    EXPECT_EQ(c->position, Vector2(1, 2));
    EXPECT_EQ(c->heading, Vector2(0, -1));
    EXPECT_EQ(c->speed, 3.0);
    EXPECT_EQ(c->radius, 0.25);
    EXPECT_EQ(c->GetFleeStrength(), -10.0);
    EXPECT_EQ(static_cast<ChaseCritter&>(*c).avoidStrength, 4.0);

    // Without a change of velocity the heading stays as it was, bit for bit.
    c->heading = Vector2(0.6, 0.8);
    ASSERT_TRUE(ApplyFields(*c, {5}));
    EXPECT_EQ(c->position, Vector2(5, 2));
    EXPECT_EQ(c->heading, Vector2(0.6, 0.8));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const std::vector<double>& refused :
         {std::vector<double>{nan}, {7, 7, inf}, {7, 7, 0, 0, 0, 10, -0.5}, {7, 7, 0, 0, 11, 10}}) {
        EXPECT_FALSE(ApplyFields(*c, refused));
        EXPECT_EQ(c->position, Vector2(5, 2));
        EXPECT_EQ(c->velocity, Vector2(0, -3));
        EXPECT_EQ(c->minSpeed, 0.5);
    }
}

}  // namespace
