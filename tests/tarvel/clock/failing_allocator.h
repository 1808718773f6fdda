#pragma once

#include <cstddef>

// While one of these lives, every operator new of at least `bytes` bytes in this test program
// throws std::bad_alloc, as when storage cannot be had. Smaller requests (GoogleTest's own,
// the warning capture's) still succeed, so the tests can watch what the code does about it.
class FailLargeAllocations {
  public:
    explicit FailLargeAllocations(std::size_t bytes);
    ~FailLargeAllocations();
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;

  private:
    std::size_t previous_;
};
