#include "platform/gfx/dc.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/blit.h"
#include "platform/gfx/blit_rows.h"
#include "platform/gfx/pixel_format.h"
#include "platform/gfx/span_painter.h"

namespace {

// A fill that covers whole rows of a 32-bit bitmap: those rows lie end to end without
// padding, so the block is one run (one memset when the colour allows, as for white).
// False, filling nothing, for any other block.
bool FillWholeRows(Bitmap& bitmap, std::int64_t left, std::int64_t right, std::int64_t top,
                   std::int64_t bottom, Color color, MixMode mix) {
    if (bitmap.BitCount() != 32 || left > 0 || right < bitmap.Width() - 1 || top >= bottom)
        return false;
    const Pixel32 raw = pixel_format::Encoder(bitmap)(color);
    // A whole bitmap whose rows were never written stays unwritten: one value stands for all.
    Pixel32 pending = 0;
    if (top == 0 && bottom == bitmap.Height() && bitmap.PendingPixel32(pending)) {
        bitmap.FillAll(mix == MixMode::Xor ? pending ^ pixel_format::XorBits(raw, 32) : raw);
        return true;
    }
    Pixel32* pixels = bitmap.Row32(static_cast<int>(top));
    const std::int64_t count = (bottom - top) * bitmap.Width();  // at most Bitmap::kMaxPixels
    if (mix == MixMode::Xor)
        blit_detail::Xor32(pixels, static_cast<int>(count), pixel_format::XorBits(raw, 32));
    else if (blit_detail::SameBytes(raw))
        std::memset(pixels, static_cast<int>(raw & 0xFF), static_cast<std::size_t>(count) * 4);
    else
        blit_detail::Fill32(pixels, static_cast<int>(count), raw);
    return true;
}

}  // namespace

Color Dc::NearestColor(Color c) const {
    return bitmap_ ? pixel_format::NearestColor(*bitmap_, c) : c;
}

Color Dc::GetPixel(int x, int y) const {
    if (!bitmap_ || x < 0 || y < 0 || x >= bitmap_->Width() || y >= bitmap_->Height())
        return kInvalidColor;
    return bitmap_->PixelColor(x, y);
}

Color Dc::SetPixel(int x, int y, Color color) {
    if (!bitmap_ || x < 0 || y < 0 || x >= bitmap_->Width() || y >= bitmap_->Height())
        return kInvalidColor;
    pixel_format::Encoder encode(*bitmap_);
    pixel_format::WriteRaw(bitmap_->Scanline(y), x, bitmap_->BitCount(), encode(color));
    // Reads the pixel back, so the result is the colour after conversion to the bitmap's depth or
    // palette.
    return bitmap_->PixelColor(x, y);
}

void Dc::PatBlt(int x, int y, int w, int h, PatternOp op) {
    if (!bitmap_ || state_.brush.style == BrushStyle::None || w <= 0 || h <= 0)
        return;
    const MixMode mix = op == PatternOp::Xor ? MixMode::Xor : MixMode::Copy;
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    // Summed in 64 bits because y + h can pass the int range. A block wholly above the bitmap,
    // such as y = -5 and h = 3, gives top 0 and bottom -2, and no row is drawn.
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, bitmap_->Height());
    const std::int64_t right = std::int64_t{x} + w - 1;
    // A false result has drawn nothing, so the painter below can do the whole block without
    // applying Xor twice.
    if (FillWholeRows(*bitmap_, x, right, top, bottom, state_.brush.color, mix))
        return;
    const SpanPainter painter(*bitmap_, state_.brush.color, mix);
    for (std::int64_t row = top; row < bottom; ++row)
        painter.Fill(row, x, right);
}

void Dc::FillRect(const PixelRect& rect, Color color) {
    if (!bitmap_ || rect.IsEmpty())
        return;
    const std::int64_t top = std::max(rect.top, 0);
    const std::int64_t bottom = std::min(rect.bottom, bitmap_->Height());
    // The rectangle's right edge is exclusive while fills take an inclusive one: right = 640
    // becomes column 639.
    if (FillWholeRows(*bitmap_, rect.left, std::int64_t{rect.right} - 1, top, bottom, color,
                      MixMode::Copy))
        return;
    const SpanPainter painter(*bitmap_, color, MixMode::Copy);
    for (std::int64_t row = top; row < bottom; ++row)
        painter.Fill(row, rect.left, std::int64_t{rect.right} - 1);
}

void Dc::BitBlt(int dstX, int dstY, int w, int h, const Dc& src, int srcX, int srcY, RasterOp op) {
    if (src.bitmap_)
        BitBlt(dstX, dstY, w, h, *src.bitmap_, srcX, srcY, op);
}

void Dc::BitBlt(int dstX, int dstY, int w, int h, const Bitmap& src, int srcX, int srcY,
                RasterOp op) {
    // The leading :: is needed, as the plain name would find the member overloads.
    if (bitmap_)
        ::BitBlt(*bitmap_, dstX, dstY, w, h, src, srcX, srcY, op);
}

void Dc::MaskedBlt(int dstX, int dstY, int w, int h, const Dc& picture, const Dc& mask, int srcX,
                   int srcY) {
    // One srcX, srcY pair serves both picture and mask, so the two must be laid out alike.
    if (bitmap_ && picture.bitmap_ && mask.bitmap_)
        ::MaskedBlt(*bitmap_, dstX, dstY, w, h, *picture.bitmap_, *mask.bitmap_, srcX, srcY);
}

void Dc::StretchBlt(int dstX, int dstY, int dstW, int dstH, const Dc& src, int srcX, int srcY,
                    int srcW, int srcH, RasterOp op) {
    if (src.bitmap_)
        StretchBlt(dstX, dstY, dstW, dstH, *src.bitmap_, srcX, srcY, srcW, srcH, op);
}

void Dc::StretchBlt(int dstX, int dstY, int dstW, int dstH, const Bitmap& src, int srcX, int srcY,
                    int srcW, int srcH, RasterOp op) {
    if (bitmap_)
        ::StretchBlt(*bitmap_, dstX, dstY, dstW, dstH, src, srcX, srcY, srcW, srcH, op);
}
