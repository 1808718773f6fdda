/*
 * Combines magnet and spring forces in one acceleration before Critter::Update runs.
 */
#include "kivra/world/spring_magnet_critter.h"

#include "common/random.h"
#include "kivra/world/force_laws.h"

SpringMagnetCritter::SpringMagnetCritter() {
    springStrength = RandomRange(10, 3);
    attraction = -RandomRange(6, 3);
    contactPush = RandomRange(10, 1000);
}

void SpringMagnetCritter::Update() {
    acceleration = Vector2(0.0, 0.0);
    AddInverseSquareForces(*this, attractors, attraction, contactPush);
    // Adds to the magnets' sum, so clearing acceleration between the two calls would lose their
    // share.
    AddSpringForces(*this, springPartners, springStrength);
    Critter::Update();
}
