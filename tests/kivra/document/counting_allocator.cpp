#include "counting_allocator.h"

#include <cstdlib>
#include <new>

// Replaces the program's global operator new and delete (the plain and array forms; the
// aligned forms keep their own allocator, and nothing here uses them). Allocation goes to
// malloc, so the sanitizers still see every block.

namespace {

bool g_counting = false;
std::size_t g_count = 0;

void* Allocate(std::size_t size) {
    if (g_counting)
        ++g_count;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

CountAllocations::CountAllocations() : start_(g_count), wasCounting_(g_counting) {
    g_counting = true;
}

CountAllocations::~CountAllocations() {
    g_counting = wasCounting_;
}

std::size_t CountAllocations::Count() const {
    return g_count - start_;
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
