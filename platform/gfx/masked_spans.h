#pragma once

#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_rect.h"

// Where, on each row, a masked picture (MaskedBlt: dst = (dst & mask) | picture) changes its
// destination, measured once from the picture and its mask, so that every drawing of them
// visits only those pixels.
//
// A pixel is transparent when its mask is all ones and its picture has no colour bits: it leaves
// a display-format pixel (whose top byte is always set) as it was.
struct MaskedRow {
    // Outside [drawLeft, drawRight) every pixel of the row is transparent; an empty run
    // (left == right) where the whole row is.
    int drawLeft = 0;
    int drawRight = 0;
};

class MaskedSpans {
  public:
    // Measures a picture and its mask: both 32-bit and of the same size, or the spans are left
    // empty (measured from nothing).
    void Measure(const Bitmap& picture, const Bitmap& mask);
    void Clear();
    // Whether the spans were measured from these two bitmaps at their present size. They are
    // not re-read: whoever changes the pixels of either measures again.
    bool MeasuredFrom(const Bitmap& picture, const Bitmap& mask) const {
        return &picture == picture_ && &mask == mask_ && picture.Width() == width_ &&
               picture.Height() == Height() && mask.Width() == width_ && mask.Height() == Height();
    }
    int Width() const { return width_; }
    int Height() const { return static_cast<int>(rows_.size()); }
    const MaskedRow& Row(int y) const { return rows_[static_cast<std::size_t>(y)]; }
    // The smallest rectangle, in the picture's coordinates, holding every pixel that is not
    // transparent; empty when there is none.
    const PixelRect& Bounds() const { return bounds_; }
    // When every pixel is either transparent or becomes the picture's own whatever lies under
    // it (every mask bit also set in the picture, whose top byte is set): the picture with the
    // transparent pixels zero, so that one read tells what a pixel does. Empty otherwise.
    const std::vector<Pixel32>& Keyed() const { return keyed_; }

  private:
    std::vector<MaskedRow> rows_;
    std::vector<Pixel32> keyed_;
    PixelRect bounds_;
    int width_ = 0;
    const Bitmap* picture_ = nullptr;
    const Bitmap* mask_ = nullptr;
};

// The whole picture with its top-left at (x, y), masked through its spans: on a display-format
// destination every pixel gets what MaskedBlt of the picture gives it; transparent pixels are
// not visited. Spans not measured from picture and mask, bitmaps other than 32-bit, or a
// destination that is one of the two: MaskedBlt itself.
void MaskedSpanBlt(Bitmap& dst, int x, int y, const Bitmap& picture, const Bitmap& mask,
                   const MaskedSpans& spans);
