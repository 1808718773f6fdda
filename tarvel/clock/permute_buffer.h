#pragma once

#include <vector>

// A random permutation of 0 ... count - 1, kept until the next one is made. The clock uses the
// one process-wide instance to reorder its hands; the storage only grows.
class PermuteBuffer {
  public:
    // The instance the whole program shares: empty at start, released at exit.
    static PermuteBuffer& Instance();

    // Draws a new permutation into entries 0 ... count - 1 by taking, for i = 0 ... count - 1,
    // element RandomBelow(count - i) out of the list of the numbers not taken yet. That is
    // exactly count generator steps (the last draw, RandomBelow(1), still takes one); count <= 0
    // takes none. Entries at and beyond count keep what an earlier, larger call left.
    // Storage that cannot be had is fatal ("Out Of Memory"); the buffer then keeps its
    // previous entries and false is returned.
    bool permute(int count);

    // Entry at index. Outside 0 ... Size() - 1 the result is 0, after a warning
    // ("Index Out Of Range") when the buffer holds entries, or a fatal error
    // ("PermuteBuffer Is Empty") when it holds none.
    int operator[](int index) const;

    int Size() const { return size_; }

  private:
    int size_ = 0;              // entries held; only grows
    std::vector<int> entries_;  // exactly size_ elements
};
