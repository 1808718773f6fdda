#include "web/frame_rows.h"

#include <algorithm>
#include <cstring>
#include <new>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "common/memory_bitmap.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/warning.h"

namespace {

// 0xffRRGGBB pixels (bytes B, G, R, A in memory) as R, G, B, 0xff bytes: four at a time where
// the module has 128-bit SIMD, the rest one by one, with the same result.
void ConvertRow(const std::uint32_t* in, std::uint8_t* out, int width) {
    int x = 0;
#ifdef __wasm_simd128__
    const v128_t order = wasm_i8x16_make(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(0xff000000u));
    for (; x + 4 <= width; x += 4) {
        const v128_t pixels = wasm_v128_load(in + x);
        wasm_v128_store(out + 4 * x, wasm_v128_or(wasm_i8x16_swizzle(pixels, order), opaque));
    }
#endif
    for (out += 4 * x; x < width; ++x) {
        const std::uint32_t p = in[x];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = 0xff;
        out += 4;
    }
}

}  // namespace

bool FrameRows::Resize(int width, int height) {
    top_ = 0;
    count_ = 0;
    if (width == failedWidth_ && height == failedHeight_)
        return false;
    try {
        last_.assign(static_cast<std::size_t>(width) * height, 0);
        rgba_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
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
        if (!resized && std::memcmp(source, seen, rowBytes) == 0)
            continue;
        std::memcpy(seen, source, rowBytes);
        ConvertRow(seen, rgba_.data() + static_cast<std::size_t>(y) * rowBytes, width);
        first = std::min(first, y);
        last = y;
    }
    top_ = last < 0 ? 0 : first;
    count_ = last < 0 ? 0 : last - first + 1;
}
