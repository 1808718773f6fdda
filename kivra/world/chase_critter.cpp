/*
 * Sums up to three pulls and pushes into the acceleration for this step, each scaled from a unit
 * vector toward the other critter or, when caught, a random one, then lets Critter::Update
 * integrate it.
 */
#include "kivra/world/chase_critter.h"

#include <cassert>

#include "common/random.h"
#include "kivra/world/critter_list.h"
#include "platform/sys/beep.h"

ChaseCritter::ChaseCritter() {
    avoidStrength = RandomRange(1, 10);
}

void ChaseCritter::Update() {
    assert(list != nullptr);
    const CritterList& critters = *list;
    const Critter* preyHit = critters.Nearest(*this, prey);
    const Critter* predatorHit = critters.Nearest(*this, predators);
    const Critter* other = critters.NearestOfAll(*this);

    // The base Update leaves the last step's sum in place, so it would pile up without this.
    acceleration = Vector2(0.0, 0.0);
    if (preyHit != nullptr) {
        Vector2 u = critters.Offset(*this, *preyHit);
        double r = critters.Distance(*this, *preyHit);
        u /= r;
        if (0.75 * radius > r) {
            Beep(BeepKind::Warning);
            acceleration += u;
        } else {
            acceleration += chaseStrength * u;
        }
    }
    if (predatorHit != nullptr) {
        Vector2 u = critters.Offset(*this, *predatorHit);
        double r = critters.Distance(*this, *predatorHit);
        u /= r;
        if (0.75 * radius > r) {
            Beep(BeepKind::Default);
            acceleration += (fleeStrength * 100) * RandomDirection();
        } else {
            // With fleeStrength -50, a predator at distance 2 gives -25 along u, a push of 25
            // away.
            acceleration += (fleeStrength / r) * u;
        }
    }
    // Only the nearest critter of all is considered, and not when it was already handled as prey
    // or predator.
    if (other != nullptr && other != preyHit && other != predatorHit) {
        Vector2 u = critters.Offset(*this, *other);
        double r = critters.Distance(*this, *other);
        u /= r;
        if (2 * radius > r)
            acceleration += (-avoidStrength) * u;
    }
    Critter::Update();
}
