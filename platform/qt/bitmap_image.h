#pragma once

#include <QImage>

#include "platform/gfx/bitmap.h"

// A 32-bit bitmap seen as a QImage without copying: the display format's bytes are red,
// green, blue, unused, which is QImage::Format_RGBX8888. The image shares the bitmap's rows,
// so it is valid only while the bitmap lives and keeps its size.
QImage ImageOfBitmap(const Bitmap& bitmap);

// A copy of any image as a 32-bit bitmap; nullptr when it cannot be had.
std::unique_ptr<Bitmap> BitmapFromImage(const QImage& image);
