#include "kivra/world/score_table.h"

#include <algorithm>
#include <cassert>

void ScoreTable::Reset(int n) {
    n_ = n;
    // Clearing an empty map would still wipe all its buckets: n Adds would cost n times that.
    if (!entries_.empty())
        entries_.clear();
}

void ScoreTable::Set(int a, int b, int value) {
    assert(a >= 0 && a < n_ && b >= 0 && b < n_);
    if (value == 0)
        entries_.erase(Key(a, b));
    else
        entries_[Key(a, b)] = value;
}

void ScoreTable::RemoveIndex(int i) {
    assert(i >= 0 && i < n_);
    std::unordered_map<std::uint64_t, int> kept;
    kept.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
        int a = static_cast<int>(key >> 32);
        int b = static_cast<int>(key & 0xffffffffu);
        if (a == i || b == i)
            continue;
        if (a > i)
            --a;
        if (b > i)
            --b;
        kept.emplace(Key(a, b), value);
    }
    entries_ = std::move(kept);
    --n_;
}

std::vector<ScoreEntry> ScoreTable::Entries() const {
    std::vector<ScoreEntry> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        out.push_back({static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu), value});
    std::sort(out.begin(), out.end(), [](const ScoreEntry& x, const ScoreEntry& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    return out;
}
