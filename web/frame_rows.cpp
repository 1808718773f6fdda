/*
 * Keeps two buffers in step: the pixel words last seen, for comparison, and their bytes in page
 * order. Update clamps the size to the bitmap, has Resize rebuild both buffers when it changes,
 * then converts differing rows and records their span.
 */
#include "web/frame_rows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/memory_bitmap.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/warning.h"

bool FrameRows::Resize(int width, int height) {
    // Cleared before any return, so a failed resize reports no changed rows.
    top_ = 0;
    count_ = 0;
    if (width == failedWidth_ && height == failedHeight_)
        return false;
    try {
        last_.assign(static_cast<std::size_t>(width) * height, 0);
        rgba_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        // Assigning empty vectors drops the contents of whichever buffer was already obtained.
        last_ = std::vector<std::uint32_t>();
        rgba_ = std::vector<std::uint8_t>();
        width_ = 0;
        height_ = 0;
        failedWidth_ = width;
        failedHeight_ = height;
        ShowWarning(kBitmapAllocCaption, kMemoryProblemsText);
        return false;
    }
    width_ = width;
    height_ = height;
    failedWidth_ = -1;
    failedHeight_ = -1;
    return true;
}

void FrameRows::Update(const Bitmap& bitmap, int width, int height) {
    width = std::clamp(width, 0, bitmap.Width());
    height = std::clamp(height, 0, bitmap.Height());
    const bool resized = width != width_ || height != height_;
    if (resized && !Resize(width, height))
        return;
    int first = height;
    int last = -1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const Pixel32* source = bitmap.Row32(y);
        std::uint32_t* seen = last_.data() + static_cast<std::size_t>(y) * width;
        // After a resize the comparison is skipped, since a row of zero words would match the
        // fresh buffer and keep alpha 0.
        if (!resized && std::memcmp(source, seen, rowBytes) == 0)
            continue;
        std::memcpy(seen, source, rowBytes);
        std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = seen[x];  // 0xffRRGGBB
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = 0xff;
            out += 4;
        }
        first = std::min(first, y);
        last = y;
    }
    // One span covers all changes: rows 3 and 7 give top 3 and count 5, unchanged rows between
    // included.
    top_ = last < 0 ? 0 : first;
    count_ = last < 0 ? 0 : last - first + 1;
}
