#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/memory_bitmap.h"
#include "platform/gfx/bitmap.h"

// A document's background as the user chose it: the bitmap every step draws from (the picture
// stretched over the background's fixed size), the file it came from, and the picture as it
// was given, kept so that a world file embeds it at its own size: the PNG bytes it came
// embedded as (written back unchanged), or the picture at its own size for one loaded from a
// file. Undo keeps a replaced background as one of these.
struct BackgroundPicture {
    std::unique_ptr<MemoryBitmap> stretched;
    std::string path;                  // absolute; empty for the white one and unnamed ones
    bool loaded = false;               // false: the plain white background a document starts with
    std::unique_ptr<Bitmap> original;  // at its own size; null for the white one
    std::vector<std::uint8_t> png;     // the embedded PNG file it came as; empty otherwise

    // The memory it holds, for undo's bound.
    std::size_t Bytes() const;
};

inline constexpr std::string_view kBackgroundCaption = "Background";

// Whether the file starts as a picture the programs read (BMP, PNG), or cannot be opened at all
// (whose reading then says so); otherwise false after a warning that names the file and says
// it is none of them.
bool IsReadablePicture(const std::string& path);

// The background a picture file gives (BMP or PNG), stretched over a bitmap of the size and
// colour of `like` and kept at its own size, with the file's absolute path. False when the file
// is no picture (IsReadablePicture) or cannot be read (after the picture reader's warnings) or
// the bitmap cannot be had (after the allocation box); picture is then as it was.
bool StretchedBackground(const std::string& path, const MemoryBitmap& like,
                         BackgroundPicture& picture);
// The same for a picture already read (null: false); the path is left alone.
bool StretchedBackground(std::unique_ptr<Bitmap> original, const MemoryBitmap& like,
                         BackgroundPicture& picture);

// The path made absolute against the working folder and without "." and ".." parts.
std::string AbsolutePath(const std::string& path);
