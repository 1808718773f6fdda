// The sprite side of Critter: everything that needs the TransparentBitmap and Dc types.

#include <cmath>
#include <limits>
#include <new>

#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/critter.h"
#include "platform/gfx/dc.h"

namespace {

// A sprite side: the image side times the factor, truncated toward zero; below 2 it becomes 2.
// Clamped to the int range first, so that no factor overflows the conversion (a size that
// large cannot be had, and the resize says so).
int SpriteSide(int imageSide, double factor) {
    const double side = imageSide * factor;
    if (std::isnan(side) || side < 2.0)
        return 2;
    if (side >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(side);
}

}  // namespace

// Both here, where the sprite type is complete, for the unique_ptr to free it.
Critter::Critter() {
    CreateSprite();
}

Critter::~Critter() = default;

// When the sprite cannot be had the critter stays without one: it is never drawn, and
// SetSpriteScale leaves it alone.
void Critter::CreateSprite() {
    try {
        sprite.reset(new TransparentBitmap);
    } catch (const std::bad_alloc&) {
        sprite.reset();
    }
}

// Picture and mask are stretched alike from the shared image; the mask is not rebuilt. Only
// here do the sprite's pixels change, so its spans are measured here once for every drawing.
void Critter::RebuildSprite() {
    if (image == nullptr || sprite == nullptr)
        return;
    const int w = SpriteSide(image->Width(), spriteScaleX);
    const int h = SpriteSide(image->Height(), spriteScaleY);
    sprite->Resize(w, h);
    image->StretchInto(*sprite);
    sprite->MeasureSpans();
}

void Critter::Draw(Dc& canvas, const WorldWindow& window) {
    UpdateScreenPosition(window);
    DrawSprite(canvas);
}

// Centred on the screen position; the halves truncate toward zero. A critter is drawable once
// it has an image: before that its sprite is the empty one of its construction, which shows
// nothing of the critter.
void Critter::DrawSprite(Dc& canvas) const {
    if (sprite == nullptr || image == nullptr)
        return;
    const PixelPoint topLeft{screenX - sprite->Width() / 2, screenY - sprite->Height() / 2};
    sprite->DrawMeasured(canvas, topLeft);
}
