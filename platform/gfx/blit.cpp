#include "platform/gfx/blit.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/blit_rows.h"
#include "platform/gfx/pixel_rect.h"

namespace {

using blit_detail::kChunk;

// A block transfer after clipping: every pixel of the w x h block lies inside both bitmaps.
struct Block {
    int dstX, dstY, srcX, srcY, w, h;
};

// Cuts the block down to the pixels inside both bitmaps; false when nothing is left.
bool ClipBlock(const Bitmap& dst, const Bitmap& src, std::int64_t dstX, std::int64_t dstY,
               std::int64_t w, std::int64_t h, std::int64_t srcX, std::int64_t srcY, Block& out) {
    auto clipAxis = [](std::int64_t& d, std::int64_t& s, std::int64_t& size, int dstSize,
                       int srcSize) {
        const std::int64_t skip = std::max({std::int64_t{0}, -d, -s});
        d += skip;
        s += skip;
        size -= skip;
        size = std::min({size, dstSize - d, srcSize - s});
        return size > 0;
    };
    if (!clipAxis(dstX, srcX, w, dst.Width(), src.Width()) ||
        !clipAxis(dstY, srcY, h, dst.Height(), src.Height()))
        return false;
    out = {static_cast<int>(dstX), static_cast<int>(dstY), static_cast<int>(srcX),
           static_cast<int>(srcY), static_cast<int>(w),    static_cast<int>(h)};
    return true;
}

void CopyRows32(Bitmap& dst, const Bitmap& src, const Block& b, RasterOp op, bool bottomUp,
                bool backward) {
    // Short rows (a sprite's box mended from the background) cost a library call each more
    // than their pixels; one loop over the block does without.
    constexpr int kShortRow = 512;
    // A copy out of a bitmap never written is a fill with the one value it holds.
    Pixel32 pending = 0;
    if (op == RasterOp::Copy && &dst != &src && src.PendingPixel32(pending)) {
        blit_detail::FillBlock32(dst, b.dstX, b.dstY, b.w, b.h, pending);
        return;
    }
    if (op == RasterOp::Copy && &dst != &src && b.w <= kShortRow) {
        blit_detail::CopyShortRows32(dst.Row32(b.dstY) + b.dstX, dst.Stride() / 4,
                                     src.Row32(b.srcY) + b.srcX, src.Stride() / 4, b.w, b.h);
        return;
    }
    if (op != RasterOp::Copy && !bottomUp && !backward) {
        // The sprites' passes: the whole block in one call, rows in order.
        blit_detail::CombineRows32(dst.Row32(b.dstY) + b.dstX, dst.Stride() / 4,
                                   src.Row32(b.srcY) + b.srcX, src.Stride() / 4, b.w, b.h, op);
        return;
    }
    for (int r = 0; r < b.h; ++r) {
        const int row = bottomUp ? b.h - 1 - r : r;
        Pixel32* d = dst.Row32(b.dstY + row) + b.dstX;
        const Pixel32* s = src.Row32(b.srcY + row) + b.srcX;
        if (op == RasterOp::Copy)
            std::memmove(d, s, static_cast<std::size_t>(b.w) * sizeof(Pixel32));
        else
            blit_detail::Combine32(d, s, b.w, op, backward);
    }
}

// Same format, whole bytes a pixel, source copy: rows move as bytes.
void CopyRowBytes(Bitmap& dst, const Bitmap& src, const Block& b, bool bottomUp) {
    const std::size_t bytesPerPixel = static_cast<std::size_t>(dst.BitCount() / 8);
    for (int r = 0; r < b.h; ++r) {
        const int row = bottomUp ? b.h - 1 - r : r;
        std::memmove(dst.Scanline(b.dstY + row) + b.dstX * bytesPerPixel,
                     src.Scanline(b.srcY + row) + b.srcX * bytesPerPixel, b.w * bytesPerPixel);
    }
}

// Any depths: each run of up to kChunk pixels is read whole, converted, then combined, so an
// overlapping run is safe when the runs of a row are visited in the right direction.
void CopyRowsGeneric(Bitmap& dst, const Bitmap& src, const Block& b, RasterOp op, bool bottomUp,
                     bool backward) {
    blit_detail::SourceToDest convert(src, dst);
    std::uint32_t buffer[kChunk];
    const int chunks = (b.w + kChunk - 1) / kChunk;
    for (int r = 0; r < b.h; ++r) {
        const int row = bottomUp ? b.h - 1 - r : r;
        for (int c = 0; c < chunks; ++c) {
            const int chunk = backward ? chunks - 1 - c : c;
            const int offset = chunk * kChunk;
            const int n = std::min(kChunk, b.w - offset);
            blit_detail::ReadRun(src, b.srcY + row, b.srcX + offset, n, buffer);
            for (int i = 0; i < n; ++i)
                buffer[i] = convert(buffer[i]);
            blit_detail::CombineRun(dst, b.dstY + row, b.dstX + offset, buffer, n, op);
        }
    }
}

}  // namespace

