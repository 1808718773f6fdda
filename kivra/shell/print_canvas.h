#pragma once

class QPainter;
class QPrinter;
class QRect;
class MemoryBitmap;

// A printed page: the whole canvas, scaled by one factor so that it fits inside the page's
// printable area, at its top-left corner. A printer that cannot be started gets the
// framework's "Failed to print document." box; false then.
bool PrintCanvas(QPrinter& printer, const MemoryBitmap& canvas);
// The same on an open painter, into area.
void DrawCanvasOnPage(QPainter& painter, const QRect& area, const MemoryBitmap& canvas);
