#pragma once

#include <memory>
#include <span>

#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_list.h"

class World;

// The menu command ids of the demo worlds that code names on purpose (the start-up world, the
// benchmarks' and the tests' choices). A demo nobody names needs no constant: its id is in the
// table below.
enum DemoId : int {
    DEMO_MIXED = 600,
    DEMO_GRAVITY = 601,
    DEMO_PENDULUM = 602,
    DEMO_CHASE = 603,
    DEMO_HOMEWORK = 604,
};

// One demo world as every part of the program knows it: the Demo menu, kivra-batch's --demo,
// its help and the set-up all read this one record.
struct DemoEntry {
    int id;                 // menu command id, also the documents' m_nDemo and the state's "demo"
    const char* menuText;   // the Demo menu item, with its mnemonic
    const char* batchName;  // kivra-batch's --demo NAME, matched without regard to case
    // Adds the demo's critters to an empty list in the demo's own order and sets world.wrap.
    void (*build)(CritterList& list, World& world, const SpritePictures& pictures);
    // After RandomizeAll: placement the demo does itself; null when it keeps the random one.
    void (*place)(CritterList& list);
};

// Every demo in menu order; the ids ascend by one from the first.
std::span<const DemoEntry> DemoWorlds();
// The demo of that id, or null.
const DemoEntry* FindDemo(int id);

struct DemoWorld {
    std::unique_ptr<CritterList> critters;
};

// Builds a new list for demo id (an id of no demo builds the Chase world) and sets
// world.wrap, then finishes it as every demo is finished: SetWorld(world), RandomizeAll,
// focus = element 0, and the demo's own placement. The critters' constructors, the set-up and
// RandomizeAll draw from the random generator in a fixed order, so a seed and an id give the
// same world every time. The world must outlive the list.
DemoWorld BuildDemoWorld(int id, World& world, const SpritePictures& pictures);