void BitBlt(Bitmap& dst, int dstX, int dstY, int w, int h, const Bitmap& src, int srcX, int srcY,
            RasterOp op) {
    Block b;
    if (!ClipBlock(dst, src, ClampCoordinate(dstX), ClampCoordinate(dstY), ClampCoordinate(w),
                   ClampCoordinate(h), ClampCoordinate(srcX), ClampCoordinate(srcY), b))
        return;
    // Within one bitmap, rows are visited away from the direction of the move, and within a row
    // moved to the right the pixels from the right, so nothing is overwritten before it is read.
    const bool same = &dst == &src;
    const bool bottomUp = same && b.dstY > b.srcY;
    const bool backward = same && b.dstY == b.srcY && b.dstX > b.srcX;

    if (dst.BitCount() == 32 && src.BitCount() == 32)
        CopyRows32(dst, src, b, op, bottomUp, backward);
    else if (op == RasterOp::Copy && dst.BitCount() >= 8 && blit_detail::RawCompatible(src, dst))
        CopyRowBytes(dst, src, b, bottomUp);
    else
        CopyRowsGeneric(dst, src, b, op, bottomUp, backward);
}

void TwoColourBlt(Bitmap& dst, const Bitmap& src, const PixelRect& area) {
    if (area.IsEmpty())
        return;
    if (dst.BitCount() != 32 || src.BitCount() != 8) {
        BitBlt(dst, area.left, area.top, area.Width(), area.Height(), src, area.left, area.top,
               RasterOp::Copy);
        return;
    }
    blit_detail::SelectRows8To32(dst.Row32(area.top) + area.left, dst.Stride() / 4,
                                 src.Scanline(area.top) + area.left, src.Stride(), area.Width(),
                                 area.Height(), ToPixel32(src.Palette()[0]),
                                 ToPixel32(src.Palette()[1]));
}

void ForegroundBlt(Bitmap& dst, const Bitmap& src, const PixelRect& area) {
    if (area.IsEmpty() || dst.BitCount() != 32 || src.BitCount() != 8)
        return;
    blit_detail::OverlayRows8To32(dst.Row32(area.top) + area.left, dst.Stride() / 4,
                                  src.Scanline(area.top) + area.left, src.Stride(), area.Width(),
                                  area.Height(), ToPixel32(src.Palette()[1]));
}

void MaskedBlt(Bitmap& dst, int dstX, int dstY, int w, int h, const Bitmap& picture,
               const Bitmap& mask, int srcX, int srcY) {
    const bool fused = dst.BitCount() == 32 && picture.BitCount() == 32 && mask.BitCount() == 32 &&
                       &dst != &picture && &dst != &mask && picture.Width() == mask.Width() &&
                       picture.Height() == mask.Height() && picture.Stride() == mask.Stride();
    if (!fused) {
        BitBlt(dst, dstX, dstY, w, h, mask, srcX, srcY, RasterOp::And);
        BitBlt(dst, dstX, dstY, w, h, picture, srcX, srcY, RasterOp::Or);
        return;
    }
    Block b;
    if (!ClipBlock(dst, picture, ClampCoordinate(dstX), ClampCoordinate(dstY), ClampCoordinate(w),
                   ClampCoordinate(h), ClampCoordinate(srcX), ClampCoordinate(srcY), b))
        return;
    blit_detail::MaskedRows32(dst.Row32(b.dstY) + b.dstX, dst.Stride() / 4,
                              picture.Row32(b.srcY) + b.srcX, mask.Row32(b.srcY) + b.srcX,
                              picture.Stride() / 4, b.w, b.h);
}
