/*
 * Loads each of the seven pictures once into an object of its own, then hands out bare pointers
 * that stay valid only as long as the set lives.
 */
#include "kivra/sprites/sprite_pictures.h"

namespace {

std::unique_ptr<TransparentBitmap> LoadPicture(const char* name) {
    auto picture = std::make_unique<TransparentBitmap>();
    // The result is not tested: a failed load still leaves an object, so the getters can
    // dereference it.
    picture->LoadFromResource(name);
    return picture;
}

}  // namespace

// Members are assigned in the loading order, which is not their declaration order.
SpritePictureSet::SpritePictureSet() {
    earth_ = LoadPicture("EARTH");
    spring_ = LoadPicture("SPRING");
    gnarly_ = LoadPicture("GNARLY");
    bum_ = LoadPicture("BUM");
    sun_ = LoadPicture("SUN");
    face_ = LoadPicture("FACE");
    ufo_ = LoadPicture("UFO");
}

SpritePictures SpritePictureSet::Pictures() const {
    SpritePictures p;
    p.earth = earth_.get();
    p.sun = sun_.get();
    p.face = face_.get();
    p.gnarly = gnarly_.get();
    p.spring = spring_.get();
    p.bum = bum_.get();
    p.ufo = ufo_.get();
    return p;
}
