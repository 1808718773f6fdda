#include "platform/qt/bitmap_image.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

TEST(BitmapImage, SharesTheRowsAndShowsTheProgramsColours) {
    auto bitmap = Bitmap::Create(3, 2, 32);
    bitmap->Row32(0)[0] = MakeColor(255, 0, 0);
    bitmap->Row32(0)[2] = MakeColor(0, 0, 255);
    bitmap->Row32(1)[1] = MakeColor(10, 200, 30);
    QImage image = ImageOfBitmap(*bitmap);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.constBits(), bitmap->Scanline(0));
    // pixel() reports the unused byte as alpha, so compare the colour channels only.
    auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(0, 0), qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_EQ(rgb(2, 0), qRgb(0, 0, 255) & 0xFFFFFFu);
    EXPECT_EQ(rgb(1, 1), qRgb(10, 200, 30) & 0xFFFFFFu);

    // Painted onto a window-like surface, the unused top byte does not make pixels transparent.
    QImage target(3, 2, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.drawImage(0, 0, image);
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(1, 1), qRgb(10, 200, 30));
}

TEST(BitmapImage, ImagesOfAnyFormatConvertBackWithTheTopByteClear) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(1, 2, 3, 255));
    image.setPixel(1, 0, qRgba(200, 100, 50, 255));
    auto bitmap = BitmapFromImage(image);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Row32(0)[0], MakeColor(1, 2, 3));
    EXPECT_EQ(bitmap->Row32(0)[1], MakeColor(200, 100, 50));
}

}  // namespace
