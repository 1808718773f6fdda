#include "kivra/world/demo_worlds.h"

#include <array>
#include <cmath>

#include "common/random.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/cursor_critter.h"
#include "kivra/world/fixed_critter.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"
#include "kivra/world/world.h"

// Each demo creates, configures and adds its critters in the order written: the kinds'
// constructors draw first, then the set-up's own RandomRange draws, in that order, and a
// critter is added right after it has been configured unless the demo says otherwise. Scores
// are set after the last Add, which clears them.

namespace {

// Mixed: a sun on the mouse; earths orbit it, each spring is tied to the earth before it, the
// wanderers roam, each UFO keeps a distance from the wanderer before it, and the gnarly one is
// tied to everything.
void BuildMixed(CritterList& list, World& world, const SpritePictures& pictures) {
    auto sun = std::make_unique<CursorCritter>();
    sun->SetFollowRate(0.1);
    sun->SetImage(pictures.sun);
    list.Add(std::move(sun));
    for (int i = 1; i <= 12; ++i) {
        std::unique_ptr<Critter> critter;
        switch ((i - 1) % 4) {
            case 0:
                critter = std::make_unique<GravityCritter>();
                critter->SetAttraction(RandomRange(5, 100));
                critter->SetImage(pictures.earth);
                critter->Attach(list(0));
                break;
            case 1:
                critter = std::make_unique<SpringCritter>();
                critter->SetImage(pictures.spring);
                critter->SetSpringStrength(RandomRange(30, 100));
                critter->Attach(list(i - 1));
                break;
            case 2:
                critter = std::make_unique<WanderCritter>();
                critter->SetImage(pictures.bum);
                break;
            default:
                critter = std::make_unique<SpringMagnetCritter>();
                critter->SetAttraction(-RandomRange(3, 30));
                critter->SetSpringStrength(RandomRange(3, 30));
                critter->SetImage(pictures.ufo);
                critter->Attach(list(i - 1));
                break;
        }
        list.Add(std::move(critter));
    }
    auto gnarly = std::make_unique<SpringMagnetCritter>();
    gnarly->SetImage(pictures.gnarly);
    for (int j = 0; j <= 12; ++j)
        gnarly->Attach(list(j));
    list.Add(std::move(gnarly));
    world.wrap = 1;
}

// Gravity: nine planets fall among three fixed suns.
void BuildGravity(CritterList& list, World& world, const SpritePictures& pictures) {
    const int count = 12;
    for (int i = 0; i < 3; ++i) {
        auto sun = std::make_unique<FixedCritter>();
        sun->SetImage(pictures.sun);
        list.Add(std::move(sun));
    }
    for (int i = 3; i < count; ++i) {
        auto planet = std::make_unique<GravityCritter>();
        planet->SetAttraction(RandomRange(3, 30));
        planet->SetImage(pictures.earth);
        planet->Attach(list(0));
        planet->Attach(list(1));
        planet->Attach(list(2));
        list.Add(std::move(planet));
    }
    world.wrap = 1;
}

// Pendulum and magnets: a bob on a spring from the mouse-driven pivot, repelled by eight
// fixed magnets.
void BuildPendulum(CritterList& list, World& world, const SpritePictures& pictures) {
    auto pivot = std::make_unique<CursorCritter>();
    pivot->SetFollowRate(0.6);
    pivot->SetImage(pictures.sun);
    list.Add(std::move(pivot));
    for (int i = 1; i <= 8; ++i) {
        auto magnet = std::make_unique<FixedCritter>();
        magnet->SetImage(pictures.earth);
        list.Add(std::move(magnet));
    }
    auto bob = std::make_unique<SpringMagnetCritter>();
    bob->SetImage(pictures.ufo);
    bob->AddSpringPartner(list(0));
    for (int j = 1; j <= 8; ++j)
        bob->AddAttractor(list(j));
    bob->SetSpringStrength(200.0);
    bob->SetAttraction(-200.0);
    bob->maxSpeed = 30.0;
    list.Add(std::move(bob));
    world.wrap = 0;
}

// After RandomizeAll: element i for i = 1 to n - 1 on the unit circle at angle
// (i - 1) * 6.2831852 / (n - 2). The magnets sit an eighth turn apart from (1, 0) on; the bob
// lands just short of a full turn, practically on the first magnet, and is thrown off by its
// contact push. The pivot keeps its random position.
void PlacePendulumCircle(CritterList& list) {
    int n = list.Count();
    double step = 6.2831852 / (n - 2);
    for (int i = 1; i <= n - 1; ++i) {
        double theta = (i - 1) * step;
        list(i)->position = Vector2(std::cos(theta), std::sin(theta));
    }
}

// Chase: three thirds hunt one another in a cycle. Earths chase suns and flee UFOs, UFOs chase
// earths and flee suns, suns chase UFOs and flee earths. All are added before any is linked.
void BuildChase(CritterList& list, World& world, const SpritePictures& pictures) {
    const int count = 24;
    for (int i = 0; i < count; ++i)
        list.Add(std::make_unique<ChaseCritter>());
    const int third = count / 3;
    const int twoThirds = (2 * count) / 3;
    struct Third {
        int first, last;  // elements [first, last)
        const TransparentBitmap* image;
        int predatorsFirst, preyFirst;
    };
    const Third thirds[] = {
        {0, third, pictures.earth, third, twoThirds},
        {third, twoThirds, pictures.ufo, twoThirds, 0},
        {twoThirds, count, pictures.sun, 0, third},
    };
    for (const Third& t : thirds) {
        for (int i = t.first; i < t.last; ++i) {
            Critter* chaser = list(i);
            chaser->SetImage(t.image);
            for (int k = 0; k < third; ++k)
                chaser->AddPredator(list(t.predatorsFirst + k));
            for (int k = 0; k < third; ++k)
                chaser->AddPrey(list(t.preyFirst + k));
        }
    }
    world.wrap = 0;
}

// Homework: the player's face sits on the mouse; five earths flee it and score +1 a step of
// contact, seven UFOs hunt it and score -1.
void BuildHomework(CritterList& list, World& world, const SpritePictures& pictures) {
    const int count = 13;
    auto player = std::make_unique<CursorCritter>();
    player->SetFollowRate(1.0);
    player->SetImage(pictures.face);
    list.Add(std::move(player));
    for (int i = 1; i < count; ++i)
        list.Add(std::make_unique<ChaseCritter>());
    for (int i = 1; i <= count / 2 - 1; ++i) {
        list(i)->SetImage(pictures.earth);
        list(i)->AddPredator(list(0));
        list.SetScore(0, i, 1);
    }
    for (int i = count / 2; i <= count - 1; ++i) {
        list(i)->SetImage(pictures.ufo);
        list(i)->AddPrey(list(0));
        list.SetScore(0, i, -1);
    }
    world.wrap = 1;
}

constexpr std::array kDemoWorlds = {
    DemoEntry{DEMO_MIXED, "&Mixed", "mixed", BuildMixed, nullptr},
    DemoEntry{DEMO_GRAVITY, "&Gravity", "gravity", BuildGravity, nullptr},
    DemoEntry{DEMO_PENDULUM, "Pendulum And Magnets", "pendulum", BuildPendulum,
              PlacePendulumCircle},
    DemoEntry{DEMO_CHASE, "&Chase", "chase", BuildChase, nullptr},
    DemoEntry{DEMO_HOMEWORK, "Homework", "homework", BuildHomework, nullptr},
};

constexpr bool IdsAscendByOne() {
    for (std::size_t i = 1; i < kDemoWorlds.size(); ++i) {
        if (kDemoWorlds[i].id != kDemoWorlds[0].id + static_cast<int>(i))
            return false;
    }
    return true;
}
// The help text names the ids as a range.
static_assert(IdsAscendByOne());

}  // namespace

std::span<const DemoEntry> DemoWorlds() {
    return kDemoWorlds;
}

const DemoEntry* FindDemo(int id) {
    for (const DemoEntry& demo : kDemoWorlds) {
        if (demo.id == id)
            return &demo;
    }
    return nullptr;
}

// Any other id builds Chase: the set-up has always let every id it does not know fall through
// to that world, and a document keeps such an id as it was given.
DemoWorld BuildDemoWorld(int id, World& world, const SpritePictures& pictures) {
    const DemoEntry* demo = FindDemo(id);
    if (demo == nullptr)
        demo = FindDemo(DEMO_CHASE);
    DemoWorld built;
    built.critters = std::make_unique<CritterList>();
    CritterList& list = *built.critters;
    demo->build(list, world, pictures);
    list.SetWorld(world);
    list.RandomizeAll();
    list.SetFocus(list(0));
    if (demo->place != nullptr)
        demo->place(list);
    return built;
}
