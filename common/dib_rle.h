#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel32.h"

// The BMP run-length encodings of 8-bit (RLE8) and 4-bit (RLE4) pixel rows.
//
// A stream is a sequence of byte pairs, rows from the bottom of the picture up:
//   n, v      n >= 1: n pixels; RLE8: all v; RLE4: the nibbles of v in turn, high first
//   0, 0      end of line: next row, first column
//   0, 1      end of bitmap
//   0, 2, dx, dy   move right dx columns and up dy rows
//   0, n      n >= 3: n pixels follow as themselves (RLE8 bytes, RLE4 nibbles high first),
//             padded with zero to an even number of bytes

// Decodes an RLE8 (bitCount 8) or RLE4 (bitCount 4) stream into a 32-bit bitmap, whose rows
// are the picture's rows top row first, mapping pixel values through `colors` (display pixels).
// Runs and moves that go past the picture are cut at its edge; the stream ends at end-of-bitmap, at
// its last whole pair, or at an absolute run that it does not hold in full. Pixels the stream does
// not reach keep their value.
void DecodeRle(std::span<const std::uint8_t> stream, int bitCount,
               std::span<const Pixel32, 256> colors, Bitmap& target);

// The rows of a 4- or 8-bit bitmap encoded in RLE4 or RLE8, bottom row first. Every row but the
// last ends with end-of-line, the last with end-of-bitmap. Runs of three or more equal pixels
// are encoded as runs; the stretches between them as absolute runs when they hold three or
// more pixels, else as short runs. Throws std::bad_alloc when memory cannot be had.
std::vector<std::uint8_t> EncodeRle(const Bitmap& bitmap);

// One row of EncodeRle, appended to out: row counts from the bottom of the picture (0 is the
// bottom row), and the row ends with end-of-line, or end-of-bitmap when it is the top row.
// pixels is scratch space, resized to the width. Throws std::bad_alloc as EncodeRle does.
void EncodeRleRow(const Bitmap& bitmap, int row, std::vector<std::uint8_t>& pixels,
                  std::vector<std::uint8_t>& out);
