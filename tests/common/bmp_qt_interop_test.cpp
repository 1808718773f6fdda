// BMP files written here must read in another widely used reader, Qt's, to the same pixels, and
// the files Qt writes must read here to the same pixels.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include "common/bitmap_file.h"
#include "platform/sys/warning_capture.h"
#include "tests/common/bmp_test_support.h"

namespace {

using namespace bmp_test;

// Pixel values with long runs, runs that reach the row's end, noise longer than one absolute
// run and lone pixels, so that the RLE encoders use every kind of stretch.
std::uint32_t Pattern(int x, int y) {
    switch (y % 5) {
        case 0:
            return x < 280 ? 3 : 12;
        case 1:
            return static_cast<std::uint32_t>(x * 7 + y) % 11;
        case 2:
            return x % 4 == 0 ? 1 : 2;
        case 3:
            return static_cast<std::uint32_t>(x / 3) % 3 + 5;
        default:
            return static_cast<std::uint32_t>(x * x + y) % 16;
    }
}

QImage ReadWithQt(const ByteString& bytes) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                       "BMP");
    return image;
}

ByteString WriteWithQt(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return {data.begin(), data.end()};
}

TEST(BmpInterop, FilesWrittenHereReadInQtToTheSamePixels) {
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        for (int width : {1, 5, 37, 300}) {
            auto picture = MakeBitmap(width, 10, bitCount, [bitCount](int x, int y) {
                const std::uint32_t v = Pattern(x, y);
                return bitCount >= 16 ? v * 0x0B1D05u + static_cast<std::uint32_t>(y) : v;
            });
            MemoryFile file;
            ASSERT_EQ(SaveBitmapFile(file, *picture), 0);
            const std::uint32_t compression = LoadLe32(file.Bytes().data() + 30);
            EXPECT_EQ(compression, bitCount == 8 ? 1u : bitCount == 4 ? 2u : 0u);

            const QImage image = ReadWithQt(file.Bytes());
            ASSERT_FALSE(image.isNull()) << bitCount << " bits, width " << width;
            ASSERT_EQ(image.width(), width);
            ASSERT_EQ(image.height(), 10);
            int mismatches = 0;
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < width; ++x) {
                    const QRgb theirs = image.pixel(x, y);
                    const Color ours = picture->PixelColor(x, y);
                    // Qt widens 5-bit channels by a shift alone; compare the stored 5 bits.
                    const int drop = bitCount == 16 ? 3 : 0;
                    if ((qRed(theirs) >> drop) != (ColorRed(ours) >> drop) ||
                        (qGreen(theirs) >> drop) != (ColorGreen(ours) >> drop) ||
                        (qBlue(theirs) >> drop) != (ColorBlue(ours) >> drop))
                        ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0) << bitCount << " bits, width " << width;
        }
    }
}

// The formats Qt writes BMP files in: 1 bit; 4 bits for up to 16 colours, with the colours used
// counted; 8 bits; and 24 bits for every deeper image.
TEST(BmpInterop, FilesWrittenByQtReadHereToTheSamePixels) {
    struct Case {
        const char* name;
        QImage::Format format;
        int colors;        // table entries of indexed images
        int fileBitCount;  // what Qt writes
    };
    const Case cases[] = {
        {"mono", QImage::Format_Mono, 2, 1},
        {"5 colours", QImage::Format_Indexed8, 5, 4},
        {"16 colours", QImage::Format_Indexed8, 16, 4},
        {"17 colours", QImage::Format_Indexed8, 17, 8},
        {"256 colours", QImage::Format_Indexed8, 256, 8},
        {"RGB888", QImage::Format_RGB888, 0, 24},
        {"RGB32", QImage::Format_RGB32, 0, 24},
        {"ARGB32", QImage::Format_ARGB32, 0, 24},
    };
    for (const Case& c : cases) {
        for (int width : {1, 6, 37}) {
            SCOPED_TRACE(testing::Message() << c.name << ", width " << width);
            QImage image(width, 7, c.format);
            if (c.colors) {
                image.setColorCount(c.colors);
                for (int i = 0; i < c.colors; ++i)
                    image.setColor(i, qRgb(i * 37 % 256, 255 - i, i * 91 % 256));
            }
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t v = Pattern(x, y) + static_cast<std::uint32_t>(x * y);
                    if (c.colors)
                        image.setPixel(x, y, v % static_cast<std::uint32_t>(c.colors));
                    else
                        image.setPixel(x, y, qRgb(v * 53 % 256, v * 29 % 256, (x * 17 + y) % 256));
                }
            }
            const ByteString bytes = WriteWithQt(image);
            ASSERT_GE(bytes.size(), 54u);
            EXPECT_EQ(LoadLe16(bytes.data() + 28), c.fileBitCount);

            WarningCapture capture;
            MemoryFile file(bytes);
            auto loaded = LoadBitmapFile(file);
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(capture.entries.empty());
            ASSERT_EQ(loaded->Width(), width);
            ASSERT_EQ(loaded->Height(), 7);
            int mismatches = 0;
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < width; ++x) {
                    const QRgb theirs = image.pixel(x, y);
                    if (loaded->PixelColor(x, y) !=
                        MakeColor(qRed(theirs), qGreen(theirs), qBlue(theirs)))
                        ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

}  // namespace
