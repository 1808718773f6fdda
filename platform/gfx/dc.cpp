#include "platform/gfx/dc.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/pixel_format.h"
#include "platform/gfx/span_painter.h"

Bitmap* Dc::SelectBitmap(Bitmap* bitmap) {
    return std::exchange(bitmap_, bitmap);
}

Pen Dc::SelectPen(const Pen& pen) {
    return std::exchange(state_.pen, pen);
}

Brush Dc::SelectBrush(const Brush& brush) {
    return std::exchange(state_.brush, brush);
}

MixMode Dc::SetMixMode(MixMode mode) {
    return std::exchange(state_.mixMode, mode);
}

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
    return bitmap_->PixelColor(x, y);
}

void Dc::PatBlt(int x, int y, int w, int h, PatternOp op) {
    if (!bitmap_ || state_.brush.style == BrushStyle::None || w <= 0 || h <= 0)
        return;
    const SpanPainter painter(*bitmap_, state_.brush.color,
                              op == PatternOp::Xor ? MixMode::Xor : MixMode::Copy);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, bitmap_->Height());
    const std::int64_t right = std::int64_t{x} + w - 1;
    for (std::int64_t row = top; row < bottom; ++row)
        painter.Fill(row, x, right);
}

void Dc::FillRect(const PixelRect& rect, Color color) {
    if (!bitmap_ || rect.IsEmpty())
        return;
    const SpanPainter painter(*bitmap_, color, MixMode::Copy);
    const std::int64_t top = std::max(rect.top, 0);
    const std::int64_t bottom = std::min(rect.bottom, bitmap_->Height());
    for (std::int64_t row = top; row < bottom; ++row)
        painter.Fill(row, rect.left, std::int64_t{rect.right} - 1);
}

void Dc::BitBlt(int dstX, int dstY, int w, int h, const Dc& src, int srcX, int srcY, RasterOp op) {
    if (src.bitmap_)
        BitBlt(dstX, dstY, w, h, *src.bitmap_, srcX, srcY, op);
}

void Dc::BitBlt(int dstX, int dstY, int w, int h, const Bitmap& src, int srcX, int srcY,
                RasterOp op) {
    if (bitmap_)
        ::BitBlt(*bitmap_, dstX, dstY, w, h, src, srcX, srcY, op);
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
