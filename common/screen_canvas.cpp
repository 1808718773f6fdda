#include "common/screen_canvas.h"

#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"

ScreenCanvas::ScreenCanvas(Color c) : color(c) {
    const ScreenMetrics& metrics = GetScreenMetrics();
    width = metrics.screenWidth;
    height = metrics.screenHeight;
    bitmap_ = Bitmap::Create(width, height, 32);
    if (!bitmap_) {
        ShowFatal(kScreenCanvasFatalCaption, kScreenCanvasFatalText);
        return;
    }
    // Clear paints through dc_, so the bitmap has to be selected first.
    dc_.SelectBitmap(bitmap_.get());
    Clear();
}

void ScreenCanvas::Clear() {
    dc_.FillRect({0, 0, width, height}, color);
}

void ScreenCanvas::Draw(Dc& target, const PixelRect& area) const {
    target.BitBlt(area.left, area.top, area.Width(), area.Height(), dc_, area.left, area.top);
}

bool ScreenCanvas::ResizeToScreen() {
    const ScreenMetrics& metrics = GetScreenMetrics();
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(metrics.screenWidth, metrics.screenHeight, 32);
    if (!bitmap) {
        ShowWarning(kScreenCanvasFatalCaption, kScreenCanvasFatalText);
        return false;
    }
    dc_.SelectBitmap(bitmap.get());
    bitmap_ = std::move(bitmap);
    width = metrics.screenWidth;
    height = metrics.screenHeight;
    Clear();
    return true;
}
