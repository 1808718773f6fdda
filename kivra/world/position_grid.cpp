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
// A critter that shares its cell with more than this many (itself included, on average) makes
// the cells smaller, aiming at kAimedSharing; a few tries at most, each O(n).
constexpr double kMostSharing = 4.0;
constexpr double kAimedSharing = 2.0;
constexpr int kShrinkTries = 4;
// While the cells across the spread are at most this many a critter, an array over all of
// them finds a cell faster than hashing.
constexpr double kDenseCellsPerCritter = 3.0;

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
    // The smallest side contacts and the cell numbers' rounding allow, and the side of about
    // one critter a cell over the whole spread.
    double least = std::max(2.0 * small * kCellMargin, widest / kMostCellsAcross);
    double cell = std::max({least, std::sqrt(spreadX * spreadY / count), widest / count});
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = least = widest > 0.0 ? widest : 1.0;
    origin_ = lo;
    spreadX_ = spreadX;
    spreadY_ = spreadY;
    for (int tries = 1;; ++tries) {
        const double sharing = Assign(positions, cell);
        if (sharing <= kMostSharing || cell <= least || tries == kShrinkTries)
            break;
        cell = std::max(least, cell / std::sqrt(sharing / kAimedSharing));
    }
    smallRadius_ = cell_ / (2.0 * kCellMargin);

    const std::size_t cells = static_cast<std::size_t>(occupied_);
    cellStart_.assign(cells + 1, 0);
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        ++cellStart_[static_cast<std::size_t>(cellOf_[i]) + 1];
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

double PositionGrid::Assign(const std::vector<Vector2>& positions, double side) {
    const std::size_t n = positions.size();
    cell_ = side;
    columns_ = static_cast<int>(spreadX_ / side) + 1;
    rows_ = static_cast<int>(spreadY_ / side) + 1;
    const double cells = static_cast<double>(columns_) * static_cast<double>(rows_);
    dense_ = cells <= kDenseCellsPerCritter * static_cast<double>(n) + 1.0;
    if (dense_) {
        denseCell_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
    } else {
        std::size_t size = 2;
        int bits = 1;
        while (size < 2 * n) {
            size *= 2;
            ++bits;
        }
        hashShift_ = 64 - bits;
        slots_.assign(size, Slot{0, -1});
    }
    occupied_ = 0;
    column_.resize(n);
    row_.resize(n);
    cellOf_.resize(n);
    cellStart_.assign(n + 1, 0);  // the counts by cell, for now
    for (std::size_t i = 0; i < n; ++i) {
        const int column =
            std::min(columns_ - 1, static_cast<int>((positions[i].x - origin_.x) / side));
        const int row = std::min(rows_ - 1, static_cast<int>((positions[i].y - origin_.y) / side));
        column_[i] = column;
        row_[i] = row;
        const int c = CellFor(column, row);
        cellOf_[i] = c;
        ++cellStart_[static_cast<std::size_t>(c)];
    }
    double shared = 0.0;
    for (std::size_t c = 0; c < static_cast<std::size_t>(occupied_); ++c)
        shared += static_cast<double>(cellStart_[c]) * static_cast<double>(cellStart_[c]);
    return shared / static_cast<double>(n);
}

// The number of cell (column, row), which becomes occupied if it was not.
int PositionGrid::CellFor(int column, int row) {
    if (dense_) {
        int& c = denseCell_[static_cast<std::size_t>(column) +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)];
        if (c < 0)
            c = occupied_++;
        return c;
    }
    const std::uint64_t key = Key(column, row);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = SlotOf(key);; s = (s + 1) & mask) {
        if (slots_[s].cell < 0) {
            slots_[s] = Slot{key, occupied_++};
            return slots_[s].cell;
        }
        if (slots_[s].key == key)
            return slots_[s].cell;
    }
}
