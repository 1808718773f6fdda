#pragma once

#include <vector>

#include "common/vector2.h"

// The critters' positions at the start of a step, sorted into square cells, so that contacts
// and nearest critters are found among neighbours instead of among all pairs. The grid only
// narrows the search: every distance is still computed as the all-pairs passes compute it, so
// what it finds is what they find, to the last bit.
//
// The cell side is at least twice every radius but the largest few (kBigCritters): two such
// critters that touch lie in neighbouring cells. Larger critters are "big" and are tested
// against every other critter. The side grows with the positions' spread (about one critter a
// cell), which also bounds the cells by 3n + 1. A world the grid cannot hold safely (too few
// critters to pay, a position or radius that is not finite) is left to the all-pairs passes:
// Build returns false.
class PositionGrid {
  public:
    static constexpr int kBigCritters = 16;

    // positions and radii by element index; allocates only while the critters grow. evenFew
    // builds it for however few critters there are (to compare it with the all-pairs passes).
    bool Build(const std::vector<Vector2>& positions, const std::vector<double>& radii,
               bool evenFew = false);
    void Clear() { valid_ = false; }
    bool Valid() const { return valid_; }

    // A radius above this is big: its critter's contacts lie beyond the neighbouring cells.
    double SmallRadius() const { return smallRadius_; }
    double CellSide() const { return cell_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int CellColumn(int i) const { return cellOf_[static_cast<std::size_t>(i)] % columns_; }
    int CellRow(int i) const { return cellOf_[static_cast<std::size_t>(i)] / columns_; }

    // The elements in cell (column, row), in ascending index; the cell must exist.
    const int* CellBegin(int column, int row) const {
        return order_.data() + cellStart_[static_cast<std::size_t>(column + row * columns_)];
    }
    const int* CellEnd(int column, int row) const {
        return order_.data() + cellStart_[static_cast<std::size_t>(column + row * columns_ + 1)];
    }

  private:
    bool valid_ = false;
    double cell_ = 1.0;
    double smallRadius_ = 0.0;
    Vector2 origin_;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<int> cellOf_;      // by element
    std::vector<int> cellStart_;   // by cell, one more than the cells: where each cell's run starts
    std::vector<int> order_;       // the elements sorted by cell, ascending index within a cell
    std::vector<double> scratch_;  // the radii, to find the largest few
};
