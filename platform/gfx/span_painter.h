#pragma once

#include <cstdint>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pen_brush.h"

// Fills horizontal runs of pixels of one bitmap with one colour in one mix mode. Figures are
// drawn as lists of row spans handed to a painter; the spans of one figure never overlap, so
// in xor mode each covered pixel is combined exactly once.
class SpanPainter {
  public:
    // The colour is converted to the bitmap's pixel format once, here (for xor, to the bits it
    // flips).
    SpanPainter(Bitmap& bitmap, Color color, MixMode mix);

    // Fills the pixels x0 <= x <= x1 of row y (both ends included), clipped to the bitmap.
    void Fill(std::int64_t y, std::int64_t x0, std::int64_t x1) const;

  private:
    void FillClipped(int y, int x0, int count) const;

    Bitmap& bitmap_;
    std::uint32_t raw_;
    MixMode mix_;
};
