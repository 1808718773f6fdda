#pragma once

#include <cassert>
#include <vector>

#include "common/vector2.h"

// A square table with one entry per ordered pair of a list's critters, in one flat array:
// the entry for (a, b), read as critter a looking at critter b, lies at a + b * n.
template <class Entry>
class PairTable {
  public:
    // n by n entries, every one set to fill. Allocates; only the list's Add calls it.
    void Reset(int n, const Entry& fill) {
        n_ = n;
        entries_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), fill);
    }

    int Size() const { return n_; }

    Entry& At(int a, int b) {
        assert(a >= 0 && a < n_ && b >= 0 && b < n_);
        return entries_[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * n_];
    }
    const Entry& At(int a, int b) const {
        assert(a >= 0 && a < n_ && b >= 0 && b < n_);
        return entries_[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * n_];
    }

  private:
    int n_ = 0;
    std::vector<Entry> entries_;
};

// Distance and offset between two critters, refreshed once per world step. New entries and
// the diagonal hold distance 0 and offset (1, 0).
struct Separation {
    double distance = 0.0;
    Vector2 offset{1.0, 0.0};  // position of b minus position of a: from a toward b
};

using SeparationTable = PairTable<Separation>;
// The amount added to a's score each time a touches b; 0 unless the demo set it.
using ScoreTable = PairTable<int>;
