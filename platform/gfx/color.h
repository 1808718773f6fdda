#pragma once

#include <cstdint>

// A colour as the programs define it: red in bits 0-7, green in 8-15, blue in 16-23,
// bits 24-31 zero. The 32-bit display format holds it in another layout (see pixel32.h).
using Color = std::uint32_t;

constexpr Color MakeColor(int r, int g, int b) {
    return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
           (static_cast<Color>(b & 0xFF) << 16);
}
constexpr int ColorRed(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int ColorGreen(Color c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int ColorBlue(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
