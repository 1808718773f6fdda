#pragma once

#include <cstddef>

// While one of these lives, every operator new of at least `bytes` bytes in this test program
// throws std::bad_alloc (the nothrow forms give nullptr), as when storage cannot be had.
// Smaller requests (GoogleTest's own, the warning capture's) still succeed, so the tests can
// watch what the code does about it. The first `grant` large requests still succeed, which
// lets a test fail the second of two large allocations (a sprite's mask after its picture).
//
// The program gets this operator new by linking the test_support library and using this
// class (the replacement is shared with CountAllocations). Allocation goes to malloc, so the
// sanitizers still see every block. The aligned forms of operator new are not replaced. Limits
// nest: the innermost one applies until it ends, then the one outside it again.
class FailLargeAllocations {
  public:
    explicit FailLargeAllocations(std::size_t bytes, int grant = 0);
    ~FailLargeAllocations();
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;

    // Large requests refused while this limit applied, so that a test can tell that the
    // failure it means to test did happen.
    int Refused() const;

  private:
    std::size_t previousLimit_;
    int previousGrant_;
    int previousRefused_;
};
