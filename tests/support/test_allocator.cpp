/*
 * Each form of new goes through Allocate, which counts the request, may refuse it by its size and
 * then takes it from malloc; each form of delete goes to free. The scoped classes set the shared
 * globals when made and put them back when destroyed, so nested scopes must end in reverse order.
 */
#include <cstdint>
#include <cstdlib>
#include <new>

#include "tests/support/counting_allocator.h"
#include "tests/support/failing_allocator.h"

// The one replacement of the program's global operator new and delete (the plain and array
// forms, throwing and nothrow) behind both allocation seams. The state is plain globals: the
// test programs run on one thread.

namespace {

std::size_t g_failFrom = SIZE_MAX;
int g_grantsLeft = 0;
int g_refused = 0;
bool g_counting = false;
std::size_t g_count = 0;

void* Allocate(std::size_t size) {
    if (g_counting)
        ++g_count;
    // Requests of the limit or more use up the grants first: with a limit of 1000 and a grant of
    // 2, two such requests succeed and the third throws. Smaller ones leave the grants alone.
    if (size >= g_failFrom) {
        if (g_grantsLeft == 0) {
            ++g_refused;
            throw std::bad_alloc();
        }
        --g_grantsLeft;
    }
    // malloc(0) may return null, but new must give a real pointer, so zero asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

FailLargeAllocations::FailLargeAllocations(std::size_t bytes, int grant)
    : previousLimit_(g_failFrom), previousGrant_(g_grantsLeft), previousRefused_(g_refused) {
    g_failFrom = bytes;
    g_grantsLeft = grant;
    g_refused = 0;
}

FailLargeAllocations::~FailLargeAllocations() {
    g_failFrom = previousLimit_;
    g_grantsLeft = previousGrant_;
    // Refusals of an inner scope count for the outer one too: 2 before and 3 inside give 5.
    g_refused = previousRefused_ + g_refused;
}

int FailLargeAllocations::Refused() const {
    return g_refused;
}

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
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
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
