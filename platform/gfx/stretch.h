#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/gfx/raster_op.h"

// StretchBlt (blit.h) restricted to the destination pixels inside clip: every pixel drawn gets
// exactly the value the whole StretchBlt would give it, and every pixel outside clip is left
// alone. So a picture kept by a full stretch can be mended a few rectangles at a time.
void StretchBltClipped(Bitmap& dst, int dstX, int dstY, int dstW, int dstH, const Bitmap& src,
                       int srcX, int srcY, int srcW, int srcH, const PixelRect& clip, RasterOp op);
