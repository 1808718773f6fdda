#pragma once

#include <memory>

#include "kivra/sprites/transparent_bitmap.h"

// The seven shared sprite pictures as the demo set-up hands them to SetImage: non-owning, the
// pictures belong to whoever plays the main frame (a SpritePictureSet). Any of them may be
// null: that critter then has no sprite but takes part in every world step like any other.
struct SpritePictures {
    const TransparentBitmap* earth = nullptr;
    const TransparentBitmap* sun = nullptr;
    const TransparentBitmap* face = nullptr;
    const TransparentBitmap* gnarly = nullptr;
    const TransparentBitmap* spring = nullptr;
    const TransparentBitmap* bum = nullptr;
    const TransparentBitmap* ufo = nullptr;
};

// The seven shared sprite pictures, owned by whoever plays the main frame (the desktop
// program's main frame, the batch program) for as long as any document uses them. The
// constructor loads them from the bitmap resources in a fixed order: "EARTH", "SPRING",
// "GNARLY", "BUM", "SUN", "FACE", "UFO". A resource that cannot be loaded shows its warning
// and leaves that picture as constructed (a white-keyed 1 x 1 sprite); loading goes on.
//
// The program must have registered its resources before (RegisterKivraResources).
class SpritePictureSet {
  public:
    SpritePictureSet();
    SpritePictureSet(const SpritePictureSet&) = delete;
    SpritePictureSet& operator=(const SpritePictureSet&) = delete;

    const TransparentBitmap& Earth() const { return *earth_; }
    const TransparentBitmap& Sun() const { return *sun_; }
    const TransparentBitmap& Face() const { return *face_; }
    const TransparentBitmap& Gnarly() const { return *gnarly_; }
    const TransparentBitmap& Spring() const { return *spring_; }
    const TransparentBitmap& Bum() const { return *bum_; }
    const TransparentBitmap& Ufo() const { return *ufo_; }

    // The seven pictures as the demo set-up takes them.
    SpritePictures Pictures() const;

  private:
    std::unique_ptr<TransparentBitmap> earth_;
    std::unique_ptr<TransparentBitmap> sun_;
    std::unique_ptr<TransparentBitmap> face_;
    std::unique_ptr<TransparentBitmap> gnarly_;
    std::unique_ptr<TransparentBitmap> spring_;
    std::unique_ptr<TransparentBitmap> bum_;
    std::unique_ptr<TransparentBitmap> ufo_;
};
