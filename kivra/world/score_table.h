#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

// One score increment of the table: the amount added to a's score each time a touches b.
struct ScoreEntry {
    int a = 0;
    int b = 0;
    int value = 0;
    bool operator==(const ScoreEntry&) const = default;
};

// The score increments of a list's n critters, one per ordered pair (a, b), read as critter a
// touching critter b. Most pairs score 0, and only the others are kept, so the table costs
// what its non-zero entries cost, however many critters there are.
class ScoreTable {
  public:
    // n critters, every entry 0.
    void Reset(int n);
    int Size() const { return n_; }

    // 0 for a pair without an entry.
    int At(int a, int b) const {
        if (entries_.empty())
            return 0;
        const auto found = entries_.find(Key(a, b));
        return found == entries_.end() ? 0 : found->second;
    }
    // Setting 0 takes the entry out.
    void Set(int a, int b, int value);

    // Critter i leaves: its row and column go, and the critters after it move down one index
    // with their entries.
    void RemoveIndex(int i);

    // The non-zero entries, ordered by a, then b.
    std::vector<ScoreEntry> Entries() const;
    std::size_t EntryCount() const { return entries_.size(); }

  private:
    static std::uint64_t Key(int a, int b) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
               static_cast<std::uint32_t>(b);
    }

    int n_ = 0;
    std::unordered_map<std::uint64_t, int> entries_;
};
