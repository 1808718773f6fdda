#include "platform/gfx/stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/gfx/blit.h"
#include "platform/gfx/blit_rows.h"
#include "platform/gfx/pixel_rect.h"

namespace {

using blit_detail::kChunk;
using blit_detail::NearestRange;
using blit_detail::NearestStepper;

// One axis of a scaled copy after clipping: destination indices first..last (relative to the
// destination block) are drawn; each maps into the source block of srcSize pixels.
struct Axis {
    std::int64_t dst;      // destination block origin
    std::int64_t src;      // source block origin
    std::int64_t dstSize;  // destination block size
    std::int64_t srcSize;  // source block size
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// Keeps the destination indices that land inside [clipFirst, clipLimit), a range within the
// destination bitmap, and sample a source pixel inside the source bitmap; false when none do.
bool ClipAxis(Axis& a, std::int64_t clipFirst, std::int64_t clipLimit, int srcLimit) {
    const std::int64_t srcFirst = std::max<std::int64_t>(0, -a.src);
    const std::int64_t srcLast = std::min<std::int64_t>(a.srcSize - 1, srcLimit - 1 - a.src);
    if (srcFirst > srcLast)
        return false;
    NearestRange(a.srcSize, a.dstSize, srcFirst, srcLast, a.first, a.last);
    a.first = std::max({a.first, std::int64_t{0}, clipFirst - a.dst});
    a.last = std::min({a.last, a.dstSize - 1, clipLimit - 1 - a.dst});
    return a.first <= a.last;
}

// Destination columns per strip of a 32-bit scaled copy. The source column of each is looked
// up once per strip, into a table on the stack; every row of the strip then gathers through it.
constexpr int kStripColumns = 2048;

#if defined(__x86_64__) && defined(__GNUC__)
#define KT_HAVE_AVX2_GATHER 1

// Eight destination pixels whose source columns lie within eight consecutive source pixels
// come from one load of those eight and one permutation of the lanes. That is every group when
// the copy enlarges (neighbouring destination columns then sample the same or the next source
// column); other groups, and groups whose load would reach past the end of the source row
// (rowWidth pixels), are copied one by one.
__attribute__((target("avx2"))) void GatherCopyAvx2(Color* d, const Color* s,
                                                    const std::int32_t* columns, int n,
                                                    std::int32_t rowWidth) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::int32_t base = columns[i];
        if (columns[i + 7] - base > 7 || base + 8 > rowWidth) {
            for (int k = i; k < i + 8; ++k)
                d[k] = s[columns[k]];
            continue;
        }
        const __m256i lanes =
            _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)),
                             _mm256_set1_epi32(base));
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + base));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_permutevar8x32_epi32(pixels, lanes));
    }
    for (; i < n; ++i)
        d[i] = s[columns[i]];
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// d[i] (combined by op with) s[columns[i]] for the n pixels of one row of a strip; s is the
// whole source row, rowWidth pixels.
void GatherRow(Color* d, const Color* s, const std::int32_t* columns, int n,
               [[maybe_unused]] std::int32_t rowWidth, RasterOp op) {
    switch (op) {
        case RasterOp::Copy:
#ifdef KT_HAVE_AVX2_GATHER
            if (HasAvx2()) {
                GatherCopyAvx2(d, s, columns, n, rowWidth);
                break;
            }
#endif
            for (int i = 0; i < n; ++i)
                d[i] = s[columns[i]];
            break;
        case RasterOp::And:
            for (int i = 0; i < n; ++i)
                d[i] &= s[columns[i]];
            break;
        case RasterOp::Or:
            for (int i = 0; i < n; ++i)
                d[i] |= s[columns[i]];
            break;
    }
}

void Stretch32(Bitmap& dst, const Bitmap& src, const Axis& ax, const Axis& ay, RasterOp op) {
    // Every destination pixel of a copy out of a bitmap never written takes its one value.
    Pixel32 pending = 0;
    if (op == RasterOp::Copy && &dst != &src && src.PendingPixel32(pending)) {
        blit_detail::FillBlock32(dst, static_cast<int>(ax.dst + ax.first),
                                 static_cast<int>(ay.dst + ay.first),
                                 static_cast<int>(ax.last - ax.first + 1),
                                 static_cast<int>(ay.last - ay.first + 1), pending);
        return;
    }
    // Consecutive destination rows that sample the same source row are copies of each other.
    const bool reuseRows = op == RasterOp::Copy && &dst != &src;
    std::int32_t columns[kStripColumns];
    for (std::int64_t first = ax.first; first <= ax.last; first += kStripColumns) {
        const int count =
            static_cast<int>(std::min<std::int64_t>(kStripColumns, ax.last - first + 1));
        const int dstX = static_cast<int>(ax.dst + first);
        NearestStepper cols(ax.srcSize, ax.dstSize, first);
        for (int i = 0; i < count; ++i, cols.Next())
            columns[i] = static_cast<std::int32_t>(ax.src + cols.Index());

        std::int64_t previousSrcRow = -1;
        const Color* previousRow = nullptr;
        NearestStepper rows(ay.srcSize, ay.dstSize, ay.first);
        for (std::int64_t k = ay.first; k <= ay.last; ++k, rows.Next()) {
            const std::int64_t srcRow = ay.src + rows.Index();
            Color* d = dst.Row32(static_cast<int>(ay.dst + k)) + dstX;
            if (reuseRows && srcRow == previousSrcRow) {
                std::memcpy(d, previousRow, static_cast<std::size_t>(count) * sizeof(Color));
                continue;
            }
            GatherRow(d, src.Row32(static_cast<int>(srcRow)), columns, count, src.Width(), op);
            previousSrcRow = srcRow;
            previousRow = d;
        }
    }
}

