#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_rect.h"

class Bitmap;

// The parts of a canvas that may have changed since its copy was last brought up to date, as
// whoever draws on it knows them: the whole canvas until told otherwise. Each row keeps the
// span of columns its boxes cover, so boxes that overlap (the same figures' boxes tick after
// tick) cost one pass over their pixels, not one each.
class ChangedParts {
  public:
    void All() { all_ = true; }
    void Add(PixelRect box);
    // After the copy has been brought up to date: nothing since.
    void None();

    bool IsAll() const { return all_; }
    // The rows [Top(), Bottom()) hold every change; within them row y the columns
    // [Left(y), Right(y)), empty when Right(y) <= Left(y).
    int Top() const { return top_; }
    int Bottom() const { return bottom_; }
    int Left(int y) const { return left_[static_cast<std::size_t>(y)]; }
    int Right(int y) const { return right_[static_cast<std::size_t>(y)]; }

  private:
    bool all_ = true;
    int top_ = INT_MAX;
    int bottom_ = INT_MIN;
    std::vector<int> left_;
    std::vector<int> right_;
};

// The page's copy of a canvas in the byte order ImageData wants (R, G, B, A), kept up to date
// row by row: a row counts as changed only when its converted pixels differ from those it holds,
// so the page puts only the changed rows on its canvas element.
class FrameRows {
  public:
    // Brings the copy up to the top-left width x height pixels of the 32-bit bitmap; a new size
    // converts every row. Afterwards the changed rows are [Top(), Top() + Count()). A copy of a
    // new size that cannot be had leaves the copy empty after the bitmap allocation warning;
    // that size is not tried again until another one has been, so a page that paints every
    // frame warns once.
    void Update(const Bitmap& bitmap, int width, int height);
    // The same, looking only at the parts that may have changed (all of it for a new size): at
    // 1920 x 1080 a whole pass reads 16 MB a frame, when a tick changes a few boxes.
    void Update(const Bitmap& bitmap, int width, int height, const ChangedParts& changed);

    const std::uint8_t* Pixels() const { return rgba_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Top() const { return top_; }
    int Count() const { return count_; }

  private:
    bool Resize(int width, int height);
    // Brings the columns [left, right) of the rows [top, bottom) up to date, widening the band
    // of changed rows [first, last] by those that differed.
    void UpdateBox(const Bitmap& bitmap, PixelRect box, bool all, int& first, int& last);

    int width_ = 0;
    int height_ = 0;
    int top_ = 0;
    int count_ = 0;
    std::vector<std::uint8_t> rgba_;
    int failedWidth_ = -1;  // the last size whose copy could not be had
    int failedHeight_ = -1;
};
