#include "platform/qt/bitmap_image.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>
#include <filesystem>

#include "platform/gfx/dc.h"

namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color kOlive = MakeColor(10, 200, 30);

std::unique_ptr<Bitmap> Sample(int w, int h) {
    auto bitmap = Bitmap::Create(w, h, 32);
    Dc dc(bitmap.get());
    dc.SetPixel(0, 0, kRed);
    dc.SetPixel(2, 0, kBlue);
    dc.SetPixel(1, 1, kOlive);
    return bitmap;
}

// The threads of this process, Qt's pooled workers among them once they have been started.
int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

TEST(BitmapImage, IsTheBitmapsOwnRowsInTheWindowSystemsFormat) {
    auto bitmap = Sample(3, 2);
    const QImage image = ImageOfBitmap(*bitmap);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.constBits(), bitmap->Scanline(0));
    EXPECT_EQ(image.bytesPerLine(), bitmap->Stride());
    // Opaque pixels, alpha included: nothing to convert for a window, a printer or the clipboard.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(10, 200, 30));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_FALSE(image.hasAlphaChannel());
}

// Painted onto surfaces like a window's backing store and a print or clipboard image, the
// canvas keeps its colours and every pixel stays opaque.
TEST(BitmapImage, PaintsOpaqueOntoWindowAndPageSurfaces) {
    auto bitmap = Sample(3, 2);
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage target(3, 2, format);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.drawImage(0, 0, ImageOfBitmap(*bitmap));
        painter.end();
        EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0));
        EXPECT_EQ(target.pixel(2, 0), qRgb(0, 0, 255));
        EXPECT_EQ(target.pixel(1, 1), qRgb(10, 200, 30));
        const QImage copied = ImageOfBitmap(*bitmap).copy();
        EXPECT_EQ(copied.pixel(1, 1), qRgb(10, 200, 30));
    }
}

// A window that shows a bitmap 1:1, as the shells show their canvases.
class CanvasWidget : public QWidget {
  public:
    explicit CanvasWidget(const Bitmap& bitmap) : bitmap_(bitmap) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(bitmap.Width(), bitmap.Height());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, ImageOfBitmap(bitmap_));
    }

  private:
    const Bitmap& bitmap_;
};

// A full-screen canvas painted 1:1, onto an image and onto a window, is a plain copy, and a
// scaled paint samples it in place: no format conversion, so none of Qt's pooled workers start.
TEST(BitmapImage, AOneToOnePaintStartsNoWorkerThread) {
    auto bitmap = Bitmap::Create(1920, 1080, 32);
    Dc dc(bitmap.get());
    dc.SelectBrush(SolidBrush(kOlive));
    dc.Ellipse(100, 100, 1800, 1000);
    CanvasWidget window(*bitmap);
    window.show();
    const int before = ThreadCount();
    for (int n = 0; n < 5; ++n) {
        QImage target(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&target);
        painter.drawImage(0, 0, ImageOfBitmap(*bitmap));
        painter.end();
        EXPECT_EQ(target.pixel(960, 540), qRgb(10, 200, 30));
        // Squeezed into a smaller window by nearest pixel, as kivra's squeeze fit draws.
        QImage squeezed(1200, 830, QImage::Format_RGB32);
        painter.begin(&squeezed);
        painter.drawImage(squeezed.rect(), ImageOfBitmap(*bitmap));
        painter.end();
        EXPECT_EQ(squeezed.pixel(600, 415), qRgb(10, 200, 30));
        window.repaint();
    }
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_EQ(window.grab().toImage().pixel(960, 540), qRgb(10, 200, 30));
}

TEST(BitmapImage, ImagesOfAnyFormatConvertBackOpaque) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(1, 2, 3, 255));
    image.setPixel(1, 0, qRgba(200, 100, 50, 255));
    image.setPixel(2, 0, qRgba(40, 50, 60, 0));
    auto bitmap = BitmapFromImage(image);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->PixelColor(0, 0), MakeColor(1, 2, 3));
    EXPECT_EQ(bitmap->PixelColor(1, 0), MakeColor(200, 100, 50));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bitmap->Row32(0)[x] >> 24, 0xFFu) << x;
    EXPECT_EQ(bitmap->Row32(0)[1], MakePixel32(200, 100, 50));
}

}  // namespace
