/*
 * Makes the bitmap the clock draws into and saves it as a BMP file, reporting each failure through
 * the warning functions before returning nullptr or false.
 */
#include "tarvel/batch/batch_canvas.h"

#include "common/bitmap_file.h"
#include "common/quilddib_messages.h"
#include "platform/sys/cursor.h"
#include "platform/sys/file.h"
#include "platform/sys/warning.h"

std::unique_ptr<BatchCanvas> BatchCanvas::Create(int width, int height) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 32);
    if (!bitmap) {
        ShowFatal("Memory Problems!", "Failure in Bitmap Allocation!");
        return nullptr;
    }
    // A new bitmap is zero-filled: black.
    return std::unique_ptr<BatchCanvas>(new BatchCanvas(std::move(bitmap)));
}

void BatchCanvas::Clear() {
    dc_.FillRect({0, 0, bitmap_->Width(), bitmap_->Height()}, kBlack);
}

bool BatchCanvas::SaveFile(const std::string& path) const {
    // The data counts only once Commit succeeds; each earlier return drops the writer without it,
    // which leaves an existing file as it was.
    const std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path);
    if (!file) {
        ShowWarning(kQuilddibCaption, kCreateBitmapFileFailed);
        return false;
    }
    const int written = SaveBitmapFile(*file, *bitmap_);
    // Set before the result is tested, so that a failed save ends with the arrow too.
    SetCursorShape(CursorShape::Arrow);
    if (written != 0)
        return false;  // the BMP routines have warned
    if (!file->Commit()) {
        ShowWarning(kQuilddibCaption, kBmpFileWriteFailed);
        return false;
    }
    return true;
}
