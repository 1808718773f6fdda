#include "tarvel/session/trace_layer.h"

#include <algorithm>
#include <cstdint>

#include "common/world_window.h"
#include "platform/gfx/blit.h"
#include "platform/gfx/pen_brush.h"
#include "tarvel/clock/smooth_trace.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/session/figure_boxes.h"

namespace {

// The trace's pen, as the clock's Draw makes it.
constexpr int kTracePenWidth = 2;
constexpr int kLayerBits = 8;

// The window positions a segment passes through, the corners of the box they span.
struct Span {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
    void Add(std::int64_t x, std::int64_t y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

// From one mark to the next (at time index `mark`), through the chain's path between them
// when pieces > 1.
Span Segment(Dc& dc, const TarvelClock& clock, const WorldWindow& view, int mark, int pieces,
             const PlotPoint& from, const PlotPoint& to) {
    Span span{from.windowX, from.windowY, from.windowX, from.windowY};
    dc.MoveTo(from.windowX, from.windowY);
    int px = 0;
    int py = 0;
    ForEachPointBetween(clock, mark, pieces, [&](double x, double y) {
        if (view.WorldToPixel(x, y, px, py)) {
            dc.LineTo(px, py);
            span.Add(px, py);
        }
    });
    dc.LineTo(to.windowX, to.windowY);
    span.Add(to.windowX, to.windowY);
    return span;
}

}  // namespace

bool TraceLayer::Rebuild(const TarvelClock& clock, const WorldWindow& view, int width, int height,
                         Color background) {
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
    AddSegments(clock, view, nullptr);
    return true;
}

// Index 0 is the canvas colour and 1 the trace's white (both 0 on a white canvas).
void TraceLayer::RestoreInto(Bitmap& canvas, const PixelRect& area) const {
    if (bitmap_)
        TwoColourBlt(canvas, *bitmap_, area);
}

void TraceLayer::RestoreTraceInto(Bitmap& canvas, const PixelRect& area) const {
    if (bitmap_)
        ForegroundBlt(canvas, *bitmap_, area);
}

void TraceLayer::Extend(const TarvelClock& clock, const WorldWindow& view, Dc& canvas,
                        std::vector<PixelRect>& drawn) {
    CanvasOut out{canvas, drawn};
    AddSegments(clock, view, &out);
}

// The polyline starts with a line from the first mark to itself, as the whole trace's does.
void TraceLayer::AddSegments(const TarvelClock& clock, const WorldWindow& view, CanvasOut* canvas) {
    const int count = clock.markCount();
    const bool closes = count > 0 && count == clock.markCapacity && !closed_;
    if (drawnMarks_ >= count && !closes)
        return;
    const int pieces = SmoothPieces(clock, view);
    const int penWidth = kTracePenWidth * clock.penScale;
    const Pen pen = SolidPen(penWidth, kWhite);
    dc_.SelectPen(pen);
    if (canvas)
        canvas->dc.SelectPen(pen);
    // The same segment on the canvas, and the box of what it drew there.
    auto onCanvas = [&](int mark, int between, const PlotPoint& from, const PlotPoint& to) {
        if (!canvas)
            return;
        const Span span = Segment(canvas->dc, clock, view, mark, between, from, to);
        const Bitmap* picture = canvas->dc.SelectedBitmap();
        if (!picture)
            return;
        const PixelRect box = PenReach(span.left, span.top, span.right, span.bottom, penWidth,
                                       picture->Width(), picture->Height());
        if (!box.IsEmpty())
            canvas->drawn.push_back(box);
    };
    for (int i = drawnMarks_; i < count; ++i) {
        const int from = i == 0 ? 0 : i - 1;
        const int between = i == 0 ? 1 : pieces;  // the first line is from the mark to itself
        if (!clock.PenDownAfter(from))
            continue;
        Segment(dc_, clock, view, from, between, clock.marks[from], clock.marks[i]);
        onCanvas(from, between, clock.marks[from], clock.marks[i]);
    }
    drawnMarks_ = count;
    if (closes && clock.PenDownAfter(count - 1)) {
        Segment(dc_, clock, view, count - 1, pieces, clock.marks[count - 1], clock.marks[0]);
        onCanvas(count - 1, pieces, clock.marks[count - 1], clock.marks[0]);
    }
    if (closes)
        closed_ = true;
    dc_.SelectPen(kWhitePen);
    if (canvas)
        canvas->dc.SelectPen(kWhitePen);
}
