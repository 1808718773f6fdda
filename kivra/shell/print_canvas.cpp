#include "kivra/shell/print_canvas.h"

#include <QPainter>
#include <QPrinter>

#include "common/fit_size.h"
#include "common/memory_bitmap.h"
#include "kivra/shell/framework_messages.h"
#include "platform/qt/bitmap_image.h"

void DrawCanvasOnPage(QPainter& painter, const QRect& area, const MemoryBitmap& canvas) {
    const Bitmap* picture = canvas.Picture();
    if (!picture)
        return;
    int w = 0;
    int h = 0;
    FitSize(canvas.Width(), canvas.Height(), area.width(), area.height(), w, h, FIT_INSIDE);
    painter.drawImage(QRect(area.topLeft(), QSize(w, h)), ImageOfBitmap(*picture));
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
