#include "kivra/shell/print_canvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "common/fit_size.h"
#include "common/memory_bitmap.h"
#include "kivra/shell/framework_messages.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/local_path.h"
#include "platform/sys/replacing_file_writer.h"

// The canvas goes to the page as an image without an alpha channel: a print engine that took
// the 32-bit rows' spare byte for alpha would see a transparent picture and print a blank page.
void DrawCanvasOnPage(QPainter& painter, const QRect& area, const MemoryBitmap& canvas) {
    const Bitmap* picture = canvas.Picture();
    if (!picture)
        return;
    int w = 0;
    int h = 0;
    FitSize(canvas.Width(), canvas.Height(), area.width(), area.height(), w, h, FIT_INSIDE);
    const QImage opaque = ImageOfBitmap(*picture).convertToFormat(QImage::Format_RGB888);
    painter.drawImage(QRect(area.topLeft(), QSize(w, h)), opaque);
}

bool PrintCanvas(QPrinter& printer, const MemoryBitmap& canvas) {
    QPainter painter;
    if (painter.begin(&printer)) {
        DrawCanvasOnPage(painter, QRect(0, 0, printer.width(), printer.height()), canvas);
        if (painter.end())
            return true;
    }
    ShowFrameworkMessage(kFailedToPrintText);
    return false;
}

bool PrintCanvasToPdf(const QPrinter& printer, const QString& path, const MemoryBitmap& canvas) {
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
            DrawCanvasOnPage(painter, QRect(0, 0, writer.width(), writer.height()), canvas);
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
