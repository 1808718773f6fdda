#pragma once

#include "kivra/world/critter.h"

// The force laws the spring and inverse-square kinds share. For each linked critter p:
// d = p.position - position, r = d.Normalize(), so d is the unit vector toward p and r the
// distance (d is (1, 0) below 0.00001). Each law adds to self.acceleration, visiting the links
// in order and reading the partners' positions as they are now.

// acc += (r * springStrength) * d: a spring of rest length 0 toward each partner.
void AddSpringForces(Critter& self, const CritterLinks& partners, double springStrength);

// acc += (attraction / r^2) * d while r > self.radius (the critter's own radius, not the sum
// of radii); within it, acc += (-contactPush) * d, a constant push away. A negative
// attraction repels.
void AddInverseSquareForces(Critter& self, const CritterLinks& attractors, double attraction,
                            double contactPush);
