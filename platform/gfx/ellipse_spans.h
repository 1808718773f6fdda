#pragma once

#include <cstdint>

// Row spans of filled ellipses and pie wedges.
//
// The ellipse is the one inscribed in a box of pixels left <= x < right, top <= y < bottom
// (corners given either way round). A pixel belongs to it when its centre (x + 0.5, y + 0.5)
// lies inside the ellipse; each row's extent is computed once in double precision, so a centre
// lying exactly on the ellipse may fall either way, but the same way every time. To stay in
// integers, positions are taken doubled and relative to the centre: pixel (x, y) sits at X = 2x + 1
// - (left + right), Y = 2y + 1 - (top + bottom).

struct Span {
    std::int64_t left;
    std::int64_t right;  // included
};

class EllipseSpans {
  public:
    EllipseSpans(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    bool IsEmpty() const { return right_ <= left_ || bottom_ <= top_; }
    std::int64_t Top() const { return top_; }
    std::int64_t Bottom() const { return bottom_; }  // first row below the box
    std::int64_t SumX() const { return left_ + right_; }
    std::int64_t SumY() const { return top_ + bottom_; }
    // The span of row y; false when the row holds no pixel.
    bool Row(std::int64_t y, Span& span) const;

  private:
    std::int64_t left_, top_, right_, bottom_;
};

// The wedge of a pie: the directions from the centre swept counter-clockwise as seen on the
// screen from the ray through the start point to the ray through the end point, including the
// start ray and excluding the end ray, or every direction when the two rays coincide.
// Directions are compared exactly (cross products of integers). The centre pixel, when a pixel
// centre falls on it, counts as pointing along +x, as atan2(0, 0) = 0 does; so a wedge and the
// one with start and end swapped share no pixel and together make the whole ellipse.
class Wedge {
  public:
    // sumX, sumY: left + right and top + bottom of the box; start and end points in pixels.
    Wedge(std::int64_t sumX, std::int64_t sumY, std::int64_t startX, std::int64_t startY,
          std::int64_t endX, std::int64_t endY);

    bool IsFull() const { return full_; }
    // Whether the doubled centred position (X, Y) lies in the wedge.
    bool Contains(std::int64_t X, std::int64_t Y) const;

    // The part of row y between columns left and right (included) that lies in the wedge, as at
    // most kMaxRowSpans spans from left to right; returns how many.
    static constexpr int kMaxRowSpans = 5;
    int RowSpans(std::int64_t y, Span row, Span out[kMaxRowSpans]) const;

  private:
    struct Direction {
        std::int64_t x, y;  // y up
    };
    static Direction FromPoint(std::int64_t X, std::int64_t Y);
    // 0 for directions within half a turn counter-clockwise from the start ray, 1 beyond.
    int HalfTurn(Direction d) const;

    std::int64_t sumX_, sumY_;
    Direction start_, end_;
    bool full_;
};
