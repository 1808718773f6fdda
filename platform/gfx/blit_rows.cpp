#include "platform/gfx/blit_rows.h"

#include <algorithm>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "platform/gfx/int_math.h"

namespace blit_detail {

bool RawCompatible(const Bitmap& a, const Bitmap& b) {
    if (a.BitCount() != b.BitCount())
        return false;
    return a.BitCount() >= 16 || std::equal(a.Palette().begin(), a.Palette().end(),
                                            b.Palette().begin(), b.Palette().end());
}

SourceToDest::SourceToDest(const Bitmap& src, const Bitmap& dst)
    : mode_(Mode::Encode), srcBitCount_(src.BitCount()), encode_(dst) {
    if (RawCompatible(src, dst)) {
        mode_ = Mode::Same;
    } else if (src.BitCount() <= 8) {
        mode_ = Mode::Table;
        const auto palette = src.Palette();
        for (std::size_t i = 0; i < palette.size(); ++i)
            table_[i] = encode_(palette[i]);
    }
}

void ReadRun(const Bitmap& src, int y, int x, int n, std::uint32_t* out) {
    const std::uint8_t* row = src.Scanline(y);
    switch (src.BitCount()) {
        case 32:
            std::copy_n(src.Row32(y) + x, n, out);
            break;
        case 8:
            std::copy_n(row + x, n, out);
            break;
        default:
            for (int i = 0; i < n; ++i)
                out[i] = pixel_format::ReadRaw(row, x + i, src.BitCount());
            break;
    }
}

// The loops below are where the pixels of big figures go. On x86-64 each is compiled for
// AVX-512, for AVX2 and for the baseline, and the program loader picks the widest one the
// processor has; integer operations give the same pixels in every version.
#if defined(__x86_64__) && defined(__GNUC__)
#define KT_WIDE_LOOP __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KT_WIDE_LOOP
#endif

namespace {

// Rows combined forward, each from its first pixel to its last. A source that overlaps the
// destination from the right (a move to the left within one row) stays exact: the compiler
// checks how far apart the runs are before it takes vector steps. Strides are in pixels.
KT_WIDE_LOOP void AndRows(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* src,
                          std::ptrdiff_t srcStride, int w, int h) {
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride)
        for (int i = 0; i < w; ++i)
            dst[i] &= src[i];
}

KT_WIDE_LOOP void OrRows(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* src,
                         std::ptrdiff_t srcStride, int w, int h) {
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride)
        for (int i = 0; i < w; ++i)
            dst[i] |= src[i];
}

KT_WIDE_LOOP void MaskRows(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* picture,
                           const Pixel32* mask, std::ptrdiff_t srcStride, int w, int h) {
    for (int r = 0; r < h; ++r, dst += dstStride, picture += srcStride, mask += srcStride)
        for (int i = 0; i < w; ++i)
            dst[i] = (dst[i] & mask[i]) | picture[i];
}

// The drawn run of each row, every pixel combined; a run is short (a sprite's width), so one
// call does all the rows.
KT_WIDE_LOOP void MaskSpanRows(Pixel32* __restrict dstRow, std::ptrdiff_t dstStride,
                               std::ptrdiff_t dstX, const Pixel32* __restrict picture,
                               const Pixel32* __restrict mask, std::ptrdiff_t srcStride,
                               const MaskedRow* rows, int count, int left, int right) {
    for (int r = 0; r < count; ++r, dstRow += dstStride, picture += srcStride, mask += srcStride) {
        const int first = std::max(rows[r].drawLeft, left);
        const int n = std::min(rows[r].drawRight, right) - first;
        if (n <= 0)
            continue;
        Pixel32* __restrict d = dstRow + (dstX + first);
        const Pixel32* __restrict p = picture + first;
        const Pixel32* __restrict m = mask + first;
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] & m[i]) | p[i];
    }
}

KT_WIDE_LOOP void KeyRows(Pixel32* __restrict dstRow, std::ptrdiff_t dstStride, std::ptrdiff_t dstX,
                          const Pixel32* __restrict keyed, std::ptrdiff_t keyedStride,
                          const MaskedRow* rows, int count, int left, int right) {
    for (int r = 0; r < count; ++r, dstRow += dstStride, keyed += keyedStride) {
        const int first = std::max(rows[r].drawLeft, left);
        const int n = std::min(rows[r].drawRight, right) - first;
        if (n <= 0)
            continue;
        Pixel32* __restrict d = dstRow + (dstX + first);
        const Pixel32* __restrict k = keyed + first;
        int i = 0;
#if defined(__wasm_simd128__)
        // Left scalar by the compiler for WebAssembly: four pixels at a time, the opaque ones
        // chosen by a mask of their top bytes.
        const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(kPixel32Opaque));
        for (; i + 4 <= n; i += 4) {
            const v128_t picture = wasm_v128_load(k + i);
            const v128_t shows = wasm_i32x4_ne(wasm_v128_and(picture, opaque), wasm_i32x4_splat(0));
            wasm_v128_store(d + i, wasm_v128_bitselect(picture, wasm_v128_load(d + i), shows));
        }
#endif
        for (; i < n; ++i)
            d[i] = (k[i] & kPixel32Opaque) != 0 ? k[i] : d[i];
    }
}

