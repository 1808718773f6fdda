#pragma once

#include <cstdint>
#include <vector>

#include "common/vector2.h"

// The critters' positions at the start of a step, sorted into square cells, so that contacts
// and nearest critters are found among neighbours instead of among all pairs. The grid only
// narrows the search: every distance is still computed as the all-pairs passes compute it, so
// what it finds is what they find, to the last bit.
//
// The cell side is at least twice every radius but the largest few (kBigCritters): two such
// critters that touch lie in neighbouring cells. Larger critters are "big" and are tested
// against every other critter. Beyond that the side follows where the critters are: it starts
// at about one critter a cell over the positions' spread and shrinks while a critter shares
// its cell with many others (a crowd in a small part of the spread). Only the cells some
// position falls in are kept: in an array over all cells while those are few, else in a hash
// table. A world the grid cannot hold safely (too few critters to pay, a position or radius
// that is not finite) is left to the all-pairs passes: Build returns false.
class PositionGrid {
  public:
    static constexpr int kBigCritters = 16;

    // The elements of one cell, in ascending index.
    struct Run {
        const int* begin;
        const int* end;
    };

    // positions and radii by element index; allocates only while the critters grow. evenFew
    // builds it for however few critters there are (to compare it with the all-pairs passes).
    bool Build(const std::vector<Vector2>& positions, const std::vector<double>& radii,
               bool evenFew = false);
    void Clear() { valid_ = false; }
    bool Valid() const { return valid_; }

    // A radius above this is big: its critter's contacts lie beyond the neighbouring cells.
    double SmallRadius() const { return smallRadius_; }
    double CellSide() const { return cell_; }
    // The cells across and down the positions' spread (most of them empty when hashed).
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int OccupiedCells() const { return occupied_; }
    int CellColumn(int i) const { return column_[static_cast<std::size_t>(i)]; }
    int CellRow(int i) const { return row_[static_cast<std::size_t>(i)]; }

    // The elements in cell (column, row), which must lie within Columns() x Rows(); empty
    // where no position fell.
    Run Cell(int column, int row) const {
        const int c = Find(column, row);
        if (c < 0)
            return {nullptr, nullptr};
        const int* base = order_.data();
        return {base + cellStart_[static_cast<std::size_t>(c)],
                base + cellStart_[static_cast<std::size_t>(c) + 1]};
    }

  private:
    struct Slot {
        std::uint64_t key;
        int cell;  // -1: free
    };
    static std::uint64_t Key(int column, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
               static_cast<std::uint32_t>(row);
    }
    std::size_t SlotOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> hashShift_);
    }
    int Find(int column, int row) const {
        if (dense_)
            return denseCell_[static_cast<std::size_t>(column) +
                              static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)];
        const std::uint64_t key = Key(column, row);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = SlotOf(key);; s = (s + 1) & mask) {
            if (slots_[s].cell < 0 || slots_[s].key == key)
                return slots_[s].cell;
        }
    }
    // Sorts the positions into cells of the given side; returns how many critters a critter
    // shares its cell with, on average (itself included).
    double Assign(const std::vector<Vector2>& positions, double side);
    int CellFor(int column, int row);

    bool valid_ = false;
    double cell_ = 1.0;
    double smallRadius_ = 0.0;
    Vector2 origin_;
    double spreadX_ = 0.0;
    double spreadY_ = 0.0;
    int columns_ = 1;
    int rows_ = 1;
    int occupied_ = 0;
    bool dense_ = true;
    int hashShift_ = 63;
    std::vector<int> column_;      // by element
    std::vector<int> row_;         // by element
    std::vector<int> cellOf_;      // by element: its cell's number among the occupied ones
    std::vector<int> cellStart_;   // by occupied cell, one more: where each cell's run starts
    std::vector<int> order_;       // the elements sorted by cell, ascending index within a cell
    std::vector<int> denseCell_;   // by column + row x columns: the occupied cell's number or -1
    std::vector<Slot> slots_;      // open addressing, a power of two at least twice the elements
    std::vector<double> scratch_;  // the radii, to find the largest few
};
