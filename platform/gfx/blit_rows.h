#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/masked_spans.h"
#include "platform/gfx/pixel_format.h"
#include "platform/gfx/raster_op.h"

// Row pieces shared by BitBlt, StretchBlt and the span painter. Not part of the drawing
// interface.
namespace blit_detail {

// Pixels handled per step by the generic (any depth) paths, in a buffer on the stack.
constexpr int kChunk = 256;

// Whether raw values of a can be stored in b unchanged: same depth and, for palette bitmaps,
// the same palette.
bool RawCompatible(const Bitmap& a, const Bitmap& b);

// Turns raw source values into raw destination values. Palette sources are converted through a
// table made once per transfer, so a blit costs at most 256 palette searches.
class SourceToDest {
  public:
    SourceToDest(const Bitmap& src, const Bitmap& dst);
    std::uint32_t operator()(std::uint32_t raw) {
        switch (mode_) {
            case Mode::Same:
                return raw;
            case Mode::Table:
                return table_[raw];
            default:
                return encode_(pixel_format::Decode(raw, srcBitCount_, {}));
        }
    }

  private:
    enum class Mode { Same, Table, Encode };
    Mode mode_;
    int srcBitCount_;
    pixel_format::Encoder encode_;
    std::uint32_t table_[256];
};

// Reads n raw values of row y from column x on.
void ReadRun(const Bitmap& src, int y, int x, int n, std::uint32_t* out);

// Combines n raw values into row y from column x on.
void CombineRun(Bitmap& dst, int y, int x, const std::uint32_t* values, int n, RasterOp op);

// The 32-bit rows of the hot paths. Backward runs from the last pixel to the first, for
// overlapping copies within one row.
void Combine32(Pixel32* dst, const Pixel32* src, int n, RasterOp op, bool backward);
// h rows of w pixels, rows and pixels forward; strides in pixels. Copy rows must not overlap.
void CombineRows32(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* src,
                   std::ptrdiff_t srcStride, int w, int h, RasterOp op);

// h short rows of w pixels copied; the bitmaps are distinct.
void CopyShortRows32(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* src,
                     std::ptrdiff_t srcStride, int w, int h);

// h rows of w pixels, each dst = (dst & mask) | picture; picture and mask share a stride.
// Neither may overlap dst.
void MaskedRows32(Pixel32* dst, std::ptrdiff_t dstStride, const Pixel32* picture,
                  const Pixel32* mask, std::ptrdiff_t srcStride, int w, int h);

// count rows of a masked picture through their spans (rows[0] first), each cut to the picture's
// columns [left, right). Picture column i of a row lands on pixel dstX + i of its destination
// row; dstRow is the first destination row. Picture and mask share a stride and do not overlap
// the destination.
void MaskedSpanRows(Pixel32* dstRow, std::ptrdiff_t dstStride, std::ptrdiff_t dstX,
                    const Pixel32* picture, const Pixel32* mask, std::ptrdiff_t srcStride,
                    const MaskedRow* rows, int count, int left, int right);

// The same through a keyed picture (MaskedSpans::Keyed): a pixel with its top byte set replaces
// the destination's, any other leaves it.
void KeyedSpanRows(Pixel32* dstRow, std::ptrdiff_t dstStride, std::ptrdiff_t dstX,
                   const Pixel32* keyed, std::ptrdiff_t keyedStride, const MaskedRow* rows,
                   int count, int left, int right);

// n pixels set to, or exclusive-or-ed with, one raw value.
void Fill32(Pixel32* dst, int n, Pixel32 value);
// The w x h block at (x, y), inside the 32-bit bitmap, filled with value; a block that is the
// whole bitmap through FillAll, so one never written stays so.
void FillBlock32(Bitmap& dst, int x, int y, int w, int h, Pixel32 value);
// Each 8-bit value of the w x h source block as one of two display pixels: zero for 0, other
// for any other value (a two-colour layer copied into a canvas).
void SelectRows8To32(Pixel32* dst, std::ptrdiff_t dstStride, const std::uint8_t* src,
                     std::ptrdiff_t srcStride, int w, int h, Pixel32 zero, Pixel32 other);
// The same with the zeros left alone: other where the source value is not 0.
void OverlayRows8To32(Pixel32* dst, std::ptrdiff_t dstStride, const std::uint8_t* src,
                      std::ptrdiff_t srcStride, int w, int h, Pixel32 other);

// Whether every pixel of the w x h block is value.
bool AllRows32Equal(const Pixel32* rows, std::ptrdiff_t stride, int w, int h, Pixel32 value);
void Xor32(Pixel32* dst, int n, Pixel32 value);
// Whether all four bytes of a value are equal, so that a fill with it is a memset.
constexpr bool SameBytes(std::uint32_t v) {
    return v == (v & 0xFF) * 0x01010101u;
}

// Source index of nearest-pixel sampling: destination index i of a dstSize run maps to
// floor((2i + 1) * srcSize / (2 * dstSize)), the source pixel under the destination pixel's
// centre. Stepping by one destination pixel costs an addition and a compare, no division.
class NearestStepper {
  public:
    NearestStepper(std::int64_t srcSize, std::int64_t dstSize, std::int64_t first)
        : den_(2 * dstSize), quotient_(srcSize / dstSize), step_(2 * (srcSize % dstSize)) {
        const std::int64_t num = (2 * first + 1) * srcSize;
        index_ = num / den_;
        rem_ = num % den_;
    }
    std::int64_t Index() const { return index_; }
    void Next() {
        index_ += quotient_;
        rem_ += step_;
        if (rem_ >= den_) {
            rem_ -= den_;
            ++index_;
        }
    }

  private:
    std::int64_t den_;
    std::int64_t quotient_;
    std::int64_t step_;
    std::int64_t index_;
    std::int64_t rem_;
};

// The destination indices [first, last] of a nearest-pixel mapping whose source index lies in
// [srcFirst, srcLast]; first > last when there are none.
void NearestRange(std::int64_t srcSize, std::int64_t dstSize, std::int64_t srcFirst,
                  std::int64_t srcLast, std::int64_t& first, std::int64_t& last);

}  // namespace blit_detail
