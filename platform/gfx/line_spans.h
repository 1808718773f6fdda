#pragma once

#include <cstdint>

// The pixels of a straight line as one span per row.
//
// A one-pixel line from (x0, y0) to (x1, y1) holds one pixel per step along its major axis,
// the start pixel included and the end pixel left out (so a polyline covers each joint once).
// Along the minor axis step i of n lies at round(i * minor / n), halves rounded away from the
// start. A pen of width w > 1 puts a w x w square on each of those pixels, reaching w / 2
// pixels left and up and w - 1 - w / 2 right and down; the union is a single span per row,
// computed in closed form, so nothing is visited twice. A line of length zero holds nothing.
class LineSpans {
  public:
    LineSpans(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width);

    bool IsEmpty() const { return steps_ == 0; }
    // The rows that hold pixels, both ends included.
    std::int64_t FirstRow() const { return firstRow_; }
    std::int64_t LastRow() const { return lastRow_; }
    // The span of row y, both ends included; false when the row holds none.
    bool Row(std::int64_t y, std::int64_t& left, std::int64_t& right) const;

  private:
    // Steps [first, last] whose minor offset lies in [k0, k1] (x-major lines only).
    void StepsAtOffsets(std::int64_t k0, std::int64_t k1, std::int64_t& first,
                        std::int64_t& last) const;
    // Minor offset of step i: round(i * minor / major).
    std::int64_t MinorOffset(std::int64_t i) const;

    std::int64_t x0_, y0_;
    std::int64_t sx_, sy_;         // +1 or -1
    std::int64_t major_, minor_;   // |dx| and |dy|, or |dy| and |dx| for a steep line
    bool steep_;                   // more rows than columns: one pixel per row
    std::int64_t steps_;           // pixels of the one-pixel line
    std::int64_t maxRowOffset_;    // the last step's row offset from y0, in sy_ direction
    std::int64_t before_, after_;  // reach of the pen square left/up and right/down
    std::int64_t firstRow_ = 0, lastRow_ = -1;
};
