#pragma once

#include <algorithm>
#include <cstdint>

// Pixel coordinates: x to the right, y down, (0, 0) the top-left pixel of a bitmap.
// A rectangle holds the pixels left <= x < right and top <= y < bottom.

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // The same rectangle with left <= right and top <= bottom (swapped corners mean the same box).
    PixelRect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    bool operator==(const PixelRect&) const = default;
};

// Every coordinate and size a drawing operation takes is first clamped to
// [-kMaxCoordinate, kMaxCoordinate] (the 28-bit range of the system drawing layer), so that the
// exact integer geometry of lines, pies and stretches never overflows 64 bits.
constexpr int kMaxCoordinate = 1 << 27;

constexpr std::int64_t ClampCoordinate(std::int64_t v) {
    return std::clamp<std::int64_t>(v, -kMaxCoordinate, kMaxCoordinate);
}