void StretchGeneric(Bitmap& dst, const Bitmap& src, const Axis& ax, const Axis& ay, RasterOp op) {
    blit_detail::SourceToDest convert(src, dst);
    const int bitCount = src.BitCount();
    std::uint32_t buffer[kChunk];
    NearestStepper rows(ay.srcSize, ay.dstSize, ay.first);
    for (std::int64_t k = ay.first; k <= ay.last; ++k, rows.Next()) {
        const int dstRow = static_cast<int>(ay.dst + k);
        const std::uint8_t* s = src.Scanline(static_cast<int>(ay.src + rows.Index()));
        NearestStepper cols(ax.srcSize, ax.dstSize, ax.first);
        for (std::int64_t i = ax.first; i <= ax.last; i += kChunk) {
            const int n = static_cast<int>(std::min<std::int64_t>(kChunk, ax.last - i + 1));
            for (int c = 0; c < n; ++c, cols.Next()) {
                const int x = static_cast<int>(ax.src + cols.Index());
                buffer[c] = convert(pixel_format::ReadRaw(s, x, bitCount));
            }
            blit_detail::CombineRun(dst, dstRow, static_cast<int>(ax.dst + i), buffer, n, op);
        }
    }
}

// Both axes of a transfer, every coordinate clamped; false when a size is not positive.
bool TransferAxes(int dstX, int dstY, int dstW, int dstH, int srcX, int srcY, int srcW, int srcH,
                  Axis& ax, Axis& ay) {
    ax = {ClampCoordinate(dstX), ClampCoordinate(srcX), ClampCoordinate(dstW),
          ClampCoordinate(srcW)};
    ay = {ClampCoordinate(dstY), ClampCoordinate(srcY), ClampCoordinate(dstH),
          ClampCoordinate(srcH)};
    return ax.dstSize > 0 && ay.dstSize > 0 && ax.srcSize > 0 && ay.srcSize > 0;
}

}  // namespace

void StretchBlt(Bitmap& dst, int dstX, int dstY, int dstW, int dstH, const Bitmap& src, int srcX,
                int srcY, int srcW, int srcH, RasterOp op) {
    Axis ax, ay;
    if (!TransferAxes(dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, ax, ay))
        return;
    if (ax.dstSize == ax.srcSize && ay.dstSize == ay.srcSize) {
        BitBlt(dst, dstX, dstY, dstW, dstH, src, srcX, srcY, op);
        return;
    }
    if (!ClipAxis(ax, 0, dst.Width(), src.Width()) || !ClipAxis(ay, 0, dst.Height(), src.Height()))
        return;
    if (dst.BitCount() == 32 && src.BitCount() == 32)
        Stretch32(dst, src, ax, ay, op);
    else
        StretchGeneric(dst, src, ax, ay, op);
}

void StretchBltClipped(Bitmap& dst, int dstX, int dstY, int dstW, int dstH, const Bitmap& src,
                       int srcX, int srcY, int srcW, int srcH, const PixelRect& clip, RasterOp op) {
    Axis ax, ay;
    if (!TransferAxes(dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, ax, ay))
        return;
    const std::int64_t clipLeft = std::max(clip.left, 0);
    const std::int64_t clipTop = std::max(clip.top, 0);
    const std::int64_t clipRight = std::min(clip.right, dst.Width());
    const std::int64_t clipBottom = std::min(clip.bottom, dst.Height());
    if (ax.dstSize == ax.srcSize && ay.dstSize == ay.srcSize) {
        // The block copy of the same clamped rectangle, cut to the clip.
        const std::int64_t left = std::max(ax.dst, clipLeft);
        const std::int64_t top = std::max(ay.dst, clipTop);
        const std::int64_t right = std::min(ax.dst + ax.dstSize, clipRight);
        const std::int64_t bottom = std::min(ay.dst + ay.dstSize, clipBottom);
        if (left < right && top < bottom)
            BitBlt(dst, static_cast<int>(left), static_cast<int>(top),
                   static_cast<int>(right - left), static_cast<int>(bottom - top), src,
                   static_cast<int>(ax.src + (left - ax.dst)),
                   static_cast<int>(ay.src + (top - ay.dst)), op);
        return;
    }
    if (clipLeft >= clipRight || clipTop >= clipBottom ||
        !ClipAxis(ax, clipLeft, clipRight, src.Width()) ||
        !ClipAxis(ay, clipTop, clipBottom, src.Height()))
        return;
    if (dst.BitCount() == 32 && src.BitCount() == 32)
        Stretch32(dst, src, ax, ay, op);
    else
        StretchGeneric(dst, src, ax, ay, op);
}
