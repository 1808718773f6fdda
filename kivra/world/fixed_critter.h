#pragma once

#include "kivra/world/critter.h"

// An immobile body (suns, magnets): keeps the position Randomize or the demo gave it; its
// velocity is never applied.
class FixedCritter final : public Critter {
  public:
    const char* KindName() const override { return "FixedCritter"; }
    void Update() override {}
};
