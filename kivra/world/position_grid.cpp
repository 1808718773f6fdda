#include "kivra/world/position_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Below this many critters the all-pairs passes cost less than sorting them into cells.
constexpr std::size_t kFewCritters = 64;
// Room for rounding: a cell side a little more than twice the small radius keeps touching pairs
// in neighbouring cells even after the cell of each position is computed in doubles.
constexpr double kCellMargin = 1.0 + 1e-6;
// The cells across the spread are at most this many, so a cell number's rounding stays far
// below the margin.
constexpr double kMostCellsAcross = 1048576.0;

}  // namespace

bool PositionGrid::Build(const std::vector<Vector2>& positions, const std::vector<double>& radii,
                         bool evenFew) {
    valid_ = false;
    const std::size_t n = positions.size();
    if (n == 0 || (n < kFewCritters && !evenFew))
        return false;
    Vector2 lo = positions[0];
    Vector2 hi = positions[0];
    for (const Vector2& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    const double spreadX = hi.x - lo.x;
    const double spreadY = hi.y - lo.y;
    if (!std::isfinite(spreadX) || !std::isfinite(spreadY))
        return false;

    // The radius below which all but the kBigCritters largest lie. A radius that is not a
    // number never touches anything (no comparison holds), so it counts as the smallest.
    scratch_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        scratch_[i] = std::isnan(radii[i]) ? -std::numeric_limits<double>::infinity() : radii[i];
    const std::size_t bigOnes = static_cast<std::size_t>(kBigCritters);
    const std::size_t k = n > bigOnes ? n - 1 - bigOnes : 0;
    std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(k),
                     scratch_.end());
    const double small = std::max(0.0, scratch_[k]);
    if (!std::isfinite(small))
        return false;

    const double count = static_cast<double>(n);
    const double widest = std::max(spreadX, spreadY);
    double cell = std::max({2.0 * small * kCellMargin, std::sqrt(spreadX * spreadY / count),
                            widest / count, widest / kMostCellsAcross});
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = widest > 0.0 ? widest : 1.0;
    cell_ = cell;
    smallRadius_ = cell / (2.0 * kCellMargin);
    origin_ = lo;
    columns_ = static_cast<int>(spreadX / cell) + 1;
    rows_ = static_cast<int>(spreadY / cell) + 1;

    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cellOf_.resize(n);
    cellStart_.assign(cells + 1, 0);
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int column = std::min(columns_ - 1, static_cast<int>((positions[i].x - lo.x) / cell));
        const int row = std::min(rows_ - 1, static_cast<int>((positions[i].y - lo.y) / cell));
        const int c = column + row * columns_;
        cellOf_[i] = c;
        ++cellStart_[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    // Filled in ascending index, so each cell's run is in index order; the starts are moved on
    // while filling and put back after.
    for (std::size_t i = 0; i < n; ++i)
        order_[static_cast<std::size_t>(cellStart_[static_cast<std::size_t>(cellOf_[i])]++)] =
            static_cast<int>(i);
    for (std::size_t c = cells; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    valid_ = true;
    return true;
}
