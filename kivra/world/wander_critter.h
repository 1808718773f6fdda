#pragma once

#include "common/vector2.h"
#include "kivra/world/critter_fields.h"

// Wanders by random steering toward a target velocity: the current heading turned by up to
// turnRange radians either way, at the current speed plus up to speedSpread either way, to be
// reached within reactionTime seconds. The speed limits (5.005 to 10) bound the result.
//
// The steering vector and its clock are one for the whole process, shared by every wanderer
// of every document: with a positive dt the clock runs 0, dt, 0, dt, ..., so the steering is
// recomputed on every second wanderer update in the program and the updates in between reuse
// the steering computed for the wanderer before; with dt = 0 it is recomputed every time; with
// a negative dt the clock never returns to 0 and the last steering stays in force.
class WanderCritter final : public Critter {
  public:
    // Draws turnRange = RandomRange(0.31415926, 1.5707963), then
    // speedSpread = RandomRange(0.2, 2).
    WanderCritter();

    const char* KindName() const override { return "WanderCritter"; }
    void Update() override;

    double turnRange;            // radians
    double speedSpread;          // units per second
    double reactionTime = 0.03;  // seconds; raised to 0.00001 when smaller
};

inline constexpr KindParameter kWanderParameters[] = {
    {"turnRange", "Turn range", KindField(&WanderCritter::turnRange)},
    {"speedSpread", "Speed spread", KindField(&WanderCritter::speedSpread)},
    {"reactionTime", "Reaction time", KindField(&WanderCritter::reactionTime)},
};

// The process-wide steering shared by all wanderers.
struct WanderSteering {
    Vector2 steering;  // units per second squared
    double clock = 0.0;
};
WanderSteering GetWanderSteering();
// Puts the shared steering back to its start-up value ((0, 0), clock 0). The programs never
// do this while running; it exists for tests and for the batch program, which needs every run
// to start from the same state.
void ResetWanderSteering();
// Puts back a steering GetWanderSteering gave: what a saved world restores.
void SetWanderSteering(const WanderSteering& steering);
