#include "platform/gfx/blit.h"

#include <algorithm>
#include <cstring>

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

// Keeps the destination indices that land inside the destination bitmap and sample a source
// pixel inside the source bitmap; false when none do.
bool ClipAxis(Axis& a, int dstLimit, int srcLimit) {
    const std::int64_t srcFirst = std::max<std::int64_t>(0, -a.src);
    const std::int64_t srcLast = std::min<std::int64_t>(a.srcSize - 1, srcLimit - 1 - a.src);
    if (srcFirst > srcLast)
        return false;
    NearestRange(a.srcSize, a.dstSize, srcFirst, srcLast, a.first, a.last);
    a.first = std::max({a.first, std::int64_t{0}, -a.dst});
    a.last = std::min({a.last, a.dstSize - 1, dstLimit - 1 - a.dst});
    return a.first <= a.last;
}

void Stretch32(Bitmap& dst, const Bitmap& src, const Axis& ax, const Axis& ay, RasterOp op) {
    const int count = static_cast<int>(ax.last - ax.first + 1);
    const int dstX = static_cast<int>(ax.dst + ax.first);
    // Consecutive destination rows that sample the same source row are copies of each other.
    const bool reuseRows = op == RasterOp::Copy && &dst != &src;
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
        const Color* s = src.Row32(static_cast<int>(srcRow)) + ax.src;
        NearestStepper cols(ax.srcSize, ax.dstSize, ax.first);
        switch (op) {
            case RasterOp::Copy:
                for (int i = 0; i < count; ++i, cols.Next())
                    d[i] = s[cols.Index()];
                break;
            case RasterOp::And:
                for (int i = 0; i < count; ++i, cols.Next())
                    d[i] &= s[cols.Index()];
                break;
            case RasterOp::Or:
                for (int i = 0; i < count; ++i, cols.Next())
                    d[i] |= s[cols.Index()];
                break;
        }
        previousSrcRow = srcRow;
        previousRow = d;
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

}  // namespace

void StretchBlt(Bitmap& dst, int dstX, int dstY, int dstW, int dstH, const Bitmap& src, int srcX,
                int srcY, int srcW, int srcH, RasterOp op) {
    Axis ax{ClampCoordinate(dstX), ClampCoordinate(srcX), ClampCoordinate(dstW),
            ClampCoordinate(srcW)};
    Axis ay{ClampCoordinate(dstY), ClampCoordinate(srcY), ClampCoordinate(dstH),
            ClampCoordinate(srcH)};
    if (ax.dstSize <= 0 || ay.dstSize <= 0 || ax.srcSize <= 0 || ay.srcSize <= 0)
        return;
    if (ax.dstSize == ax.srcSize && ay.dstSize == ay.srcSize) {
        BitBlt(dst, dstX, dstY, dstW, dstH, src, srcX, srcY, op);
        return;
    }
    if (!ClipAxis(ax, dst.Width(), src.Width()) || !ClipAxis(ay, dst.Height(), src.Height()))
        return;
    if (dst.BitCount() == 32 && src.BitCount() == 32)
        Stretch32(dst, src, ax, ay, op);
    else
        StretchGeneric(dst, src, ax, ay, op);
}
