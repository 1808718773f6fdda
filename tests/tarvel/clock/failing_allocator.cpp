#include "tests/tarvel/clock/failing_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <new>

// Replaces the program's global operator new and delete (the plain and array forms; the
// aligned forms keep their own allocator). Allocation goes to malloc, so the sanitizers
// still see every block.

namespace {

std::size_t g_failFrom = SIZE_MAX;

void* Allocate(std::size_t size) {
    if (size >= g_failFrom)
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

FailLargeAllocations::FailLargeAllocations(std::size_t bytes) : previous_(g_failFrom) {
    g_failFrom = bytes;
}

FailLargeAllocations::~FailLargeAllocations() {
    g_failFrom = previous_;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
