#include <algorithm>
#include <utility>

#include "platform/gfx/dc.h"
#include "platform/gfx/line_spans.h"
#include "platform/gfx/span_painter.h"

PixelPoint Dc::MoveTo(int x, int y) {
    return std::exchange(state_.position, PixelPoint{x, y});
}

void Dc::DrawLineTo(int x, int y) {
    const PixelPoint from = std::exchange(state_.position, PixelPoint{x, y});
    if (!bitmap_ || state_.pen.style == PenStyle::None)
        return;
    const LineSpans line(ClampCoordinate(from.x), ClampCoordinate(from.y), ClampCoordinate(x),
                         ClampCoordinate(y), state_.pen.width);
    if (line.IsEmpty())
        return;
    const SpanPainter painter(*bitmap_, state_.pen.color, state_.mixMode);
    const std::int64_t first = std::max<std::int64_t>(line.FirstRow(), 0);
    const std::int64_t last = std::min<std::int64_t>(line.LastRow(), bitmap_->Height() - 1);
    for (std::int64_t row = first; row <= last; ++row) {
        std::int64_t left, right;
        if (line.Row(row, left, right))
            painter.Fill(row, left, right);
    }
}
