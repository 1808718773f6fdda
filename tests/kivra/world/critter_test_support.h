#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>

#include "common/real_rect.h"
#include "kivra/world/critter.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/world.h"

// The document's world: 8 by 6 units around the origin.
inline World TestWorld(double dt, int wrap) {
    return World(RealRect(-4, -3, 4, 3), dt, 0.2, wrap);
}

// Adds a new critter of a kind to the list and returns it typed.
template <class Kind>
Kind* AddNew(CritterList& list) {
    auto owned = std::make_unique<Kind>();
    Kind* raw = owned.get();
    list.Add(std::move(owned));
    return raw;
}

// Same bits, not just the same value (0.0 and -0.0 differ, NaNs with the same payload agree).
inline bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool SameBits(const Vector2& a, const Vector2& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}
