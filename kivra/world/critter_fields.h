#pragma once

#include "kivra/world/critter.h"

// How a kind names its own fields for everything that handles critters of any kind without
// knowing their classes: world files, snapshots, the editor's form, parameter sweeps. Each
// kind lists them beside its class, in the order files write them and forms show them, and
// its row in the kind table (critter_kinds.h) points at the lists.
//
// The fields are reached from a Critter through member pointers converted to the base class;
// such a pointer may only be applied to a critter of the kind that listed it.

// One number of a kind.
struct KindParameter {
    // The world file's key; with the kind's name before it and a dot between, the parameter's
    // full name ("KindName.name").
    const char* name;
    const char* label;  // what the critter's form calls it
    double Critter::*field;
};

// One list of links of a kind.
struct KindLinkList {
    const char* name;  // the world file's key
    CritterLinks Critter::*field;
    // The editor draws these links as springs and ties the springs it makes into them.
    bool springs = false;
};

template <class Kind>
constexpr double Critter::*KindField(double Kind::*field) {
    return static_cast<double Critter::*>(field);
}

template <class Kind>
constexpr CritterLinks Critter::*KindField(CritterLinks Kind::*field) {
    return static_cast<CritterLinks Critter::*>(field);
}
