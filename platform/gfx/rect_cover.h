#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/gfx/pixel_rect.h"

// The union of rectangles as rectangles that do not overlap: bands from top to bottom, each
// band's rectangles from left to right, a band joined to the one above it where both span the
// same columns. Every pixel of the union lies in exactly one of them, so work done rectangle by
// rectangle (copying pixels back, asking for a repaint) is done once for each pixel, however
// much the rectangles given overlap. Meant for a few dozen rectangles: the cost grows with the
// square of their number.
class RectCover {
  public:
    // Replaces cover with the union of rects (empty ones add nothing). Allocates nothing once its
    // storage and cover's have grown to the sizes asked for.
    void Cover(std::span<const PixelRect> rects, std::vector<PixelRect>& cover);

  private:
    std::vector<int> edges_;                  // the rows where a rectangle starts or ends
    std::vector<std::pair<int, int>> spans_;  // one band's columns, [left, right)
};
