#include "tarvel/clock/permute_buffer.h"

#include <new>
#include <numeric>

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_random.h"

namespace {

void ReportNoStorage() {
    ShowFatal("Out Of Memory", "PermuteBuffer::permute");
}

}  // namespace

PermuteBuffer& PermuteBuffer::Instance() {
    static PermuteBuffer buffer;
    return buffer;
}

bool PermuteBuffer::permute(int count) {
    if (count <= 0)
        return true;
    // All storage (the work list and, for a larger count, the larger entries) is obtained
    // before the old entries are given up, so a failure leaves the buffer as it was instead of
    // holding a size without entries or entries wiped to zero.
    std::vector<int> remaining;
    std::vector<int> grown;
    try {
        remaining.resize(static_cast<std::size_t>(count));
        if (count > size_)
            grown.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        ReportNoStorage();
        return false;
    }
    if (count > size_) {
        entries_.swap(grown);
        size_ = count;
    }
    std::iota(remaining.begin(), remaining.end(), 0);
    for (int i = 0; i < count; ++i) {
        const auto j = RandomBelow(static_cast<std::uint32_t>(count - i));
        entries_[static_cast<std::size_t>(i)] = remaining[j];
        remaining.erase(remaining.begin() + j);
    }
    return true;
}

int PermuteBuffer::operator[](int index) const {
    if (index >= 0 && index < size_)
        return entries_[static_cast<std::size_t>(index)];
    if (size_ > 0)
        ShowWarning("Index Out Of Range", "PermuteBuffer::operator[]");
    else
        ShowFatal("PermuteBuffer Is Empty", "PermuteBuffer::operator[]");
    return 0;
}
