#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/pixel32.h"

// A picture in memory: width x height pixels of 1, 4, 8, 16, 24 or 32 bits, rows stored top
// row first, each row padded to a multiple of 4 bytes.
//
// Pixel formats, per row from the left:
//   1, 4, 8  palette indices, most significant bits first within a byte
//   16       little-endian 5-5-5: blue in bits 0-4, green 5-9, red 10-14
//   24       bytes blue, green, red
//   32       the display format: one Pixel32 per pixel (0xffRRGGBB, see pixel32.h)
// Bitmaps of 8 bits and fewer carry a palette of 2^bits colours (black until set).
//
// A new bitmap's storage is taken at once but written only when its rows are first asked for
// (Scanline, Row32): until then every pixel holds one known value, the "pending fill" (zero
// bytes; opaque black for 32 bits), which FillAll can change. A program that makes screen-sized
// pictures and never draws into one pays for no page of it; copies out of such a bitmap and its
// IsUniform answer from that value without writing it out.
class Bitmap {
  public:
    // Largest picture the program makes or reads: 256 megapixels.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

    // A black bitmap (zero-filled; 32-bit pixels opaque black), or nullptr when the size is
    // negative, beyond kMaxPixels, the bit count is not one of the six, or the memory cannot be
    // had.
    static std::unique_ptr<Bitmap> Create(int width, int height, int bitCount);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    // Bytes per row including the padding.
    int Stride() const { return stride_; }
    static std::int64_t StrideFor(int width, int bitCount) {
        return ((static_cast<std::int64_t>(width) * bitCount + 31) / 32) * 4;
    }

    // Writes the pending fill out first if no row was asked for yet; the rows stay where they
    // are from then on.
    std::uint8_t* Scanline(int y) {
        assert(y >= 0 && y < height_);
        if (!written_) [[unlikely]]
            WritePendingFill();
        return pixels_.get() + static_cast<std::size_t>(y) * stride_;
    }
    const std::uint8_t* Scanline(int y) const {
        assert(y >= 0 && y < height_);
        if (!written_) [[unlikely]]
            WritePendingFill();
        return pixels_.get() + static_cast<std::size_t>(y) * stride_;
    }
    // Row y of a 32-bit bitmap as display pixels.
    Pixel32* Row32(int y) {
        assert(bitCount_ == 32);
        return reinterpret_cast<Pixel32*>(Scanline(y));
    }
    const Pixel32* Row32(int y) const {
        assert(bitCount_ == 32);
        return reinterpret_cast<const Pixel32*>(Scanline(y));
    }

    // 2^bits entries for 8 bits and fewer; empty otherwise.
    std::span<Color> Palette() { return palette_; }
    std::span<const Color> Palette() const { return palette_; }

    // The colour of a pixel in any format (through the palette for 8 bits and fewer).
    // Coordinates must lie inside.
    Color PixelColor(int x, int y) const;
    // Whether every pixel has one colour, which is then in color; false for an empty bitmap.
    // Stops at the first pixel that differs.
    bool IsUniform(Color& color) const;

    // For a 32-bit bitmap whose rows were never asked for, the pixel every one of its pixels
    // holds; false otherwise (and for other formats).
    bool PendingPixel32(Pixel32& pixel) const {
        if (written_ || bitCount_ != 32)
            return false;
        pixel = pendingFill_;
        return true;
    }
    // Every pixel of a 32-bit bitmap becomes `pixel`: only remembered while the rows were never
    // asked for, written into them otherwise.
    void FillAll(Pixel32 pixel);

  private:
    Bitmap() = default;
    void WritePendingFill() const;

    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 32;
    int stride_ = 0;
    // Taken whole by Create, uninitialised until WritePendingFill. Written through const
    // members too: filling in the value every pixel already stands for changes no pixel.
    std::unique_ptr<std::uint8_t[]> pixels_;
    mutable bool written_ = false;
    Pixel32 pendingFill_ = 0;
    std::vector<Color> palette_;
};
