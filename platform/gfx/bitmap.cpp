#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gfx/blit_rows.h"

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int bitCount) {
    if (width < 0 || height < 0)
        return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return nullptr;
    if (static_cast<std::int64_t>(width) * height > kMaxPixels)
        return nullptr;
    std::int64_t stride = StrideFor(width, bitCount);
    std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap);
    if (!bitmap)
        return nullptr;
    // Default-initialised: no byte is written (nor, for a large block, any page touched) until
    // the rows are first asked for.
    bitmap->pixels_.reset(new (std::nothrow)
                              std::uint8_t[static_cast<std::size_t>(stride * height)]);
    if (!bitmap->pixels_)
        return nullptr;
    bitmap->pendingFill_ = bitCount == 32 ? kBlackPixel32 : 0;
    try {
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

void Bitmap::WritePendingFill() const {
    written_ = true;
    const std::size_t bytes = static_cast<std::size_t>(stride_) * height_;
    if (bitCount_ != 32 || blit_detail::SameBytes(pendingFill_)) {
        std::memset(pixels_.get(), static_cast<int>(pendingFill_ & 0xFF), bytes);
        return;
    }
    // 32-bit rows have no padding: the block is one run of pixels.
    blit_detail::Fill32(reinterpret_cast<Pixel32*>(pixels_.get()), width_ * height_, pendingFill_);
}

void Bitmap::FillAll(Pixel32 pixel) {
    assert(bitCount_ == 32);
    if (!written_) {
        pendingFill_ = pixel;
        return;
    }
    if (blit_detail::SameBytes(pixel))
        std::memset(pixels_.get(), static_cast<int>(pixel & 0xFF),
                    static_cast<std::size_t>(stride_) * height_);
    else
        blit_detail::Fill32(reinterpret_cast<Pixel32*>(pixels_.get()), width_ * height_, pixel);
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
    Pixel32 pending = 0;
    if (PendingPixel32(pending)) {
        color = ColorOfPixel32(pending);
        return true;
    }
    if (bitCount_ == 32) {
        const Pixel32 first = Row32(0)[0];
        if (!blit_detail::AllRows32Equal(Row32(0), stride_ / 4, width_, height_, first))
            return false;
        color = ColorOfPixel32(first);
        return true;
    }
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
