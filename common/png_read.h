#pragma once

#include <memory>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/sys/file.h"

// The PNG row's reader of the picture table: the file from its position to its end, decoded
// (DecodePng) into a 32-bit bitmap of the picture's own size. A file that cannot be read whole
// or decoded gets a warning in plain words with the reason (kPngReadCaption); nullptr then.
std::unique_ptr<Bitmap> ReadPngFile(File& file);

inline constexpr std::string_view kPngReadCaption = "PNG Picture";

// A PNG file larger than this is refused before it is read: no picture the programs can hold
// (Bitmap::kMaxPixels) needs a file of this size.
inline constexpr std::int64_t kMaxPngFileBytes = std::int64_t{1} << 30;
