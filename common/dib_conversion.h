#pragma once

#include <memory>

#include "common/packed_dib.h"
#include "common/piece_writer.h"
#include "platform/gfx/bitmap.h"

// Conversions between packed DIBs and bitmaps. Neither shows a message; a null result is the
// only sign of failure, and the callers report it.

// The picture of a packed DIB as a bitmap in the display format (32 bits a pixel), whatever the
// DIB's own format: core or info headers, 1 to 32 bits, uncompressed, RLE8, RLE4 or bit fields,
// rows bottom-up or top-down. Pixel values beyond the colour table are black, and so are the
// pixels a compressed stream does not reach. nullptr for a null DIB, for one that does not hold
// its picture (see ReadDibLayout), or when the memory cannot be had.
std::unique_ptr<Bitmap> DIBToBitmap(const PackedDib& dib);
std::unique_ptr<Bitmap> DIBToBitmap(const PackedDib* dib);

// The bitmap as a packed DIB: a 40-byte info header with the bitmap's size and bit count, a
// colour table of 2, 16 or 256 entries from its palette for 1, 4 and 8 bits (none otherwise),
// and the rows bottom-up. With `compress`, 8-bit pictures are stored in RLE8 and 4-bit ones in
// RLE4; every other depth, and every depth without `compress`, uncompressed. 32-bit pixels are
// stored as blue, green, red, 0 bytes; 16-bit ones as their 5-5-5 words. The header's image
// size holds the bytes of the rows or stream, and the block is exactly header, table and those
// bytes. nullptr for a bitmap with no pixels or when the memory cannot be had.
std::unique_ptr<PackedDib> BitmapToDIB(const Bitmap& bitmap, bool compress);

// The BMP file of a bitmap as the program saves it: the bytes that WriteBitmapFile writes of
// BitmapToDIB(bitmap, true), file header included, made one row at a time into out, so that no
// copy of the picture is built (RLE streams are encoded twice, once to count their length for
// the header). kNoPicture, before anything is written, for a bitmap with no pixels; kNoPicture
// also when memory for a row cannot be had, with part of the file perhaps written.
// kWriteFailed when out could not write.
enum class StreamResult { kWritten, kNoPicture, kWriteFailed };
StreamResult StreamBitmapFile(const Bitmap& bitmap, PieceWriter& out);
