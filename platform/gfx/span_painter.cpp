/*
 * Fill cuts a run to the bitmap and hands what is left to FillClipped, which picks a loop by pixel
 * depth, mix mode and length. The constructor settles the raw pixel value beforehand, so the loops
 * only store it or xor it in. No member changes after construction, so one painter can serve many
 * spans.
 */
#include "platform/gfx/span_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/blit_rows.h"
#include "platform/gfx/pixel_format.h"

SpanPainter::SpanPainter(Bitmap& bitmap, Color color, MixMode mix)
    : bitmap_(bitmap), raw_(pixel_format::Encoder(bitmap)(color)), mix_(mix) {
    if (mix == MixMode::Xor)
        raw_ = pixel_format::XorBits(raw_, bitmap.BitCount());
}

void SpanPainter::Fill(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    if (y < 0 || y >= bitmap_.Height())
        return;
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min<std::int64_t>(x1, bitmap_.Width() - 1);
    if (x0 > x1)
        return;
    // Narrowing is safe only after the clipping above. Both ends count: on a wide enough row, x0 =
    // -5 and x1 = 3 become 0 and 3, a count of 4.
    FillClipped(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1 - x0 + 1));
}

void SpanPainter::FillClipped(int y, int x0, int count) const {
    const int bitCount = bitmap_.BitCount();
    if (bitCount == 32) {
        Pixel32* p = bitmap_.Row32(y) + x0;
        const Pixel32 raw = raw_;
        // Short spans (the rows of lines, the tips of round figures) are done here; long ones
        // by the wide loops, whose set-up only pays off over a few vector widths.
        constexpr int kShortSpan = 16;
        if (mix_ == MixMode::Xor) {
            if (count < kShortSpan) {
                for (int i = 0; i < count; ++i)
                    p[i] ^= raw;
            } else {
                blit_detail::Xor32(p, count, raw);
            }
        } else if (count < kShortSpan) {
            for (int i = 0; i < count; ++i)
                p[i] = raw;
        } else if (blit_detail::SameBytes(raw)) {
            std::memset(p, static_cast<int>(raw & 0xFF), static_cast<std::size_t>(count) * 4);
        } else {
            blit_detail::Fill32(p, count, raw);
        }
        return;
    }
    std::uint8_t* row = bitmap_.Scanline(y);
    if (bitCount == 8 && mix_ == MixMode::Copy) {
        std::memset(row + x0, static_cast<int>(raw_), static_cast<std::size_t>(count));
        return;
    }
    // Reached by 8-bit xor and by depths other than 8 and 32; x counts pixels, not bytes.
    for (int x = x0; x < x0 + count; ++x) {
        std::uint32_t v = raw_;
        if (mix_ == MixMode::Xor)
            v ^= pixel_format::ReadRaw(row, x, bitCount);
        pixel_format::WriteRaw(row, x, bitCount, v);
    }
}
