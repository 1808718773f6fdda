/*
 * Makes the program's icons in code, without image files. ToolbarIcon paints one glyph with plain
 * shapes on a small transparent pixmap, with DrawPage supplying the sheet of paper that several
 * glyphs share. KivraIcon instead starts from a sprite, turns its mask into transparency and
 * scales the result to several sizes.
 */
#include "kivra/shell/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "kivra/sprites/transparent_bitmap.h"
#include "platform/qt/bitmap_image.h"

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

// A sheet with its top right corner folded over 4 pixels. The outline includes x + w and y + h, so
// New, with y = 1 and h = 13, ends on row 14, the last of the 15.
void DrawPage(QPainter& p, int x, int y, int w, int h) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    QPolygon page;
    page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h)
         << QPoint(x, y + h);
    p.drawPolygon(page);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void DrawGlyph(QPainter& p, ToolbarGlyph glyph) {
    switch (glyph) {
        case ToolbarGlyph::New:
            DrawPage(p, 3, 1, 10, 13);
            break;
        case ToolbarGlyph::Open:
            p.setPen(Qt::black);
            p.setBrush(QColor(255, 255, 0));
            p.drawRect(1, 4, 12, 9);
            p.setBrush(QColor(128, 128, 0));
            // The front flap is painted after the back of the folder and covers its lower part.
            p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(4, 7), QPoint(15, 7), QPoint(13, 13)}));
            break;
        case ToolbarGlyph::Save:
            p.setPen(Qt::black);
            p.setBrush(QColor(0, 0, 128));
            p.drawRect(1, 1, 13, 13);
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 7, 5);
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(4, 9, 7, 5);
            break;
        case ToolbarGlyph::Cut:
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(4, 1, 9, 9);
            p.drawLine(11, 1, 6, 9);
            p.setPen(QPen(QColor(0, 0, 128), 1.5));
            // Without a brush the two handles stay hollow rings.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(2, 9, 4, 4);
            p.drawEllipse(9, 9, 4, 4);
            break;
        case ToolbarGlyph::Copy:
            DrawPage(p, 1, 1, 8, 9);
            // The second page is filled white and hides the part of the first it overlaps, so it
            // must come last.
            DrawPage(p, 6, 5, 8, 9);
            break;
        case ToolbarGlyph::Paste:
            p.setPen(Qt::black);
            p.setBrush(QColor(128, 96, 0));
            p.drawRect(1, 2, 10, 12);
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(4, 1, 4, 2);
            DrawPage(p, 6, 5, 8, 9);
            break;
        case ToolbarGlyph::Print:
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 8, 6);
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(1, 6, 14, 6);
            p.setBrush(QColor(0, 128, 0));
            p.drawRect(12, 8, 1, 1);
            break;
        case ToolbarGlyph::About: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 160));
            QFont font = p.font();
            font.setBold(true);
            // A size in pixels keeps the question mark the same at any screen resolution; a point
            // size would vary with it.
            font.setPixelSize(14);
            QPainterPath path;
            // The position is the left end of the text's baseline, not its top corner.
            path.addText(4, 13, font, QStringLiteral("?"));
            p.drawPath(path);
            break;
        }
    }
}

}  // namespace

QIcon ToolbarIcon(ToolbarGlyph glyph) {
    QPixmap pixmap(kWidth, kHeight);
    // A new pixmap has undefined contents, so it is cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawGlyph(painter, glyph);
    // Painting is finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

// Without a picture the icon is empty. Without a mask, or with one of another size, the picture
// keeps its opaque background.
QIcon KivraIcon(const TransparentBitmap& sun) {
    const Bitmap* picture = sun.Picture();
    const Bitmap* mask = sun.mask ? sun.mask->Picture() : nullptr;
    if (!picture)
        return QIcon();
    // The display format is opaque RGB32; the mask gives the alpha.
    QImage image = ImageOfBitmap(*picture).convertToFormat(QImage::Format_ARGB32);
    // Transparent where the sprite's mask is white.
    if (mask && mask->Width() == image.width() && mask->Height() == image.height()) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const Pixel32* maskRow = mask->Row32(y);
            for (int x = 0; x < image.width(); ++x) {
                if (maskRow[x] == kWhitePixel32)
                    row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    // Scaling comes after the masking: the test above needs exact white, and smoothing would blend
    // it with its neighbours. The proportions are kept, so a 40 x 20 sprite becomes 32 x 16 for
    // side 32.
    QIcon icon;
    for (int side : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(
            image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}
