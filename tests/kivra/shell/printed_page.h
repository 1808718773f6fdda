#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "common/memory_bitmap.h"

// Printed pages as a reader sees them: the first page of a PDF file rendered by pdftoppm (the
// poppler tools), and the part of it where the canvas went.

// The pages of a PDF file, counted from its page objects.
inline int PageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// The first page rendered; a null image when pdftoppm is missing or fails.
inline QImage RenderPdfPage(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    QProcess render;
    render.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    if (!render.waitForFinished(60000) || render.exitStatus() != QProcess::NormalExit ||
        render.exitCode() != 0)
        return QImage();
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// Where a picture of that size lands on a page rendered at dpi: scaled by one factor to fit the
// printable area, centred in it. Two pixels in from every edge, clear of the rendering's
// smoothing.
inline QRect CanvasAreaOnPage(const QPageLayout& layout, QSize canvas, int dpi) {
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const double scale = std::min(paint.width() / canvas.width(), paint.height() / canvas.height());
    // Centred in the printable area, in points, then in the rendering's pixels.
    const QPointF origin = (paint.topLeft() + QPointF(paint.width() - canvas.width() * scale,
                                                      paint.height() - canvas.height() * scale) /
                                                  2) *
                           dpi / 72;
    const double pixels = scale * dpi / 72;
    return QRect(int(origin.x()) + 2, int(origin.y()) + 2, int(canvas.width() * pixels) - 4,
                 int(canvas.height() * pixels) - 4);
}

// The share of the area's pixels that are not white.
inline double NotWhiteShare(const QImage& page, const QRect& area) {
    const QRect inside = area & page.rect();
    if (inside.isEmpty())
        return 0.0;
    long notWhite = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() < 240 || c.green() < 240 || c.blue() < 240)
                ++notWhite;
        }
    }
    return double(notWhite) / (double(inside.width()) * inside.height());
}

// The canvas's most frequent colours other than `except` (its background), each covering at
// least minPixels pixels, most frequent first, at most count of them.
inline std::vector<QColor> MainColors(const MemoryBitmap& canvas, Color except, int minPixels,
                                      int count) {
    QHash<Color, int> counts;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Color c = canvas.GetPixel(x, y);
            if (c != except)
                ++counts[c];
        }
    }
    std::vector<std::pair<int, Color>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= minPixels)
            byCount.emplace_back(it.value(), it.key());
    }
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a > b; });
    std::vector<QColor> colors;
    for (const auto& [n, c] : byCount) {
        if (int(colors.size()) == count)
            break;
        colors.emplace_back(ColorRed(c), ColorGreen(c), ColorBlue(c));
    }
    return colors;
}

// How many pixels of the area are within tolerance of the colour in every channel.
inline int PixelsNear(const QImage& page, const QRect& area, const QColor& color, int tolerance) {
    const QRect inside = area & page.rect();
    int near = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance)
                ++near;
        }
    }
    return near;
}
