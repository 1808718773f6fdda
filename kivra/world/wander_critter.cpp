/*
 * Sets an acceleration for each wanderer from one steering value held in this file, then lets the
 * base class take its step. The get, set and reset functions copy that value and its clock
 * together, so a restored state continues in the same phase.
 */
#include "kivra/world/wander_critter.h"

#include <cassert>

#include "common/random.h"
#include "kivra/world/world.h"

namespace {

WanderSteering g_shared;

}  // namespace

WanderSteering GetWanderSteering() {
    return g_shared;
}
void ResetWanderSteering() {
    g_shared = WanderSteering{};
}
void SetWanderSteering(const WanderSteering& steering) {
    g_shared = steering;
}

WanderCritter::WanderCritter() {
    minSpeed = 5.005;
    turnRange = RandomRange(0.31415926, 1.5707963);
    speedSpread = RandomRange(0.2, 2);
}

void WanderCritter::Update() {
    assert(world != nullptr);
    double dt = world->dt;
    if (g_shared.clock == 0.0) {
        double turn = RandomSigned() * turnRange;
        Vector2 dir = heading;
        dir.Rotate(turn);
        double targetSpeed = RandomSigned() * speedSpread + speed;
        Vector2 steering = targetSpeed * dir - velocity;
        if (reactionTime < 0.00001)
            reactionTime = 0.00001;
        // A velocity gap of 3 with the default 0.03 seconds gives an acceleration of 100.
        g_shared.steering = steering * (1 / reactionTime);
    }
    acceleration = g_shared.steering;
    g_shared.clock += dt;
    if (g_shared.clock > dt)
        g_shared.clock = 0.0;
    Critter::Update();
}
