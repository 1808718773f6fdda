#include "kivra/world/critter_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/random.h"

namespace {

class KindTable : public testing::TestWithParam<const CritterKind*> {};

std::vector<const CritterKind*> EveryKind() {
    std::vector<const CritterKind*> all;
    for (const CritterKind& kind : CritterKinds())
        all.push_back(&kind);
    return all;
}

// A row's factory makes a critter of that very kind, which the row's name finds again.
TEST_P(KindTable, TheRowMakesItsOwnKindAndItsNameFindsIt) {
    const CritterKind& kind = *GetParam();
    SeedRandom(17);
    std::unique_ptr<Critter> c = kind.make();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->KindName(), kind.name);
    EXPECT_EQ(&KindOf(*c), &kind);
    EXPECT_EQ(FindCritterKind(kind.name), &kind);
    EXPECT_EQ(kind.Offered(), kind.picture != nullptr);
}

// Each parameter is a field of its own (writing one changes no other), found by its full name;
// the configuration protocol's getters and setters reach the parameter of the same name.
TEST_P(KindTable, ParametersAreTheKindsOwnFieldsFoundByTheirFullNames) {
    const CritterKind& kind = *GetParam();
    std::unique_ptr<Critter> c = kind.make();
    for (std::size_t i = 0; i < kind.parameters.size(); ++i)
        kind.Parameter(*c, i) = 100.0 + static_cast<double>(i);
    std::set<std::string> names;
    for (std::size_t i = 0; i < kind.parameters.size(); ++i) {
        const KindParameter& p = kind.parameters[i];
        EXPECT_EQ(kind.Parameter(*c, i), 100.0 + static_cast<double>(i)) << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << "twice: " << p.name;
        EXPECT_NE(std::string(p.label), "");
        const std::string full = FullParameterName(kind, p);
        EXPECT_EQ(full, std::string(kind.name) + "." + p.name);
        const KindParameterRef found = FindKindParameter(full);
        ASSERT_TRUE(found) << full;
        EXPECT_EQ(found.kind, &kind);
        EXPECT_EQ(found.index, i);
        EXPECT_STREQ(found.Parameter().name, p.name);
    }

    struct Protocol {
        const char* name;
        double (Critter::*get)() const;
        void (Critter::*set)(double);
    };
    const Protocol protocol[] = {
        {"followRate", &Critter::GetFollowRate, &Critter::SetFollowRate},
        {"springStrength", &Critter::GetSpringStrength, &Critter::SetSpringStrength},
        {"attraction", &Critter::GetAttraction, &Critter::SetAttraction},
        {"fleeStrength", &Critter::GetFleeStrength, &Critter::SetFleeStrength},
        {"chaseStrength", &Critter::GetChaseStrength, &Critter::SetChaseStrength},
    };
    for (const Protocol& p : protocol) {
        const KindParameterRef ref = FindKindParameter(std::string(kind.name) + "." + p.name);
        ((*c).*p.set)(7.5);
        EXPECT_EQ(((*c).*p.get)(), ref ? 7.5 : 0.0) << kind.name << "." << p.name;
        if (ref) {
            EXPECT_EQ(kind.Parameter(*c, ref.index), 7.5);
        }
    }
}

// Each link list is a list of its own, and at most one holds springs.
TEST_P(KindTable, LinkListsAreTheKindsOwn) {
    const CritterKind& kind = *GetParam();
    std::unique_ptr<Critter> c = kind.make();
    Critter other;
    std::set<std::string> names;
    int springs = 0;
    for (std::size_t l = 0; l < kind.links.size(); ++l) {
        for (std::size_t k = 0; k <= l; ++k)
            AppendLink(kind.Links(*c, l), &other);
        EXPECT_TRUE(names.insert(kind.links[l].name).second) << kind.links[l].name;
        springs += kind.links[l].springs ? 1 : 0;
    }
    for (std::size_t l = 0; l < kind.links.size(); ++l)
        EXPECT_EQ(kind.Links(*c, l).size(), l + 1) << kind.links[l].name;
    EXPECT_LE(springs, 1);
    EXPECT_EQ(kind.Springs() != nullptr, springs == 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindTable, testing::ValuesIn(EveryKind()),
                         [](const testing::TestParamInfo<const CritterKind*>& info) {
                             return std::string(info.param->name);
                         });

TEST(KindTableNames, AreUniqueAndThePlainCritterIsNotOffered) {
    std::set<std::string> names;
    std::set<std::string> labels;
    for (const CritterKind& kind : CritterKinds()) {
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
        if (kind.Offered()) {
            EXPECT_TRUE(labels.insert(kind.label).second) << kind.label;
        }
    }
    EXPECT_FALSE(FindCritterKind("Critter")->Offered());
    EXPECT_EQ(labels.size() + 1, CritterKinds().size());
}

TEST(KindTableNames, UnknownNamesFindNothing) {
    EXPECT_EQ(FindCritterKind("DragonCritter"), nullptr);
    EXPECT_EQ(FindCritterKind("chasecritter"), nullptr);
    EXPECT_EQ(FindCritterKind(""), nullptr);
    for (const char* name :
         {"ChaseCritter.nothing", "DragonCritter.chaseStrength", "chaseStrength", "ChaseCritter.",
          ".chaseStrength", "", "ChaseCritter.chaseStrength.x", "CursorCritter.chaseStrength"})
        EXPECT_FALSE(FindKindParameter(name)) << name;
    EXPECT_TRUE(FindKindParameter("ChaseCritter.chaseStrength"));
}

}  // namespace
