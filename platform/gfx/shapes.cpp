#include <algorithm>
#include <optional>

#include "platform/gfx/dc.h"
#include "platform/gfx/ellipse_spans.h"
#include "platform/gfx/span_painter.h"

namespace {

// Draws the rows of an ellipse, or of a wedge of it when one is given: the inside with the
// brush, the outline ring (the ellipse minus the ellipse shrunk by the pen width) with the pen.
// Every pixel is filled once, by one painter.
// A box with its corners put in order and clamped.
struct Box {
    std::int64_t left, top, right, bottom;
};

Box ClampedBox(int left, int top, int right, int bottom) {
    return {ClampCoordinate(std::min(left, right)), ClampCoordinate(std::min(top, bottom)),
            ClampCoordinate(std::max(left, right)), ClampCoordinate(std::max(top, bottom))};
}

void DrawEllipseFigure(Bitmap& bitmap, const DcState& state, const Box& box, const Wedge* wedge) {
    const EllipseSpans outer(box.left, box.top, box.right, box.bottom);
    if (outer.IsEmpty())
        return;
    const bool outlined = state.pen.style == PenStyle::Solid;
    const bool filled = state.brush.style == BrushStyle::Solid;
    if (!outlined && !filled)
        return;
    const std::int64_t penWidth = outlined ? std::max(state.pen.width, 1) : 0;
    // The shrunk box shares the centre, so the inner ellipse lies inside the outer one.
    // A pen as wide as half the box leaves an empty inner box: all outline.
    const std::int64_t innerLeft = box.left + penWidth;
    const std::int64_t innerTop = box.top + penWidth;
    const EllipseSpans inner(innerLeft, innerTop, std::max(innerLeft, box.right - penWidth),
                             std::max(innerTop, box.bottom - penWidth));

    std::optional<SpanPainter> brush, pen;
    if (filled)
        brush.emplace(bitmap, state.brush.color, state.mixMode);
    if (outlined)
        pen.emplace(bitmap, state.pen.color, state.mixMode);

    // One span of the figure: the part inside the inner ellipse takes the brush, the rest of
    // it (at most one piece on each side) the pen.
    auto fill = [&](std::int64_t y, Span span, bool hasInner, Span in) {
        in.left = std::max(in.left, span.left);
        in.right = std::min(in.right, span.right);
        if (!hasInner || in.left > in.right) {
            if (pen)
                pen->Fill(y, span.left, span.right);
            return;
        }
        if (pen) {
            pen->Fill(y, span.left, in.left - 1);
            pen->Fill(y, in.right + 1, span.right);
        }
        if (brush)
            brush->Fill(y, in.left, in.right);
    };

    auto drawRow = [&](std::int64_t y, Span span, bool hasInner, Span in) {
        if (!wedge) {
            fill(y, span, hasInner, in);
            return;
        }
        Span pieces[Wedge::kMaxRowSpans];
        const int count = wedge->RowSpans(y, span, pieces);
        for (int i = 0; i < count; ++i)
            fill(y, pieces[i], hasInner, in);
    };

    // Rows y and sumY - 1 - y lie mirrored about the centre, and the row computation is
    // symmetric to the last bit (its numerator only changes sign), so both ellipses give the
    // pair the same spans: they are computed once, for the upper row of the pair or for
    // whichever row of it is inside the bitmap. The wedge is not symmetric; it is asked per row.
    const std::int64_t sumY = outer.SumY();
    const std::int64_t first = std::max<std::int64_t>(outer.Top(), 0);
    const std::int64_t end = std::min<std::int64_t>(outer.Bottom(), bitmap.Height());
    for (std::int64_t y = first; y < end; ++y) {
        const std::int64_t mirror = sumY - 1 - y;
        if (mirror < y && mirror >= first)
            continue;  // drawn with its mirror row
        Span span;
        if (!outer.Row(y, span))
            continue;
        span.left = std::max<std::int64_t>(span.left, 0);
        span.right = std::min<std::int64_t>(span.right, bitmap.Width() - 1);
        if (span.left > span.right)
            continue;
        // Without an outline the inner ellipse is the outer one.
        Span in = span;
        const bool hasInner = !outlined || inner.Row(y, in);
        drawRow(y, span, hasInner, in);
        if (mirror > y && mirror < end)
            drawRow(mirror, span, hasInner, in);
    }
}

}  // namespace

void Dc::DrawEllipse(int left, int top, int right, int bottom) {
    if (bitmap_)
        DrawEllipseFigure(*bitmap_, state_, ClampedBox(left, top, right, bottom), nullptr);
}

void Dc::DrawPie(int left, int top, int right, int bottom, int startX, int startY, int endX,
                 int endY) {
    if (!bitmap_)
        return;
    const Box box = ClampedBox(left, top, right, bottom);
    const Wedge wedge(box.left + box.right, box.top + box.bottom, ClampCoordinate(startX),
                      ClampCoordinate(startY), ClampCoordinate(endX), ClampCoordinate(endY));
    DrawEllipseFigure(*bitmap_, state_, box, &wedge);
}