// Kept a loop: GCC would otherwise turn the row into a memcpy call again.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
KT_WIDE_LOOP void
CopyRows(Pixel32* __restrict dst, std::ptrdiff_t dstStride, const Pixel32* __restrict src,
         std::ptrdiff_t srcStride, int w, int h) {
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride)
        for (int i = 0; i < w; ++i)
            dst[i] = src[i];
}

}  // namespace

void CopyShortRows32(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* src,
                     std::ptrdiff_t srcStride, int w, int h) {
    CopyRows(dst, dstStride, src, srcStride, w, h);
}

void KeyedSpanRows(Pixel32* dstRow, std::ptrdiff_t dstStride, std::ptrdiff_t dstX,
                   const Pixel32* keyed, std::ptrdiff_t keyedStride, const MaskedRow* rows,
                   int count, int left, int right) {
    KeyRows(dstRow, dstStride, dstX, keyed, keyedStride, rows, count, left, right);
}

void MaskedSpanRows(Pixel32* dstRow, std::ptrdiff_t dstStride, std::ptrdiff_t dstX,
                    const Pixel32* picture, const Pixel32* mask, std::ptrdiff_t srcStride,
                    const MaskedRow* rows, int count, int left, int right) {
    MaskSpanRows(dstRow, dstStride, dstX, picture, mask, srcStride, rows, count, left, right);
}

void MaskedRows32(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* picture,
                  const Pixel32* mask, std::ptrdiff_t srcStride, int w, int h) {
    MaskRows(dst, dstStride, picture, mask, srcStride, w, h);
}

void CombineRows32(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* src,
                   std::ptrdiff_t srcStride, int w, int h, RasterOp op) {
    switch (op) {
        case RasterOp::Copy:
            for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride)
                std::copy_n(src, w, dst);
            break;
        case RasterOp::And:
            AndRows(dst, dstStride, src, srcStride, w, h);
            break;
        case RasterOp::Or:
            OrRows(dst, dstStride, src, srcStride, w, h);
            break;
    }
}

void Combine32(Pixel32* dst, const Pixel32* src, int n, RasterOp op, bool backward) {
    switch (op) {
        case RasterOp::Copy:
            std::copy_n(src, n, dst);  // callers with overlapping runs use memmove instead
            break;
        case RasterOp::And:
            if (backward) {
                for (int i = n - 1; i >= 0; --i)
                    dst[i] &= src[i];
            } else {
                AndRows(dst, 0, src, 0, n, 1);
            }
            break;
        case RasterOp::Or:
            if (backward) {
                for (int i = n - 1; i >= 0; --i)
                    dst[i] |= src[i];
            } else {
                OrRows(dst, 0, src, 0, n, 1);
            }
            break;
    }
}

namespace {

KT_WIDE_LOOP void FillLoop(Pixel32* dst, int n, Pixel32 value) {
    for (int i = 0; i < n; ++i)
        dst[i] = value;
}

// No early exit inside a row, so that the compare vectorises; a row is short enough to finish.
KT_WIDE_LOOP bool RowsEqual(const Pixel32* rows, std::ptrdiff_t stride, int w, int h,
                            Pixel32 value) {
    for (int r = 0; r < h; ++r, rows += stride) {
        Pixel32 differs = 0;
        for (int i = 0; i < w; ++i)
            differs |= rows[i] ^ value;
        if (differs != 0)
            return false;
    }
    return true;
}

KT_WIDE_LOOP void SelectRows(Pixel32* __restrict dst, std::ptrdiff_t dstStride,
                             const std::uint8_t* __restrict src, std::ptrdiff_t srcStride, int w,
                             int h, Pixel32 zero, Pixel32 other) {
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride) {
        int i = 0;
#if defined(__wasm_simd128__)
        // The compiler leaves this widening select scalar for WebAssembly, where it then costs
        // more than the rest of a clock's tick: 16 values at a time, each widened to a mask.
        const v128_t zeros = wasm_i32x4_splat(static_cast<std::int32_t>(zero));
        const v128_t others = wasm_i32x4_splat(static_cast<std::int32_t>(other));
        for (; i + 16 <= w; i += 16) {
            const v128_t set = wasm_i8x16_ne(wasm_v128_load(src + i), wasm_i8x16_splat(0));
            const v128_t low = wasm_i16x8_extend_low_i8x16(set);
            const v128_t high = wasm_i16x8_extend_high_i8x16(set);
            Pixel32* d = dst + i;
            wasm_v128_store(d,
                            wasm_v128_bitselect(others, zeros, wasm_i32x4_extend_low_i16x8(low)));
            wasm_v128_store(d + 4,
                            wasm_v128_bitselect(others, zeros, wasm_i32x4_extend_high_i16x8(low)));
            wasm_v128_store(d + 8,
                            wasm_v128_bitselect(others, zeros, wasm_i32x4_extend_low_i16x8(high)));
            wasm_v128_store(d + 12,
                            wasm_v128_bitselect(others, zeros, wasm_i32x4_extend_high_i16x8(high)));
        }
#endif
        for (; i < w; ++i)
            dst[i] = src[i] != 0 ? other : zero;
    }
}

}  // namespace

