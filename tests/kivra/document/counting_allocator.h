#pragma once

#include <cstddef>

// Counts the calls of the global operator new (every form) made in this test program while one
// of these lives.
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
