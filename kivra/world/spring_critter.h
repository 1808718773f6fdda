#pragma once

#include "kivra/world/critter_fields.h"

// Pulled toward each partner by a spring of rest length 0. Partners are linked only through
// Attach; AddSpringPartner is the base no-op for this kind.
class SpringCritter final : public Critter {
  public:
    // Draws springStrength = RandomRange(0.05, 0.4).
    SpringCritter();

    const char* KindName() const override { return "SpringCritter"; }
    void Update() override;
    void Attach(Critter* other) override { AppendLink(springPartners, other); }
    double GetSpringStrength() const override { return springStrength; }
    void SetSpringStrength(double strength) override { springStrength = strength; }

    CritterLinks springPartners;
    double springStrength;  // per second squared: acceleration per unit of stretch
};

inline constexpr KindParameter kSpringParameters[] = {
    {"springStrength", "Spring strength", KindField(&SpringCritter::springStrength)},
};
inline constexpr KindLinkList kSpringLinks[] = {
    {"springPartners", KindField(&SpringCritter::springPartners), true},
};
