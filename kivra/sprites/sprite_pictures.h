#pragma once

#include <memory>

#include "kivra/sprites/transparent_bitmap.h"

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

    // The pictures as the demo set-up takes them: any struct with the seven pointer fields
    // earth, sun, face, gnarly, spring, bum and ufo, that is, the SpritePictures of
    // kivra/world/demo_worlds.h (a library above this one, hence the template):
    //     BuildDemoWorld(id, world, set.Pictures<SpritePictures>());
    template <class Table>
    Table Pictures() const {
        Table p{};
        p.earth = earth_.get();
        p.sun = sun_.get();
        p.face = face_.get();
        p.gnarly = gnarly_.get();
        p.spring = spring_.get();
        p.bum = bum_.get();
        p.ufo = ufo_.get();
        return p;
    }

  private:
    std::unique_ptr<TransparentBitmap> earth_;
    std::unique_ptr<TransparentBitmap> sun_;
    std::unique_ptr<TransparentBitmap> face_;
    std::unique_ptr<TransparentBitmap> gnarly_;
    std::unique_ptr<TransparentBitmap> spring_;
    std::unique_ptr<TransparentBitmap> bum_;
    std::unique_ptr<TransparentBitmap> ufo_;
};
