#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_rect.h"

// The pixels a set of boxes covers, as boxes that do not overlap: each covered pixel lies in
// exactly one of them, so whoever copies or repaints them touches it once. Overlapping and
// touching boxes run together: the rows are cut into bands where the same boxes cross them,
// the boxes' spans in a band are joined where they meet, and a span goes on downwards as one
// box while the band below has it too.
//
// Kept from one use to the next: after the first uses of a size, Build allocates nothing.
class BoxUnion {
  public:
    // The boxes' parts within rows 0 ... height - 1; empty ones are left out.
    void Build(const std::vector<PixelRect>& boxes, int height);
    // Room for joining that many boxes without allocating (unless the join comes out at more
    // than twice the boxes); the rows they lie in cost nothing.
    void Reserve(std::size_t boxes, int height);
    const std::vector<PixelRect>& Boxes() const { return out_; }
    std::int64_t Area() const { return area_; }

  private:
    struct Span {
        int left;
        int right;
        int box;  // its box in out_, going on downwards
    };
    void TakeBand(int top, int bottom);

    std::vector<PixelRect> out_;
    std::int64_t area_ = 0;
    std::vector<PixelRect> clipped_;        // the boxes within the rows, empty ones left out
    std::vector<int> starting_;             // the boxes' indices by top row
    std::vector<int> endings_;              // the boxes' bottom rows, sorted
    std::vector<const PixelRect*> active_;  // the boxes crossing the band, by left edge
    std::vector<Span> spans_;               // the band's joined spans
    std::vector<Span> above_;               // the band above's, if it ends where this begins
};
