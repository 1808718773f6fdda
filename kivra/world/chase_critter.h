#pragma once

#include "kivra/world/critter_fields.h"

// Chases its nearest prey, flees its nearest predator and keeps off whatever else comes within
// two radii. Distances and directions come from the list's separation table, refreshed at the
// start of the world step, so every chaser sees the positions before anyone moved; the linked
// critters must therefore belong to the chaser's own list.
//
// Within 0.75 radius a prey counts as caught (warning beep, pull of only 1) and a predator as
// having caught this critter (default beep, a kick of fleeStrength * 100 in a random
// direction, the chaser's only random draw while running). The beeps repeat on every step
// while the condition holds.
class ChaseCritter final : public Critter {
  public:
    // Draws avoidStrength = RandomRange(1, 10).
    ChaseCritter();

    const char* KindName() const override { return "ChaseCritter"; }
    void Update() override;
    double GetFleeStrength() const override { return fleeStrength; }
    void SetFleeStrength(double strength) override { fleeStrength = strength; }
    double GetChaseStrength() const override { return chaseStrength; }
    void SetChaseStrength(double strength) override { chaseStrength = strength; }
    void AddPredator(Critter* other) override { AppendLink(predators, other); }
    void AddPrey(Critter* other) override { AppendLink(prey, other); }

    CritterLinks predators;
    CritterLinks prey;
    double fleeStrength = -50.0;  // times 1/distance; negative pushes away
    double chaseStrength = 50.0;  // constant pull toward the nearest prey
    double avoidStrength;         // push off any other critter within two radii
};

inline constexpr KindParameter kChaseParameters[] = {
    {"fleeStrength", "Flee strength", KindField(&ChaseCritter::fleeStrength)},
    {"chaseStrength", "Chase strength", KindField(&ChaseCritter::chaseStrength)},
    {"avoidStrength", "Avoid strength", KindField(&ChaseCritter::avoidStrength)},
};
inline constexpr KindLinkList kChaseLinks[] = {
    {"predators", KindField(&ChaseCritter::predators)},
    {"prey", KindField(&ChaseCritter::prey)},
};
