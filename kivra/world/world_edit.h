#pragma once

#include <vector>

#include "common/vector2.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter.h"
#include "kivra/world/critter_kinds.h"

class CritterList;
class World;
class WorldWindow;

// The operations an editor builds a world with, on the model alone: they keep the list, its
// tables and every link consistent, so a world edited by hand steps like a demo world.

// Appends a new critter of the kind at a world point, at rest (heading (1, 0), its kind's
// default speed limits), with the kind's palette picture at the sprite scale given, in the
// world.
// The score table keeps its entries (Add alone would clear them); the new row and column are
// 0. Returns the new element.
Critter& AddCritterAt(CritterList& list, const CritterKind& kind, Vector2 at, World& world,
                      const SpritePictures& pictures, double spriteScaleX, double spriteScaleY);

// Removes element i and every link any other critter holds to it (a link to a freed critter
// would be followed on the next step). False for an index outside the list.
bool RemoveCritter(CritterList& list, int i);

// The critters a critter is tied to by springs, in the order they were tied; null for a kind
// that holds no springs.
const CritterLinks* SpringPartners(const Critter& critter);
// Whether a critter of this kind is pulled by springs (its kind has a spring link list).
bool HoldsSprings(const Critter& critter);
// Ties element from to element to with a spring: from is pulled toward to. Only a kind that
// holds springs takes one, and a critter is not tied to itself: false then, nothing changes.
bool LinkSpring(CritterList& list, int from, int to);
// Element to among element from's spring partners (linked, by any way, as a spring).
bool HasSpringTo(const CritterList& list, int from, int to);

// The topmost element (the last in list order, as the last one is drawn on top) whose sprite
// box, or a box of at least minHalfSize pixels either way around its centre, holds the canvas
// pixel; -1 for none. Positions are mapped through the window as drawing maps them.
int CritterAtPixel(const CritterList& list, const WorldWindow& window, int px, int py,
                   int minHalfSize);

// The numbers of a critter a user may set, in the order a form shows them: the base fields
// every kind has, then its kind's own. Each names a field of the critter itself.
struct CritterField {
    const char* label;
    double* value;
};
std::vector<CritterField> EditableFields(Critter& critter);

// Sets the fields of EditableFields to values (one per field, in order; a shorter list sets
// the first ones). A velocity that changes makes the heading its direction and the speed its
// length, as a step would. False, and nothing set, for a value that is not finite, a negative
// radius, or a minimum speed above the maximum.
bool ApplyFields(Critter& critter, const std::vector<double>& values);
