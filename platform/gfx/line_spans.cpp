/*
 * Finds the pixels of a straight line row by row with divisions alone, without walking along it.
 * The constructor reduces the line to direction signs, major and minor lengths and the reach of
 * the pen square. A row query then turns its row into a range of row offsets, that into a range of
 * column offsets, and widens the result by the pen.
 */
#include "platform/gfx/line_spans.h"

#include <algorithm>

#include "platform/gfx/int_math.h"

LineSpans::LineSpans(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width)
    : x0_(x0), y0_(y0) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    sx_ = dx < 0 ? -1 : 1;
    sy_ = dy < 0 ? -1 : 1;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    steep_ = ady > adx;
    major_ = steep_ ? ady : adx;
    minor_ = steep_ ? adx : ady;
    steps_ = major_;
    const std::int64_t w = std::max(width, 1);
    before_ = w / 2;
    after_ = w - 1 - before_;
    if (steps_ == 0)
        return;
    // From (0, 0) to (5, 2) the last step is 4, at offset (2 * 4 * 2 + 5) / 10 = 2, so a one-pixel
    // pen covers rows 0 to 2.
    maxRowOffset_ = steep_ ? steps_ - 1 : MinorOffset(steps_ - 1);
    const std::int64_t lastPointRow = y0_ + sy_ * maxRowOffset_;
    firstRow_ = std::min(y0_, lastPointRow) - before_;
    lastRow_ = std::max(y0_, lastPointRow) + after_;
}

std::int64_t LineSpans::MinorOffset(std::int64_t i) const {
    return FloorDiv(2 * i * minor_ + major_, 2 * major_);
}

void LineSpans::StepsAtOffsets(std::int64_t k0, std::int64_t k1, std::int64_t& first,
                               std::int64_t& last) const {
    // MinorOffset(i) >= k  <=>  2 i minor >= (2k - 1) major, and
    // MinorOffset(i) <= k  <=>  2 i minor <  (2k + 1) major.
    if (minor_ == 0) {
        // Every step has offset 0 here, and the divisions below would divide by zero.
        first = 0;
        last = steps_ - 1;
        return;
    }
    // With major 5 and minor 2, offset 1 gives first = ceil(5 / 4) = 2 and last = ceil(15 / 4) - 1
    // = 3.
    first = std::max<std::int64_t>(0, CeilDiv((2 * k0 - 1) * major_, 2 * minor_));
    last = std::min(steps_ - 1, CeilDiv((2 * k1 + 1) * major_, 2 * minor_) - 1);
}

bool LineSpans::Row(std::int64_t y, std::int64_t& left, std::int64_t& right) const {
    if (steps_ == 0 || y < firstRow_ || y > lastRow_)
        return false;
    // Pixels of the one-pixel line whose squares reach row y lie in rows y - after .. y + before;
    // as row offsets from y0 in the line's own direction:
    std::int64_t k0 = sy_ > 0 ? y - after_ - y0_ : y0_ - y - before_;
    std::int64_t k1 = sy_ > 0 ? y + before_ - y0_ : y0_ - y + after_;
    k0 = std::max<std::int64_t>(k0, 0);
    k1 = std::min(k1, maxRowOffset_);
    if (k0 > k1)
        return false;
    std::int64_t firstColumnOffset, lastColumnOffset;
    if (steep_) {
        // A steep line takes one step per row, so the row offset is itself the step number.
        firstColumnOffset = MinorOffset(k0);
        lastColumnOffset = MinorOffset(k1);
    } else {
        StepsAtOffsets(k0, k1, firstColumnOffset, lastColumnOffset);
    }
    // For a line running left the larger offset is the smaller column, hence the min and max
    // below.
    const std::int64_t a = x0_ + sx_ * firstColumnOffset;
    const std::int64_t b = x0_ + sx_ * lastColumnOffset;
    left = std::min(a, b) - before_;
    right = std::max(a, b) + after_;
    return true;
}
