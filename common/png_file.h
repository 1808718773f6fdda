#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/picture_text.h"
#include "common/piece_writer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_rect.h"

// PNG files of pictures: 8-bit RGB without alpha, not interlaced, one IDAT stream, through
// libpng. The rows are converted and compressed one at a time as they go out, so a save holds
// the picture, one row and the compressor's window, never the whole file.

// Writes the area of the bitmap (which must lie inside it) as a PNG file into out, every pixel
// exactly the bitmap's colour, with the text (when it has a keyword) in an iTXt chunk. False with
// reason set when the area is empty or outside, or the encoder fails (libpng's message); false with
// reason empty when out could not write.
bool StreamPngFile(const Bitmap& bitmap, const PixelRect& area, PieceWriter& out,
                   std::string& reason, const PictureText& text = {});

// The area (or the whole bitmap) as a PNG file at path, replacing an earlier file whole or not
// at all. A failure (also a null bitmap) shows the warning that names the file and the reason
// (write_file_replacing.h) and leaves an earlier file as it was; false then.
bool SavePngFile(const std::string& path, const Bitmap& bitmap, const PixelRect& area,
                 const PictureText& text = {});
bool SavePngFile(const std::string& path, const Bitmap* bitmap);

// The whole bitmap as the bytes of a PNG file, as StreamPngFile writes it.
bool EncodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& bytes, std::string& reason);

// The most pixels a PNG file of `bytes` bytes may announce. A picture costs 4 bytes a pixel once
// decoded, while deflate packs a picture of one colour into almost nothing (a 44 KB file can
// announce 16384 x 16384 1-bit pixels, 1 GiB decoded): so a picture may have at most
// kPngPixelsPerByte pixels a byte of its file, plus kPngPixelAllowance for any file. A PNG of
// 8-bit colour, as the programs write, compresses to at most 344 pixels a byte, and an
// ordinary picture far less.
inline constexpr std::uint64_t kPngPixelsPerByte = 1024;
inline constexpr std::uint64_t kPngPixelAllowance = std::uint64_t{1} << 24;  // 4096 x 4096
constexpr std::uint64_t PngPixelBound(std::size_t bytes) {
    return kPngPixelsPerByte * bytes + kPngPixelAllowance;
}

// A PNG file held in memory as a new 32-bit bitmap of the picture's own size, every colour as
// the file has it; a picture with transparency is shown over white, as the canvas has no
// alpha. nullptr with reason set for bytes that are no PNG file, a picture larger than
// Bitmap::kMaxPixels or than PngPixelBound of the bytes given, or a file libpng cannot decode.
// Nothing of the picture's size is allocated before those checks.
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* bytes, std::size_t count,
                                  std::string& reason);
