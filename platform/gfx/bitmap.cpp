/*
 * Allocates pixel blocks and reads colours back from them in each supported depth. Create fills in
 * the sizes only after both buffers exist, and a failure along the way destroys the partial bitmap
 * and returns null. IsUniform compares whole pixels at 32 bits and goes through PixelColor for the
 * other depths.
 */
#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <new>

#include "platform/gfx/blit_rows.h"

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int bitCount) {
    if (width < 0 || height < 0)
        return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return nullptr;
    // The product is taken in 64 bits: 65536 x 65536 would overflow an int, but here gives 2^32
    // and is refused.
    if (static_cast<std::int64_t>(width) * height > kMaxPixels)
        return nullptr;
    std::int64_t stride = StrideFor(width, bitCount);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap);
    if (!bitmap)
        return nullptr;
    try {
        bitmap->pixels_.assign(static_cast<std::size_t>(stride * height), 0);
        // 32-bit rows have no padding: the block is one run of pixels.
        if (bitCount == 32)
            std::fill_n(reinterpret_cast<Pixel32*>(bitmap->pixels_.data()),
                        std::int64_t{width} * height, kBlackPixel32);
        if (bitCount <= 8)
            bitmap->palette_.assign(std::size_t{1} << bitCount, kBlack);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->bitCount_ = bitCount;
    bitmap->stride_ = static_cast<int>(stride);
    return bitmap;
}

Color Bitmap::PixelColor(int x, int y) const {
    assert(x >= 0 && x < width_);
    const std::uint8_t* row = Scanline(y);
    switch (bitCount_) {
        case 1:
            // Pixel 10 lies in byte 1, and 7 - 2 = 5 shifts its bit down to the lowest place.
            return palette_[(row[x >> 3] >> (7 - (x & 7))) & 1];
        case 4:
            // An even x takes the high half of the byte, an odd x the low half.
            return palette_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        case 8:
            return palette_[row[x]];
        case 16: {
            unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            // 5-bit channels widen to 8 bits by repeating their top bits, so 31 becomes 255.
            auto widen = [](unsigned c) { return static_cast<int>((c << 3) | (c >> 2)); };
            return MakeColor(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
        }
        case 24:
            return MakeColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        default:
            return ColorOfPixel32(reinterpret_cast<const Pixel32*>(row)[x]);
    }
}

bool Bitmap::IsUniform(Color& color) const {
    if (width_ <= 0 || height_ <= 0)
        return false;
    if (bitCount_ == 32) {
        const Pixel32 first = Row32(0)[0];
        if (!blit_detail::AllRows32Equal(Row32(0), stride_ / 4, width_, height_, first))
            return false;
        color = ColorOfPixel32(first);
        return true;
    }
    // Colours are compared rather than indices, so different palette entries of one colour still
    // count as uniform.
    const Color first = PixelColor(0, 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (PixelColor(x, y) != first)
                return false;
        }
    }
    color = first;
    return true;
}
