#pragma once

#include <QImage>

#include "platform/gfx/bitmap.h"

// A 32-bit bitmap seen as a QImage without copying: the display format is QImage::Format_RGB32
// (0xffRRGGBB words), so the image shares the bitmap's rows and a 1:1 paint onto the window is a
// plain copy. The image is valid only while the bitmap lives and keeps its size.
QImage ImageOfBitmap(const Bitmap& bitmap);

// A copy of any image as a 32-bit bitmap (opaque: alpha is dropped); nullptr when it cannot be
// had.
std::unique_ptr<Bitmap> BitmapFromImage(const QImage& image);
