// The sprite side of Critter: everything that needs the TransparentBitmap and Dc types.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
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

// The sprites in use, by image and size. An entry lives as long as a critter holds its
// sprite; the image is the shared picture, which outlives every critter made from it. A
// mutex, as documents may be built on more than one thread.
struct SpriteKey {
    const TransparentBitmap* image;
    int width;
    int height;
    bool operator<(const SpriteKey& o) const {
        return image != o.image ? std::less<>()(image, o.image)
                                : (width != o.width ? width < o.width : height < o.height);
    }
};

std::mutex spritesMutex;
std::map<SpriteKey, std::weak_ptr<const TransparentBitmap>>& SpritesInUse() {
    static std::map<SpriteKey, std::weak_ptr<const TransparentBitmap>> sprites;
    return sprites;
}

// The empty sprite of a critter without an image: shows nothing, holds no spans.
const std::shared_ptr<const TransparentBitmap>& EmptySprite() {
    static const std::shared_ptr<const TransparentBitmap> empty =
        std::make_shared<const TransparentBitmap>();
    return empty;
}

// The image stretched to w x h with its mask, spans measured; null when it cannot be had.
std::shared_ptr<const TransparentBitmap> MakeSprite(const TransparentBitmap& image, int w, int h) {
    try {
        auto sprite = std::make_shared<TransparentBitmap>();
        sprite->Resize(w, h);
        image.StretchInto(*sprite);
        sprite->MeasureSpans();
        return sprite;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

Critter::Critter() : sprite(EmptySprite()) {}

Critter::~Critter() = default;

// Picture and mask are stretched alike from the shared image; the mask is not rebuilt. A
// sprite of the same image and size that a critter holds already is taken as it is.
void Critter::RebuildSprite() {
    if (image == nullptr || sprite == nullptr)
        return;
    const int w = SpriteSide(image->Width(), spriteScaleX);
    const int h = SpriteSide(image->Height(), spriteScaleY);
    const SpriteKey key{image, w, h};
    const std::lock_guard<std::mutex> lock(spritesMutex);
    auto& sprites = SpritesInUse();
    const auto found = sprites.find(key);
    if (found != sprites.end()) {
        if (std::shared_ptr<const TransparentBitmap> shared = found->second.lock()) {
            sprite = std::move(shared);
            return;
        }
    }
    std::shared_ptr<const TransparentBitmap> made = MakeSprite(*image, w, h);
    if (made == nullptr) {
        sprite = EmptySprite();
        return;
    }
    // Entries of sprites no critter holds any more go now and then, so the map stays the size
    // of what is in use.
    static std::size_t sweepAt = 64;
    if (sprites.size() >= sweepAt) {
        std::erase_if(sprites, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<std::size_t>(64, 2 * sprites.size());
    }
    sprites[key] = made;
    sprite = std::move(made);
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
