#pragma once

#include "kivra/world/critter_fields.h"

// Inverse-square attraction toward each attractor, with a constant push away once within
// its own radius. Attractors are linked only through Attach.
class GravityCritter final : public Critter {
  public:
    // Draws attraction = RandomRange(1, 10), then contactPush = RandomRange(10, 100).
    GravityCritter();

    const char* KindName() const override { return "GravityCritter"; }
    void Update() override;
    void Attach(Critter* other) override { AppendLink(attractors, other); }
    double GetAttraction() const override { return attraction; }
    void SetAttraction(double value) override { attraction = value; }

    CritterLinks attractors;
    double attraction;   // acceleration at distance 1; negative repels
    double contactPush;  // acceleration away from an attractor within the radius
};

inline constexpr KindParameter kGravityParameters[] = {
    {"attraction", "Attraction", KindField(&GravityCritter::attraction)},
    {"contactPush", "Contact push", KindField(&GravityCritter::contactPush)},
};
inline constexpr KindLinkList kGravityLinks[] = {
    {"attractors", KindField(&GravityCritter::attractors)},
};
