#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel32.h"

// The colour table of one GIF frame and the index of every pixel in it, without dithering. A
// frame of at most 256 colours gets exactly its own colours, so it decodes to its very pixels;
// a frame of more gets 256 colours by median cut (boxes of the colours split at the pixel-count
// median of their widest channel, each box its pixel-weighted mean) and each colour the nearest
// entry. The buffers are kept from frame to frame, so a recording allocates only while frames
// grow in colours.
class GifPalette {
  public:
    static constexpr int kMaxColors = 256;

    // Builds the table of the area of the bitmap at (left, top), width x height, which must lie
    // inside it. Throws std::bad_alloc when memory runs out.
    void Build(const Bitmap& bitmap, int left, int top, int width, int height);

    // The colours, 1 ... 256 of them.
    const std::vector<Pixel32>& Colors() const { return colors_; }
    // Whether the table holds every colour of the frame.
    bool Exact() const { return exact_; }
    // The table index of a colour of the frame that Build saw.
    std::uint8_t IndexOf(Pixel32 color) const;

  private:
    struct Slot {
        Pixel32 color;
        std::uint8_t index;
        bool used;
    };
    static constexpr std::size_t kSlots = 1024;  // an open-addressed table, at most 1/4 full

    bool CollectExact(const Bitmap& bitmap, int left, int top, int width, int height);
    void Quantize(const Bitmap& bitmap, int left, int top, int width, int height);
    std::size_t SlotOf(Pixel32 color) const;

    std::vector<Pixel32> colors_;
    bool exact_ = true;
    std::vector<Slot> slots_;  // exact: colour -> index
    // Quantized: the frame's distinct colours in ascending order, their pixel counts and the
    // table index each maps to.
    std::vector<Pixel32> distinct_;
    std::vector<std::uint32_t> counts_;
    std::vector<std::uint8_t> mapped_;
    std::vector<Pixel32> row_;
};
