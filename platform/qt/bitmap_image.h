#pragma once

#include <QImage>
#include <QRect>

#include "platform/gfx/bitmap.h"

// A 32-bit bitmap seen as a QImage without copying: the display format is QImage::Format_RGB32
// (0xffRRGGBB words), so the image shares the bitmap's rows and a 1:1 paint onto the window is a
// plain copy. The image is valid only while the bitmap lives and keeps its size.
QImage ImageOfBitmap(const Bitmap& bitmap);

class QPainter;

// Paints the part of image (its own pixels, within it) 1:1 at the same place, in bands of
// rows: Qt's raster engine hands a fill of many rows to its thread pool and waits for the
// threads, which for a plain copy costs more processor time than the copy itself; a band of a
// few dozen rows stays on the calling thread. The pixels are the same.
void DrawImagePart(QPainter& painter, const QImage& image, const QRect& part);

// A copy of any image as a 32-bit bitmap (opaque: alpha is dropped); nullptr when it cannot be
// had.
std::unique_ptr<Bitmap> BitmapFromImage(const QImage& image);
