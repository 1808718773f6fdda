#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"

// Raw pixel values in a bitmap's own format and their conversion to and from Color.
//
// A raw value is what one pixel stores: the palette index for 8 bits and fewer, the 5-5-5 word
// for 16 bits, for 24 bits the Color itself (written as blue, green, red bytes) and for 32 bits
// the Pixel32. Raster operations and the xor mix combine raw values bit by bit, as the system
// drawing layer does, so they work alike at every depth and xor always cancels; xor leaves the
// 32-bit pixels' top byte alone (see XorBits).

namespace pixel_format {

inline std::uint32_t ReadRaw(const std::uint8_t* row, int x, int bitCount) {
    switch (bitCount) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
        case 8:
            return row[x];
        case 16:
            return row[2 * x] | (static_cast<std::uint32_t>(row[2 * x + 1]) << 8);
        case 24:
            return row[3 * x + 2] | (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) |
                   (static_cast<std::uint32_t>(row[3 * x]) << 16);
        default:
            return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
}

inline void WriteRaw(std::uint8_t* row, int x, int bitCount, std::uint32_t v) {
    switch (bitCount) {
        case 1: {
            const unsigned shift = 7 - (x & 7);
            row[x >> 3] =
                static_cast<std::uint8_t>((row[x >> 3] & ~(1u << shift)) | ((v & 1u) << shift));
            break;
        }
        case 4: {
            const unsigned shift = (x & 1) ? 0 : 4;
            row[x >> 1] =
                static_cast<std::uint8_t>((row[x >> 1] & ~(0xFu << shift)) | ((v & 0xFu) << shift));
            break;
        }
        case 8:
            row[x] = static_cast<std::uint8_t>(v);
            break;
        case 16:
            row[2 * x] = static_cast<std::uint8_t>(v);
            row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            break;
        case 24:
            row[3 * x] = static_cast<std::uint8_t>(v >> 16);
            row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(v);
            break;
        default:
            reinterpret_cast<std::uint32_t*>(row)[x] = v;
            break;
    }
}

// 5-bit channels widen to 8 bits by repeating their top bits (31 becomes 255), as
// Bitmap::PixelColor does; narrowing keeps the top 5 bits, so a 16-bit colour round-trips.
inline Color Decode16(std::uint32_t v) {
    auto widen = [](std::uint32_t c) { return static_cast<int>((c << 3) | (c >> 2)); };
    return MakeColor(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
}
inline std::uint32_t Encode16(Color c) {
    return (static_cast<std::uint32_t>(ColorRed(c) >> 3) << 10) |
           (static_cast<std::uint32_t>(ColorGreen(c) >> 3) << 5) |
           static_cast<std::uint32_t>(ColorBlue(c) >> 3);
}

// The palette index closest to a colour (least squared RGB distance, the lowest index on ties).
int NearestPaletteIndex(std::span<const Color> palette, Color c);

// Converts colours to raw values of one bitmap. Remembers the last palette match, because
// figures and blits send long runs of one colour.
class Encoder {
  public:
    explicit Encoder(const Bitmap& bitmap)
        : bitCount_(bitmap.BitCount()), palette_(bitmap.Palette()) {}

    std::uint32_t operator()(Color c) {
        c &= 0xFFFFFF;
        switch (bitCount_) {
            case 16:
                return Encode16(c);
            case 24:
                return c;
            case 32:
                return ToPixel32(c);
            default:
                if (!matched_ || c != lastColor_) {
                    lastColor_ = c;
                    lastIndex_ = static_cast<std::uint32_t>(NearestPaletteIndex(palette_, c));
                    matched_ = true;
                }
                return lastIndex_;
        }
    }

  private:
    int bitCount_;
    std::span<const Color> palette_;
    bool matched_ = false;
    Color lastColor_ = 0;
    std::uint32_t lastIndex_ = 0;
};

inline Color Decode(std::uint32_t raw, int bitCount, std::span<const Color> palette) {
    switch (bitCount) {
        case 16:
            return Decode16(raw);
        case 24:
            return raw & 0xFFFFFF;
        case 32:
            return ColorOfPixel32(raw);
        default:
            return palette[raw];
    }
}

// The bits of a raw value that an exclusive-or with it flips: all of them, but for 32 bits only
// the colour bits, so that every pixel keeps its opaque top byte.
inline std::uint32_t XorBits(std::uint32_t raw, int bitCount) {
    return bitCount == 32 ? raw & kPixel32ColorBits : raw;
}

// The colour a bitmap actually stores when asked to store c.
Color NearestColor(const Bitmap& bitmap, Color c);

}  // namespace pixel_format