namespace {

// Every destination pixel is written (with itself where the source is 0), so the loop is one
// select a pixel with no branch.
KT_WIDE_LOOP void OverlayRows(Pixel32* __restrict dst, std::ptrdiff_t dstStride,
                              const std::uint8_t* __restrict src, std::ptrdiff_t srcStride, int w,
                              int h, Pixel32 other) {
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride) {
        for (int i = 0; i < w; ++i)
            dst[i] = src[i] != 0 ? other : dst[i];
    }
}

}  // namespace

void OverlayRows8To32(Pixel32* dst, std::ptrdiff_t dstStride, const std::uint8_t* src,
                      std::ptrdiff_t srcStride, int w, int h, Pixel32 other) {
    OverlayRows(dst, dstStride, src, srcStride, w, h, other);
}

void SelectRows8To32(Pixel32* dst, std::ptrdiff_t dstStride, const std::uint8_t* src,
                     std::ptrdiff_t srcStride, int w, int h, Pixel32 zero, Pixel32 other) {
    SelectRows(dst, dstStride, src, srcStride, w, h, zero, other);
}

bool AllRows32Equal(const Pixel32* rows, std::ptrdiff_t stride, int w, int h, Pixel32 value) {
    return RowsEqual(rows, stride, w, h, value);
}

void Fill32(Pixel32* dst, int n, Pixel32 value) {
#if defined(__x86_64__) && defined(__GNUC__)
    // Long runs (a canvas cleared to opaque black) take the processor's string store, as memset
    // does for a byte: it writes whole cache lines without reading them first, which a vector
    // loop cannot.
    constexpr int kStringStoreRun = 4096;
    if (n >= kStringStoreRun) {
        auto count = static_cast<std::size_t>(n);
        asm volatile("rep stosl" : "+D"(dst), "+c"(count) : "a"(value) : "memory");
        return;
    }
#endif
    FillLoop(dst, n, value);
}

void FillBlock32(Bitmap& dst, int x, int y, int w, int h, Pixel32 value) {
    if (x == 0 && y == 0 && w == dst.Width() && h == dst.Height()) {
        dst.FillAll(value);
        return;
    }
    const std::ptrdiff_t stride = dst.Stride() / 4;
    Pixel32* row = dst.Row32(y) + x;
    for (int r = 0; r < h; ++r, row += stride)
        Fill32(row, w, value);
}

KT_WIDE_LOOP void Xor32(Pixel32* dst, int n, Pixel32 value) {
    for (int i = 0; i < n; ++i)
        dst[i] ^= value;
}

void CombineRun(Bitmap& dst, int y, int x, const std::uint32_t* values, int n, RasterOp op) {
    if (dst.BitCount() == 32) {
        Combine32(dst.Row32(y) + x, values, n, op, false);
        return;
    }
    std::uint8_t* row = dst.Scanline(y);
    const int bitCount = dst.BitCount();
    for (int i = 0; i < n; ++i) {
        std::uint32_t v = values[i];
        if (op != RasterOp::Copy) {
            const std::uint32_t old = pixel_format::ReadRaw(row, x + i, bitCount);
            v = op == RasterOp::And ? (old & v) : (old | v);
        }
        pixel_format::WriteRaw(row, x + i, bitCount, v);
    }
}

void NearestRange(std::int64_t srcSize, std::int64_t dstSize, std::int64_t srcFirst,
                  std::int64_t srcLast, std::int64_t& first, std::int64_t& last) {
    // floor((2i + 1) s / 2d) >= a  <=>  i >= ceil((2da - s) / 2s), and
    // floor((2i + 1) s / 2d) <= b  <=>  i <= ceil((2d(b + 1) - s) / 2s) - 1.
    first = CeilDiv(2 * dstSize * srcFirst - srcSize, 2 * srcSize);
    last = CeilDiv(2 * dstSize * (srcLast + 1) - srcSize, 2 * srcSize) - 1;
}

}  // namespace blit_detail
