#pragma once

class QPainter;
class QPrinter;
class QRect;
class QString;
class MemoryBitmap;
struct PixelRect;

// A printed page: the region of the canvas (the world region, the picture the view shows),
// scaled by one factor, its aspect kept, to the largest size that fits the page's printable
// area, and centred in it. A printer that cannot be started gets the framework's "Failed to
// print document." box; false then.
bool PrintCanvas(QPrinter& printer, const MemoryBitmap& canvas, const PixelRect& region);
// The same page as a one-page PDF file at path, with the printer's page layout and resolution,
// written to a temporary and put in place only when complete. A file that cannot be written
// gets "Failed to print document." with its name; false then, and an earlier file stays.
bool PrintCanvasToPdf(const QPrinter& printer, const QString& path, const MemoryBitmap& canvas,
                      const PixelRect& region);
// The same on an open painter, into area; the rectangle the picture took.
QRect DrawCanvasOnPage(QPainter& painter, const QRect& area, const MemoryBitmap& canvas,
                       const PixelRect& region);
