#pragma once

#include <cstdint>
#include <vector>

class Bitmap;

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

    const std::uint8_t* Pixels() const { return rgba_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Top() const { return top_; }
    int Count() const { return count_; }

  private:
    bool Resize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    int top_ = 0;
    int count_ = 0;
    std::vector<std::uint8_t> rgba_;
    int failedWidth_ = -1;  // the last size whose copy could not be had
    int failedHeight_ = -1;
};
