#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/gfx/raster_op.h"

// Block transfers between bitmaps of any depths.
//
// Each source pixel becomes a raw value of the destination's format (through the source palette
// to a colour, then to the nearest destination palette entry for 8 bits and fewer; bitmaps of the
// same format with the same palette copy raw values unchanged), and is combined with the
// destination pixel bit by bit, as the RasterOp says.

// Copies the w x h block at (srcX, srcY) of src to (dstX, dstY) of dst. Only pixels inside both
// bitmaps take part; a size of zero or less copies nothing. src and dst may be the same bitmap
// with overlapping blocks: the result is as if the source block were read whole before writing.
void BitBlt(Bitmap& dst, int dstX, int dstY, int w, int h, const Bitmap& src, int srcX, int srcY,
            RasterOp op);

// Scales the srcW x srcH block at (srcX, srcY) of src onto the dstW x dstH block at (dstX, dstY)
// of dst by nearest pixel: destination pixel i of a row (0 <= i < dstW) takes source column
// floor((2i + 1) * srcW / (2 * dstW)), the pixel under its centre; rows likewise. The whole
// destination block is covered. Destination pixels outside dst, or whose source pixel lies
// outside src, are left alone. Sizes of zero or less copy nothing (no mirroring). Equal sizes
// are a BitBlt. A scaled copy within one bitmap whose blocks overlap gives an unspecified
// picture inside the destination block.
void StretchBlt(Bitmap& dst, int dstX, int dstY, int dstW, int dstH, const Bitmap& src, int srcX,
                int srcY, int srcW, int srcH, RasterOp op);

// The area of an 8-bit picture of the values 0 and 1 only (a two-colour layer) copied to the
// same place of a 32-bit picture: the pixels BitBlt gives, palette entry 0 or 1, in one select
// a pixel (any other value counts as 1). The area must lie inside both; other depths go
// through BitBlt.
void TwoColourBlt(Bitmap& dst, const Bitmap& src, const PixelRect& area);
// The same layer's foreground alone: within the area, each pixel of the 32-bit picture where
// the layer holds a value other than 0 takes palette entry 1; the others stay as they are. The
// area must lie inside both, and the pictures must be 32-bit and 8-bit (else nothing happens).
void ForegroundBlt(Bitmap& dst, const Bitmap& src, const PixelRect& area);

// A masked sprite drawn in one pass: the same pixels as BitBlt of mask with And and then BitBlt
// of picture with Or, each from (srcX, srcY) to (dstX, dstY). picture and mask have the same
// size. When all three are 32-bit and distinct, each destination pixel is read and written
// once; otherwise the two transfers run as such.
void MaskedBlt(Bitmap& dst, int dstX, int dstY, int w, int h, const Bitmap& picture,
               const Bitmap& mask, int srcX, int srcY);
