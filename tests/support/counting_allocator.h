#pragma once

#include <cstddef>

// Counts the calls of the global operator new (every form) made in this test program while one
// of these lives, so that a test can tell that a hot path allocates nothing. Nested counters
// each count from their own start.
//
// The program gets this operator new by linking the test_support library and using this
// class; it is the same replacement that FailLargeAllocations (failing_allocator.h) works
// through, so a program can use both.
class CountAllocations {
  public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    std::size_t Count() const;

  private:
    std::size_t start_;
    bool wasCounting_;
};
