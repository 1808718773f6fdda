/*
 * Rebuilds the acceleration from the attractors on each Update, then hands over to
 * Critter::Update.
 */
#include "kivra/world/gravity_critter.h"

#include "common/random.h"
#include "kivra/world/force_laws.h"

GravityCritter::GravityCritter() {
    attraction = RandomRange(1, 10);
    contactPush = RandomRange(10, 100);
}

void GravityCritter::Update() {
    // The force law only adds, so the sum must start from zero.
    acceleration = Vector2(0.0, 0.0);
    AddInverseSquareForces(*this, attractors, attraction, contactPush);
    Critter::Update();
}
