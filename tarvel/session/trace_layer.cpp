#include "tarvel/session/trace_layer.h"

#include "platform/gfx/blit.h"
#include "platform/gfx/pen_brush.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// The trace's pen, as the clock's Draw makes it.
constexpr int kTracePenWidth = 2;
constexpr int kLayerBits = 8;

void Segment(Dc& dc, const PlotPoint& from, const PlotPoint& to) {
    dc.MoveTo(from.windowX, from.windowY);
    dc.LineTo(to.windowX, to.windowY);
}

}  // namespace

bool TraceLayer::Rebuild(const TarvelClock& clock, int width, int height, Color background) {
    drawnMarks_ = 0;
    closed_ = false;
    if (!bitmap_ || bitmap_->Width() != width || bitmap_->Height() != height) {
        dc_.SelectBitmap(nullptr);
        bitmap_.reset();
        bitmap_ = Bitmap::Create(width, height, kLayerBits);
        if (!bitmap_)
            return false;
        dc_.SelectBitmap(bitmap_.get());
    }
    // The layer holds two colours only, the canvas's and the trace's white: 8-bit indices into
    // a palette of exactly those keep it at a quarter of the canvas's memory, and copying it
    // back gives the very colours. On a tie (a white canvas) both are index 0, still exact.
    bitmap_->Palette()[0] = background;
    bitmap_->Palette()[1] = kWhite;
    dc_.FillRect({0, 0, width, height}, background);
    AddSegments(clock, nullptr);
    return true;
}

// Index 0 is the canvas colour and 1 the trace's white (both 0 on a white canvas).
void TraceLayer::RestoreInto(Bitmap& canvas, const PixelRect& area) const {
    if (bitmap_)
        TwoColourBlt(canvas, *bitmap_, area);
}

void TraceLayer::Extend(const TarvelClock& clock, Dc& canvas) {
    AddSegments(clock, &canvas);
}

// The polyline starts with a line from the first mark to itself, as the whole trace's does.
void TraceLayer::AddSegments(const TarvelClock& clock, Dc* canvas) {
    const int count = clock.markCount();
    const bool closes = count > 0 && count == clock.markCapacity && !closed_;
    if (drawnMarks_ >= count && !closes)
        return;
    const Pen pen = SolidPen(kTracePenWidth * clock.penScale, kWhite);
    dc_.SelectPen(pen);
    if (canvas)
        canvas->SelectPen(pen);
    for (int i = drawnMarks_; i < count; ++i) {
        const PlotPoint& from = clock.marks[i == 0 ? 0 : i - 1];
        Segment(dc_, from, clock.marks[i]);
        if (canvas)
            Segment(*canvas, from, clock.marks[i]);
    }
    drawnMarks_ = count;
    if (closes) {
        Segment(dc_, clock.marks[count - 1], clock.marks[0]);
        if (canvas)
            Segment(*canvas, clock.marks[count - 1], clock.marks[0]);
        closed_ = true;
    }
    dc_.SelectPen(kWhitePen);
    if (canvas)
        canvas->SelectPen(kWhitePen);
}
