/*
 * Sums the spring pulls into a cleared acceleration before Critter::Update runs; without partners
 * it stays zero.
 */
#include "kivra/world/spring_critter.h"

#include "common/random.h"
#include "kivra/world/force_laws.h"

SpringCritter::SpringCritter() {
    springStrength = RandomRange(0.05, 0.4);
}

void SpringCritter::Update() {
    acceleration = Vector2(0.0, 0.0);
    AddSpringForces(*this, springPartners, springStrength);
    Critter::Update();
}
