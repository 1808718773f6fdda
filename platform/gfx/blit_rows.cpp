#include "platform/gfx/blit_rows.h"

#include <algorithm>

#include "platform/gfx/int_math.h"

namespace blit_detail {

bool RawCompatible(const Bitmap& a, const Bitmap& b) {
    if (a.BitCount() != b.BitCount())
        return false;
    return a.BitCount() >= 16 || std::ranges::equal(a.Palette(), b.Palette());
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

void Combine32(Color* dst, const Color* src, int n, RasterOp op, bool backward) {
    switch (op) {
        case RasterOp::Copy:
            std::copy_n(src, n, dst);  // callers with overlapping runs use memmove instead
            break;
        case RasterOp::And:
            if (backward) {
                for (int i = n - 1; i >= 0; --i)
                    dst[i] &= src[i];
            } else {
                for (int i = 0; i < n; ++i)
                    dst[i] &= src[i];
            }
            break;
        case RasterOp::Or:
            if (backward) {
                for (int i = n - 1; i >= 0; --i)
                    dst[i] |= src[i];
            } else {
                for (int i = 0; i < n; ++i)
                    dst[i] |= src[i];
            }
            break;
    }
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
