#pragma once

#include <memory>

#include "platform/gfx/bitmap.h"

namespace sprite_art {

// The seven critter pictures. Each is drawn at its fixed size and colour depth with palette
// index 0 as the transparent key (magenta) around the figure, pixel (0, 0) included.
std::unique_ptr<Bitmap> DrawEarth();   // 30 x 32, 16 colours
std::unique_ptr<Bitmap> DrawSun();     // 71 x 68, 16 colours
std::unique_ptr<Bitmap> DrawFace();    // 71 x 68, 16 colours
std::unique_ptr<Bitmap> DrawGnarly();  // 30 x 40, 256 colours
std::unique_ptr<Bitmap> DrawSpring();  // 30 x 40, 16 colours
std::unique_ptr<Bitmap> DrawBum();     // 30 x 40, 16 colours
std::unique_ptr<Bitmap> DrawUfo();     // 95 x 44, 16 colours

// One picture as the program's resources hold it.
struct PictureEntry {
    const char* name;  // the resource name, also the file name before ".BMP"
    int width;
    int height;
    int bitCount;  // 4: 16 colours, 8: 256 colours
    std::unique_ptr<Bitmap> (*draw)();
};

// The sizes and depths the program's sprite resources must have.
inline constexpr PictureEntry kPictures[] = {
    {"EARTH", 30, 32, 4, DrawEarth},   {"SUN", 71, 68, 4, DrawSun},
    {"FACE", 71, 68, 4, DrawFace},     {"GNARLY", 30, 40, 8, DrawGnarly},
    {"SPRING", 30, 40, 4, DrawSpring}, {"BUM", 30, 40, 4, DrawBum},
    {"UFO", 95, 44, 4, DrawUfo},
};

}  // namespace sprite_art
