#pragma once

// What the picture readers' fuzz targets compare pictures by.

#include <cstddef>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/gfx/bitmap.h"

namespace fuzz {

// Two 32-bit bitmaps of one size and the same pixels.
FUZZ_NOT_EXPLORED inline bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != 32 ||
        b.BitCount() != 32)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(a.Width()) * sizeof(Pixel32);
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Row32(y), b.Row32(y), rowBytes) != 0)
            return false;
    }
    return true;
}

}  // namespace fuzz
