#pragma once

#include "kivra/world/critter_fields.h"

// Springs toward one set of critters and inverse-square forces from another; repelled by
// default. Attach links the critter into both sets at once (through the two virtual link
// operations), so an attached partner both pulls by spring and pushes by magnet.
class SpringMagnetCritter final : public Critter {
  public:
    // Draws springStrength = RandomRange(10, 3), then attraction = -RandomRange(6, 3), then
    // contactPush = RandomRange(10, 1000).
    SpringMagnetCritter();

    const char* KindName() const override { return "SpringMagnetCritter"; }
    // Magnets first, then springs.
    void Update() override;
    void Attach(Critter* other) override {
        AddSpringPartner(other);
        AddAttractor(other);
    }
    void AddSpringPartner(Critter* other) override { AppendLink(springPartners, other); }
    void AddAttractor(Critter* other) override { AppendLink(attractors, other); }
    double GetSpringStrength() const override { return springStrength; }
    void SetSpringStrength(double strength) override { springStrength = strength; }
    double GetAttraction() const override { return attraction; }
    void SetAttraction(double value) override { attraction = value; }

    CritterLinks springPartners;
    CritterLinks attractors;
    double springStrength;
    double attraction;  // between -6 and -3 unless set: repulsive
    double contactPush;
};

inline constexpr KindParameter kSpringMagnetParameters[] = {
    {"springStrength", "Spring strength", KindField(&SpringMagnetCritter::springStrength)},
    {"attraction", "Attraction", KindField(&SpringMagnetCritter::attraction)},
    {"contactPush", "Contact push", KindField(&SpringMagnetCritter::contactPush)},
};
inline constexpr KindLinkList kSpringMagnetLinks[] = {
    {"springPartners", KindField(&SpringMagnetCritter::springPartners), true},
    {"attractors", KindField(&SpringMagnetCritter::attractors)},
};
