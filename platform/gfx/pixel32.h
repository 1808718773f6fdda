#pragma once

#include <cstdint>

#include "platform/gfx/color.h"

// A pixel of the 32-bit display format: 0xffRRGGBB in a 32-bit word, blue in the low byte and
// the top byte 0xff. The window system shows such rows as they are (QImage::Format_RGB32, the X
// server's 24-bit visual) and a 32-bit BMP row holds the same bytes, so a picture goes to the
// screen, a printer, the clipboard or a file without being converted. Colours as the programs
// define them (red in the low byte) are turned into pixels where they enter the raster layer
// and back where they leave it.
using Pixel32 = std::uint32_t;

// The top byte every 32-bit pixel carries: the window system reads it as opaque.
constexpr Pixel32 kPixel32Opaque = 0xFF000000;
// The colour bits of a pixel: exclusive-or touches only these, so the top byte stays 0xff.
constexpr Pixel32 kPixel32ColorBits = 0x00FFFFFF;

constexpr Pixel32 MakePixel32(int r, int g, int b) {
    return kPixel32Opaque | (static_cast<Pixel32>(r & 0xFF) << 16) |
           (static_cast<Pixel32>(g & 0xFF) << 8) | static_cast<Pixel32>(b & 0xFF);
}
constexpr Pixel32 ToPixel32(Color c) {
    return kPixel32Opaque | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr Color ColorOfPixel32(Pixel32 p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

constexpr Pixel32 kBlackPixel32 = ToPixel32(kBlack);
constexpr Pixel32 kWhitePixel32 = ToPixel32(kWhite);
