#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel32.h"
#include "platform/gfx/pixel_rect.h"

// The picture writers take their pixels row by row in the display format, whatever the
// bitmap's own format, so each needs one row buffer and no converted copy of the picture.

// Whether area is a non-empty rectangle that lies inside the bitmap.
bool AreaInside(const Bitmap& bitmap, const PixelRect& area);

// Row y of the bitmap from x on, count pixels, as display pixels (0xffRRGGBB). The pixels
// must lie inside.
void ReadRow32(const Bitmap& bitmap, int x, int y, int count, Pixel32* out);
