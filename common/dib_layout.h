#pragma once

#include <cstdint>
#include <optional>
#include <span>

// What a packed DIB's header says about its picture, checked against the block that holds it.
//
// ReadDibLayout gives a layout only when every count and size the header states is one this
// program decodes and fits in the block, all computed without overflow:
//   - the header lies inside the block: 12 bytes (core), or 40 bytes and more;
//   - width >= 1, height != 0, width x |height| <= Bitmap::kMaxPixels, planes == 1;
//   - bit count and compression: 1, 4, 8, 16, 24, 32 uncompressed; 8 with RLE8; 4 with RLE4;
//     16 and 32 with bit fields; compressed rows are bottom-up only;
//   - the colour table (and the masks after a 40-byte header) lies inside the block;
//   - bit-field masks are non-zero, contiguous, do not overlap and fit the pixel;
//   - uncompressed: every row, padding included, lies inside the block;
//     compressed: at least one byte of stream follows the table, and the picture has at most
//     kRlePixelsPerStreamByte pixels per byte of stream plus kRlePixelAllowance.
//
// The bound on compressed pictures keeps what a file costs in proportion to what it holds: the
// densest stream an encoder writes is runs of 255 pixels in 2 bytes each (127.5 pixels a byte),
// while a stream of a few bytes could otherwise announce a picture of Bitmap::kMaxPixels (1 GiB
// of display pixels) that it leaves black. The allowance lets small pictures use moves and early
// ends freely.
inline constexpr std::int64_t kRlePixelsPerStreamByte = 128;
inline constexpr std::int64_t kRlePixelAllowance = std::int64_t{1} << 20;

struct DibLayout {
    int width = 0;
    int height = 0;        // number of rows, always positive
    bool topDown = false;  // rows stored top row first (negative height in the header)
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::int64_t colorCount = 0;         // entries in the table, as announced
    int colorEntrySize = 4;              // 3 after a core header
    std::int64_t colorTableAt = 0;       // offset of the table in the block
    std::int64_t bitsAt = 0;             // offset of the first row or of the compressed stream
    std::int64_t bitsSize = 0;           // bytes of rows or stream inside the block
    std::int64_t stride = 0;             // bytes per uncompressed row, padded to 4
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue, for bit fields
};

std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> dib);
