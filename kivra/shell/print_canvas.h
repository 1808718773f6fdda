#pragma once

class QPainter;
class QPrinter;
class QRect;
class QString;
class MemoryBitmap;

// A printed page: the whole canvas, scaled by one factor so that it fits inside the page's
// printable area, at its top-left corner. A printer that cannot be started gets the
// framework's "Failed to print document." box; false then.
bool PrintCanvas(QPrinter& printer, const MemoryBitmap& canvas);
// The same page as a one-page PDF file at path, with the printer's page layout and resolution,
// written to a temporary and put in place only when complete. A file that cannot be written
// gets "Failed to print document." with its name; false then, and an earlier file stays.
bool PrintCanvasToPdf(const QPrinter& printer, const QString& path, const MemoryBitmap& canvas);
// The same on an open painter, into area.
void DrawCanvasOnPage(QPainter& painter, const QRect& area, const MemoryBitmap& canvas);
