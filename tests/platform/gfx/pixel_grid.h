#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"

// Tiny pictures written as text, one character a pixel, rows joined by '\n':
//   . black   # white   r red   g green   b blue   y yellow (red + green)
//   c cyan    m magenta k dark grey (0x424242, exact at 16 bits too)
// A pixel of any other colour prints as '?'.
namespace pixel_grid {

Color ColorOf(char c);

// A bitmap of the given depth holding the picture. For 8 bits and fewer the palette holds the
// legend's colours in the order above (black first), as many as fit.
std::unique_ptr<Bitmap> Make(const std::vector<std::string>& rows, int bitCount = 32);
// A w x h bitmap filled with one legend colour.
std::unique_ptr<Bitmap> Filled(int w, int h, char c, int bitCount = 32);

// The picture of a bitmap, rows joined by '\n'.
std::string Picture(const Bitmap& bitmap);
std::string Join(const std::vector<std::string>& rows);

// Whether two bitmaps of one size hold the same colours everywhere.
bool SameColors(const Bitmap& a, const Bitmap& b);

}  // namespace pixel_grid
