/*
 * Accumulates link forces into acceleration, which each kind's Update clears beforehand.
 */
#include "kivra/world/force_laws.h"

void AddSpringForces(Critter& self, const CritterLinks& partners, double springStrength) {
    for (const Critter* p : partners) {
        Vector2 d = p->position - self.position;
        double r = d.Normalize();
        // Strength 2 over a gap of (3, 4) has r = 5 and adds (6, 8).
        self.acceleration += (r * springStrength) * d;
    }
}

void AddInverseSquareForces(Critter& self, const CritterLinks& attractors, double attraction,
                            double contactPush) {
    for (const Critter* p : attractors) {
        Vector2 d = p->position - self.position;
        double r = d.Normalize();
        // Attraction 50 at distance 5 adds 50 / 25 = 2; r equal to the radius already takes the
        // constant push.
        if (r > self.radius)
            self.acceleration += (attraction / (r * r)) * d;
        else
            self.acceleration += (-contactPush) * d;
    }
}
