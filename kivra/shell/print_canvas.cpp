#include "kivra/shell/print_canvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "common/fit_size.h"
#include "common/memory_bitmap.h"
#include "kivra/shell/framework_messages.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/local_path.h"
#include "platform/sys/replacing_file_writer.h"

// The canvas goes to the page as an image without an alpha channel: a print engine that took
// the 32-bit rows' spare byte for alpha would see a transparent picture and print a blank page.
QRect DrawCanvasOnPage(QPainter& painter, const QRect& area, const MemoryBitmap& canvas,
                       const PixelRect& region) {
    const Bitmap* picture = canvas.Picture();
    const QRect source = QRect(region.left, region.top, region.Width(), region.Height()) &
                         QRect(0, 0, canvas.Width(), canvas.Height());
    if (!picture || source.isEmpty())
        return QRect();
    int w = 0;
    int h = 0;
    FitSize(source.width(), source.height(), area.width(), area.height(), w, h, FIT_INSIDE);
    const QRect target(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
    const QImage opaque =
        ImageOfBitmap(*picture).copy(source).convertToFormat(QImage::Format_RGB888);
    painter.drawImage(target, opaque);
    return target;
}

// The painter's coordinates on a printer are those of the printable area, from its top-left.
bool PrintCanvas(QPrinter& printer, const MemoryBitmap& canvas, const PixelRect& region) {
    QPainter painter;
    if (painter.begin(&printer)) {
        DrawCanvasOnPage(painter, QRect(0, 0, printer.width(), printer.height()), canvas, region);
        if (painter.end())
            return true;
    }
    ShowFrameworkMessage(kFailedToPrintText);
    return false;
}

bool PrintCanvasToPdf(const QPrinter& printer, const QString& path, const MemoryBitmap& canvas,
                      const PixelRect& region) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool done = false;
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setCreator(QStringLiteral("Kivra"));
        QPainter painter;
        if (painter.begin(&writer)) {
            DrawCanvasOnPage(painter, QRect(0, 0, writer.width(), writer.height()), canvas, region);
            done = painter.end();
        }
    }
    if (done) {
        const std::unique_ptr<ReplacingFileWriter> file =
            ReplacingFileWriter::Create(LocalPath(path));
        const QByteArray& bytes = pdf.data();
        done = file && file->Write(bytes.constData(), std::size_t(bytes.size())) && file->Commit();
    }
    if (!done)
        ShowFileMessage(kFailedToPrintText, path);
    return done;
}
