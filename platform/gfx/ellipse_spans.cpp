#include "platform/gfx/ellipse_spans.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/int_math.h"

namespace {

// std::ceil and std::floor for the values of a row's extent (whole numbers and halves well
// within the 64-bit range): the same results without the library calls, which the baseline
// x86-64 instruction set has no single instruction for.
std::int64_t FloorToInt(double v) {
    const auto t = static_cast<std::int64_t>(v);  // toward zero
    return static_cast<double>(t) > v ? t - 1 : t;
}

std::int64_t CeilToInt(double v) {
    const auto t = static_cast<std::int64_t>(v);
    return static_cast<double>(t) < v ? t + 1 : t;
}

}  // namespace

EllipseSpans::EllipseSpans(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom)
    : left_(std::min(left, right)),
      top_(std::min(top, bottom)),
      right_(std::max(left, right)),
      bottom_(std::max(top, bottom)) {}

bool EllipseSpans::Row(std::int64_t y, Span& span) const {
    if (IsEmpty() || y < top_ || y >= bottom_)
        return false;
    // Inside when (X / A)^2 + (Y / B)^2 <= 1 with A, B the box's width and height; the row's
    // half extent in X is A * sqrt(1 - (Y / B)^2), and 2x + 1 - sumX must stay within it.
    const double q = static_cast<double>(2 * y + 1 - SumY()) / static_cast<double>(bottom_ - top_);
    const double halfX = static_cast<double>(right_ - left_) * std::sqrt(1.0 - q * q);
    const double base = static_cast<double>(SumX() - 1);
    span.left = CeilToInt((base - halfX) / 2.0);
    span.right = FloorToInt((base + halfX) / 2.0);
    return span.left <= span.right;
}

Wedge::Direction Wedge::FromPoint(std::int64_t X, std::int64_t Y) {
    if (X == 0 && Y == 0)
        return {1, 0};
    return {X, -Y};
}

Wedge::Wedge(std::int64_t sumX, std::int64_t sumY, std::int64_t startX, std::int64_t startY,
             std::int64_t endX, std::int64_t endY)
    : sumX_(sumX),
      sumY_(sumY),
      start_(FromPoint(2 * startX - sumX, 2 * startY - sumY)),
      end_(FromPoint(2 * endX - sumX, 2 * endY - sumY)) {
    const std::int64_t cross = start_.x * end_.y - start_.y * end_.x;
    const std::int64_t dot = start_.x * end_.x + start_.y * end_.y;
    full_ = cross == 0 && dot > 0;
}

int Wedge::HalfTurn(Direction d) const {
    const std::int64_t cross = start_.x * d.y - start_.y * d.x;
    const std::int64_t dot = start_.x * d.x + start_.y * d.y;
    return (cross > 0 || (cross == 0 && dot > 0)) ? 0 : 1;
}

bool Wedge::Contains(std::int64_t X, std::int64_t Y) const {
    if (full_)
        return true;
    // Angle from the start ray below the end ray's angle: compare half turns first, then, within
    // the same half turn (less than half a turn apart), the sign of the cross product.
    const Direction d = FromPoint(X, Y);
    const int hd = HalfTurn(d);
    const int he = HalfTurn(end_);
    if (hd != he)
        return hd < he;
    return d.x * end_.y - d.y * end_.x > 0;
}

int Wedge::RowSpans(std::int64_t y, Span row, Span out[kMaxRowSpans]) const {
    if (row.left > row.right)
        return 0;
    if (full_) {
        out[0] = row;
        return 1;
    }
    const std::int64_t Y = 2 * y + 1 - sumY_;
    // Along a row, membership can change only where the row meets the start or the end ray, or
    // at the centre. Each such place gives the first column at or past it and the first column
    // beyond it; between consecutive breaks membership is constant, so one test per piece.
    std::int64_t breaks[4];
    int count = 0;
    auto addCrossing = [&](std::int64_t num, std::int64_t den) {  // where X = num / den
        if (den < 0) {
            num = -num;
            den = -den;
        }
        breaks[count++] = CeilDiv(CeilDiv(num, den) + sumX_ - 1, 2);
        breaks[count++] = CeilDiv(FloorDiv(num, den) + sumX_, 2);
    };
    if (Y == 0) {
        addCrossing(0, 1);
    } else {
        const std::int64_t upY = -Y;
        for (const Direction& d : {start_, end_}) {
            if (d.y != 0 && (d.y > 0) == (upY > 0))
                addCrossing(d.x * upY, d.y);
        }
    }
    for (int i = 1; i < count; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j)
            std::swap(breaks[j - 1], breaks[j]);

    int spans = 0;
    std::int64_t pieceStart = row.left;
    auto addPiece = [&](std::int64_t pieceEnd) {  // columns pieceStart .. pieceEnd - 1
        if (pieceEnd <= pieceStart)
            return;
        if (Contains(2 * pieceStart + 1 - sumX_, Y)) {
            if (spans > 0 && out[spans - 1].right == pieceStart - 1)
                out[spans - 1].right = pieceEnd - 1;
            else
                out[spans++] = {pieceStart, pieceEnd - 1};
        }
        pieceStart = pieceEnd;
    };
    for (int i = 0; i < count; ++i)
        addPiece(std::clamp(breaks[i], pieceStart, row.right + 1));
    addPiece(row.right + 1);
    return spans;
}
