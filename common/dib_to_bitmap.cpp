/*
 * Turns a packed DIB into a 32-bit bitmap. The layout is read first, and its offsets, masks, sizes
 * and row order steer every later step. Once the target bitmap exists, a colour table is built;
 * run-length pictures then go whole to DecodeRle, while others go row by row through DecodeRow,
 * which passes bitfield rows on to the mask-based decoder. The result is null when no layout can
 * be read, no bitmap can be created, or the pointer form is given null.
 */
#include "common/dib_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <optional>

#include "common/dib_layout.h"
#include "common/dib_rle.h"
#include "common/little_endian.h"
#include "platform/gfx/pixel_format.h"

namespace {

// The colour table as display pixels, which is what the decoded picture holds.
using ColorTable = std::array<Pixel32, 256>;

// Entries beyond the table, and those beyond 256, are black.
ColorTable ReadColorTable(std::span<const std::uint8_t> dib, const DibLayout& layout) {
    // All 256 entries get a value because DecodeRow indexes the table with raw pixel values and
    // does not check them against the DIB's own colour count.
    ColorTable colors;
    colors.fill(kBlackPixel32);
    const std::int64_t n = std::min<std::int64_t>(layout.colorCount, 256);
    const std::uint8_t* entry = dib.data() + layout.colorTableAt;
    for (std::int64_t i = 0; i < n; ++i, entry += layout.colorEntrySize)
        colors[static_cast<std::size_t>(i)] = MakePixel32(entry[2], entry[1], entry[0]);
    return colors;
}

// A channel taken out of a pixel word by its mask and widened to 8 bits by repeating its top
// bits (a 5-bit 31 becomes 255); channels wider than 8 bits keep their top 8.
class Channel {
  public:
    // The arithmetic relies on the mask being one unbroken run of at least one set bit. For 0x07E0
    // the shift is 5 and the width 6.
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(std::countr_zero(mask)), bits_(std::popcount(mask)) {}

    int operator()(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (bits_ >= 8)
            return static_cast<int>(v >> (bits_ - 8));
        std::uint32_t x = v << (8 - bits_);
        // Each pass doubles the number of valid leading bits, so even a 1-bit channel fills up: 1
        // gives 0x80, then 0xC0, 0xF0 and 0xFF. A 5-bit 16 gives 0x80 | 0x04 = 132.
        for (int k = bits_; k < 8; k *= 2)
            x |= x >> k;
        return static_cast<int>(x & 0xFF);
    }

  private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
};

// Any depth other than 16 is read as four-byte pixels.
void DecodeBitfieldsRow(const std::uint8_t* src, const DibLayout& layout, Pixel32* out) {
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    if (layout.bitCount == 16) {
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t v = LoadLe16(src + 2 * x);
            out[x] = MakePixel32(red(v), green(v), blue(v));
        }
    } else {
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t v = LoadLe32(src + 4 * x);
            out[x] = MakePixel32(red(v), green(v), blue(v));
        }
    }
}

void DecodeRow(const std::uint8_t* src, const DibLayout& layout, const ColorTable& colors,
               Pixel32* out) {
    const int width = layout.width;
    // Bitfields are tested before the depth, since the 16- and 32-bit cases below assume fixed
    // channel positions and would ignore the masks.
    if (layout.compression == kBiBitfields) {
        DecodeBitfieldsRow(src, layout, out);
        return;
    }
    switch (layout.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            for (int x = 0; x < width; ++x)
                out[x] = colors[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                out[x] = colors[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = colors[src[x]];
            break;
        case 16:
            for (int x = 0; x < width; ++x)
                out[x] = ToPixel32(pixel_format::Decode16(LoadLe16(src + 2 * x)));
            break;
        case 24:
            for (int x = 0; x < width; ++x, src += 3)
                out[x] = MakePixel32(src[2], src[1], src[0]);
            break;
        default:  // 32: blue, green, red, unused; the display pixel's own bytes but the last
            for (int x = 0; x < width; ++x)
                out[x] = LoadLe32(src + 4 * x) | kPixel32Opaque;
            break;
    }
}

}  // namespace

std::unique_ptr<Bitmap> DIBToBitmap(const PackedDib& dib) {
    const std::span<const std::uint8_t> bytes = dib.Bytes();
    const std::optional<DibLayout> layout = ReadDibLayout(bytes);
    if (!layout)
        return nullptr;
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(layout->width, layout->height, 32);
    if (!bitmap)
        return nullptr;
    const ColorTable colors = ReadColorTable(bytes, *layout);
    const std::span<const std::uint8_t> bits = bytes.subspan(
        static_cast<std::size_t>(layout->bitsAt), static_cast<std::size_t>(layout->bitsSize));

    if (layout->compression == kBiRle8 || layout->compression == kBiRle4) {
        DecodeRle(bits, layout->bitCount, colors, *bitmap);
        return bitmap;
    }
    for (int row = 0; row < layout->height; ++row) {
        // Stored rows run bottom up unless the layout says otherwise: with height 3, stored row 0
        // lands in bitmap row 2.
        const int y = layout->topDown ? row : layout->height - 1 - row;
        DecodeRow(bits.data() + row * layout->stride, *layout, colors, bitmap->Row32(y));
    }
    return bitmap;
}

std::unique_ptr<Bitmap> DIBToBitmap(const PackedDib* dib) {
    return dib ? DIBToBitmap(*dib) : nullptr;
}
