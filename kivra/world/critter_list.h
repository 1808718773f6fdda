#pragma once

#include <memory>
#include <vector>

#include "common/vector2.h"
#include "kivra/world/critter.h"
#include "kivra/world/pair_table.h"

class Dc;
class World;
class WorldWindow;

// All critters of one document's world, in a fixed order, owned. Element i has index i, its
// row and column in the separation and score tables.
//
// A world step is these passes, run by the document in this order:
//   UpdateSeparations, HandleContacts, StepAll, (the world's Tick, the background), DrawAll.
// The chasers' searches in StepAll therefore use the positions from before anyone moved,
// while the spring and gravity kinds read their partners' live positions. Once the list is
// built, a step allocates nothing: the tables are reallocated only after an Add.
class CritterList {
  public:
    CritterList() = default;
    CritterList(const CritterList&) = delete;
    CritterList& operator=(const CritterList&) = delete;

    // Takes ownership and appends; returns the element. Adding a critter that already is an
    // element is a programming error (an assertion; without assertions it is refused: null,
    // nothing changes, and the list keeps its one ownership). The first critter added becomes
    // the focus. Both tables become n by n: every separation (0, (1, 0)) until the next
    // refresh, every score 0, so scores are set after the last Add. The tables are sized once
    // at their first use after the Adds, so that building a list of n critters allocates them
    // once rather than n times. A null critter is ignored.
    Critter* Add(std::unique_ptr<Critter> critter);

    // Takes element i out of the list and hands it back; the elements after it move down one
    // index, and both tables lose row and column i while every other pair keeps its entries
    // (scores included, unlike Add). A removed focus passes to the new element 0 (null when
    // none is left). Other critters' links to it are the caller's to drop first. An index
    // outside [0, count) changes nothing and gives null.
    std::unique_ptr<Critter> Remove(int i);

    int Count() const { return static_cast<int>(elements_.size()); }

    // Element i. An index outside [0, count) is a programming error: it shows the warning
    // "Parenthesis operator out of range in CritterList" (caption "CRITTER") and yields
    // element 0, or null when the list is empty.
    Critter* operator()(int i) const;

    // The critter whose score the Score dialog shows: the first one added unless set.
    Critter* Focus() const { return focus_; }
    // Only an element of this list (or null) can be the focus.
    void SetFocus(Critter* critter);

    void SetWorld(World& world);
    // Randomize on every critter, in list order.
    void RandomizeAll();

    // Pass 1: distance and offset of every pair from the current positions; each pair's
    // square root is taken once and shared by both directions.
    void UpdateSeparations();
    // Pass 2: each unordered pair once (larger index first) whose distance is at most the sum
    // of the radii touches both ways, i then j. Active flags are not consulted and nothing
    // separates the pair, so an overlap of k steps scores k times. The number of pairs that
    // touched.
    int HandleContacts();
    // Pass 3: Update on every active critter, in list order.
    void StepAll();
    // Draw on every active critter, in list order, so later critters cover earlier ones.
    void DrawAll(Dc& canvas, const WorldWindow& window);
    // SetSpriteScale on every critter, active or not.
    void RescaleSprites(double sx, double sy);

    // Lookups in the tables as of the last refresh; both critters must be elements.
    double Distance(const Critter& a, const Critter& b) const;
    Vector2 Offset(const Critter& a, const Critter& b) const;  // from a toward b
    int Score(const Critter& a, const Critter& b) const;
    // Entry (a, b) of the score table, by indices.
    void SetScore(int a, int b, int value);

    // The candidate nearest to self, never self itself; ties keep the earlier candidate.
    // Null when there is no candidate other than self.
    Critter* Nearest(const Critter& self, const CritterLinks& candidates) const;
    // Nearest with every element as a candidate.
    Critter* NearestOfAll(const Critter& self) const;

    // Sizes the tables to the elements now if Adds have changed them (fresh entries), so that
    // the steps that follow allocate nothing; whoever builds a list calls it at the end.
    void EnsureTables() const;

    const SeparationTable& Separations() const;
    const ScoreTable& Scores() const;

  private:
    bool IsElement(const Critter& critter) const;

    std::vector<std::unique_ptr<Critter>> elements_;
    Critter* focus_ = nullptr;
    // Sized lazily (EnsureTables), hence mutable: a lookup after an Add sees the fresh tables.
    mutable SeparationTable separations_;
    mutable ScoreTable scores_;
    mutable bool tablesStale_ = false;
};
