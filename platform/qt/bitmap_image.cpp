#include "platform/qt/bitmap_image.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// Qt's raster engine splits a fill into segments for its threads from 96 rows up.
constexpr int kRowsOnThisThread = 64;

}  // namespace

QImage ImageOfBitmap(const Bitmap& bitmap) {
    if (bitmap.BitCount() != 32 || bitmap.Width() == 0 || bitmap.Height() == 0)
        return {};
    return QImage(bitmap.Scanline(0), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                  QImage::Format_RGB32);
}

void DrawImagePart(QPainter& painter, const QImage& image, const QRect& part) {
    for (int top = part.top(); top <= part.bottom(); top += kRowsOnThisThread) {
        const QRect band(part.left(), top, part.width(),
                         std::min(kRowsOnThisThread, part.bottom() + 1 - top));
        painter.drawImage(band.topLeft(), image, band);
    }
}

std::unique_ptr<Bitmap> BitmapFromImage(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    auto bitmap = Bitmap::Create(rgb.width(), rgb.height(), 32);
    if (!bitmap)
        return nullptr;
    for (int y = 0; y < rgb.height(); ++y) {
        // Copied row by row because the two sides may pad their rows differently; only the four
        // bytes of each pixel are taken, never the padding.
        std::memcpy(bitmap->Scanline(y), rgb.constScanLine(y), std::size_t(rgb.width()) * 4);
        // An RGB32 image may carry anything in its top byte; every display pixel is opaque.
        Pixel32* row = bitmap->Row32(y);
        for (int x = 0; x < rgb.width(); ++x)
            row[x] |= kPixel32Opaque;
    }
    return bitmap;
}
