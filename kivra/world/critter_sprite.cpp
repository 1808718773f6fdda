// The sprite side of Critter: everything that needs the TransparentBitmap and Dc types.
//
// STUB: TransparentBitmap (kivra/sprites) and Dc (platform/gfx) do not exist yet. Until they
// do, no sprite is ever created, so sprite stays null and nothing is drawn. Filling this file
// in (and adding kivra_sprites and platform_gfx to the library's dependencies) is all that
// drawing needs; nothing else in the world code depends on the sprite type.

#include "kivra/world/critter.h"

// STUB: becomes `delete bitmap;` once the sprite type is included. Never reached until then:
// sprite is always null, and a unique_ptr does not call its deleter on null.
void Critter::SpriteDeleter::operator()(TransparentBitmap*) const {}

// STUB: creates the empty sprite (sprite = a new TransparentBitmap); when that fails the
// critter stays without a sprite, is never drawn, and SetSpriteScale leaves it alone.
void Critter::CreateSprite() {}

// STUB: with w = image width * spriteScaleX and h = image height * spriteScaleY, each
// truncated toward zero and raised to at least 2: sprite Resize(w, h), then image
// StretchInto(sprite). Does nothing without an image or without a sprite.
void Critter::RebuildSprite() {
    if (image == nullptr || sprite == nullptr)
        return;
}

void Critter::Draw(Dc& canvas, const WorldWindow& window) {
    UpdateScreenPosition(window);
    DrawSprite(canvas);
}

// STUB: top-left = (screenX - sprite width / 2, screenY - sprite height / 2), integer division
// truncating toward zero; sprite DrawAt(canvas, top-left). Nothing without a sprite.
void Critter::DrawSprite(Dc&) const {
    if (sprite == nullptr)
        return;
}
