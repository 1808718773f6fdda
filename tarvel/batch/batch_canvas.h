#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"

// The picture the clock draws into, as the program's canvas: a 32-bit bitmap of the screen
// size, black, with its device context. Canvas pixel (x, y) is window pixel (x, y).
class BatchCanvas {
  public:
    // nullptr when the bitmap cannot be had, after the fatal box the program shows for its
    // canvas ("Memory Problems!", "Failure in Bitmap Allocation!").
    static std::unique_ptr<BatchCanvas> Create(int width, int height);

    Dc& DC() { return dc_; }
    const Bitmap& Picture() const { return *bitmap_; }
    // Fills the whole bitmap with black.
    void Clear();

    // Writes the picture as a BMP file, replacing a file of that name whole or not at all.
    // False after the BMP routines' warning when the file cannot be created or written; an
    // earlier file then stays as it was.
    bool SaveFile(const std::string& path) const;

  private:
    explicit BatchCanvas(std::unique_ptr<Bitmap> bitmap)
        : bitmap_(std::move(bitmap)), dc_(bitmap_.get()) {}

    std::unique_ptr<Bitmap> bitmap_;
    Dc dc_;
};
