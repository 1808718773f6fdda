#include "web/frame_rows.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "common/memory_bitmap.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/warning.h"

namespace {

// A 0xffRRGGBB pixel (bytes B, G, R, A in memory) as the R, G, B, 0xff bytes ImageData wants.
std::uint32_t Rgba(std::uint32_t p) {
    return 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
}

// Brings out's row up to the width pixels of in, in one pass that reads both and writes only
// what differs; whether anything did. Four pixels at a time where the module has 128-bit SIMD,
// the rest one by one, with the same bytes.
bool UpdateRow(const std::uint32_t* in, std::uint8_t* out, int width, bool all) {
    bool changed = all;
    int x = 0;
#ifdef __wasm_simd128__
    const v128_t order = wasm_i8x16_make(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(0xff000000u));
    for (; x + 4 <= width; x += 4) {
        const v128_t rgba = wasm_v128_or(wasm_i8x16_swizzle(wasm_v128_load(in + x), order), opaque);
        if (all || wasm_v128_any_true(wasm_v128_xor(rgba, wasm_v128_load(out + 4 * x)))) {
            wasm_v128_store(out + 4 * x, rgba);
            changed = true;
        }
    }
#endif
    for (; x < width; ++x) {
        const std::uint32_t rgba = Rgba(in[x]);
        std::uint32_t shown = 0;
        std::memcpy(&shown, out + 4 * x, 4);
        if (all || rgba != shown) {
            std::memcpy(out + 4 * x, &rgba, 4);
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void ChangedParts::Add(PixelRect box) {
    box.top = std::max(box.top, 0);
    if (box.IsEmpty())
        return;
    if (left_.size() < static_cast<std::size_t>(box.bottom)) {
        // Grows with the canvas, not with each frame.
        left_.resize(static_cast<std::size_t>(box.bottom), INT_MAX);
        right_.resize(static_cast<std::size_t>(box.bottom), INT_MIN);
    }
    for (int y = box.top; y < box.bottom; ++y) {
        const auto i = static_cast<std::size_t>(y);
        left_[i] = std::min(left_[i], box.left);
        right_[i] = std::max(right_[i], box.right);
    }
    top_ = std::min(top_, box.top);
    bottom_ = std::max(bottom_, box.bottom);
}

void ChangedParts::None() {
    for (int y = top_; y < bottom_; ++y) {
        left_[static_cast<std::size_t>(y)] = INT_MAX;
        right_[static_cast<std::size_t>(y)] = INT_MIN;
    }
    all_ = false;
    top_ = INT_MAX;
    bottom_ = INT_MIN;
}

bool FrameRows::Resize(int width, int height) {
    top_ = 0;
    count_ = 0;
    if (width == failedWidth_ && height == failedHeight_)
        return false;
    try {
        rgba_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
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
    Update(bitmap, width, height, ChangedParts());
}

void FrameRows::UpdateBox(const Bitmap& bitmap, PixelRect box, bool all, int& first, int& last) {
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, width_);
    box.bottom = std::min(box.bottom, height_);
    if (box.IsEmpty())
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(y) * rowBytes;
        if (!UpdateRow(bitmap.Row32(y) + box.left, out + 4 * static_cast<std::size_t>(box.left),
                       box.Width(), all))
            continue;
        first = std::min(first, y);
        last = std::max(last, y);
    }
}

void FrameRows::Update(const Bitmap& bitmap, int width, int height, const ChangedParts& changed) {
    width = std::clamp(width, 0, bitmap.Width());
    height = std::clamp(height, 0, bitmap.Height());
    const bool resized = width != width_ || height != height_;
    if (resized && !Resize(width, height))
        return;
    int first = height;
    int last = -1;
    if (resized || changed.IsAll()) {
        UpdateBox(bitmap, {0, 0, width, height}, resized, first, last);
    } else {
        for (int y = std::max(changed.Top(), 0); y < std::min(changed.Bottom(), height); ++y)
            UpdateBox(bitmap, {changed.Left(y), y, changed.Right(y), y + 1}, false, first, last);
    }
    top_ = last < 0 ? 0 : first;
    count_ = last < 0 ? 0 : last - first + 1;
}
