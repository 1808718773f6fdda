/*
 * Moves a critter toward world->cursor, so its world must be set before Update.
 */
#include "kivra/world/cursor_critter.h"

#include <cassert>

#include "kivra/world/world.h"

void CursorCritter::Update() {
    assert(world != nullptr);
    position = position + followRate * (world->cursor - position);
    world->bounds.Clamp(position);
}
