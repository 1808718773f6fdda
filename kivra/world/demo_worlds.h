#pragma once

#include <memory>

#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_list.h"

class World;

// The menu command ids of the five demo worlds.
enum DemoId : int {
    DEMO_MIXED = 600,
    DEMO_GRAVITY = 601,
    DEMO_PENDULUM = 602,
    DEMO_CHASE = 603,
    DEMO_HOMEWORK = 604,
};

struct DemoWorld {
    std::unique_ptr<CritterList> critters;
    int critterCount = 0;  // the number of critters the demo asks for
};

// Builds a new list for demo id (any id other than 600, 601, 602 and 604 builds the Chase
// world) and sets world.wrap, then finishes it as every demo is finished: SetWorld(world),
// RandomizeAll, focus = element 0, and for the pendulum its circle placement. The critters'
// constructors, the set-up and RandomizeAll draw from the random generator in a fixed order,
// so a seed and an id give the same world every time. The world must outlive the list.
DemoWorld BuildDemoWorld(int id, World& world, const SpritePictures& pictures);
