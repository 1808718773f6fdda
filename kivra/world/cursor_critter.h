#pragma once

#include "kivra/world/critter_fields.h"

// Follows the world cursor (the mouse): each step closes followRate of the remaining gap and
// then clamps onto the bounds, whatever the world's wrap flag. No dt, no acceleration; speed,
// heading and velocity are left alone.
class CursorCritter final : public Critter {
  public:
    const char* KindName() const override { return "CursorCritter"; }
    void Update() override;
    double GetFollowRate() const override { return followRate; }
    void SetFollowRate(double rate) override { followRate = rate; }

    double followRate = 1.0;  // fraction of the gap closed per step; 1.0 sits on the cursor
};

inline constexpr KindParameter kCursorParameters[] = {
    {"followRate", "Follow rate", KindField(&CursorCritter::followRate)},
};
