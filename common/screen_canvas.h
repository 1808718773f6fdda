#pragma once

#include <memory>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pixel_rect.h"

// The fatal box of a canvas that cannot be made, as caption and text.
inline constexpr std::string_view kScreenCanvasFatalCaption = "Memory Problems!";
inline constexpr std::string_view kScreenCanvasFatalText = "Failure in Bitmap Allocation!";

// The clock program's canvas: a picture the size of the whole screen (the screen metrics at
// construction) in one colour, with the device context the clock draws through. A plain class
// rather than a MemoryBitmap, since the clock needs nothing of the loading, saving and sprite
// operations.
//
// When its bitmap cannot be made, the program cannot go on: the fatal box is shown with caption
// "Memory Problems!" and text "Failure in Bitmap Allocation!" (the reverse of the memory
// bitmap's warning), the program is asked to end, and the canvas stays without a bitmap, so
// drawing into it or from it does nothing.
class ScreenCanvas {
  public:
    // Screen-sized, then cleared to the colour.
    explicit ScreenCanvas(Color c);
    ScreenCanvas(const ScreenCanvas&) = delete;
    ScreenCanvas& operator=(const ScreenCanvas&) = delete;

    // Fills the whole canvas with its colour.
    void Clear();
    // Made again at the size of the screen metrics as they are now (the window went to a larger
    // screen) and cleared. When that bitmap cannot be had the canvas stays as it was, after the
    // warning with the fatal box's words: the program goes on with the canvas it has. False then.
    bool ResizeToScreen();
    // Copies the area of the canvas to the same coordinates in the target.
    void Draw(Dc& target, const PixelRect& area) const;

    Dc& DC() { return dc_; }
    const Dc& DC() const { return dc_; }
    // The picture, or nullptr when it could not be made.
    const Bitmap* Picture() const { return bitmap_.get(); }

    Color color;
    int width = 0;  // pixels
    int height = 0;

  private:
    std::unique_ptr<Bitmap> bitmap_;
    Dc dc_;
};
