#pragma once

#include <memory>
#include <vector>

#include "common/vector2.h"
#include "kivra/world/critter.h"
#include "kivra/world/position_grid.h"
#include "kivra/world/score_table.h"

class Dc;
class World;
class WorldWindow;

// Distance and offset between two critters as of the last refresh. Before the first refresh
// after an Add, and between a critter and itself, distance 0 and offset (1, 0).
struct Separation {
    double distance = 0.0;
    Vector2 offset{1.0, 0.0};  // position of b minus position of a: from a toward b
};

class CritterList;

// The separations of every pair, as a table would show them; each entry is computed when read.
class SeparationView {
  public:
    explicit SeparationView(const CritterList& list) : list_(list) {}
    int Size() const;
    Separation At(int a, int b) const;

  private:
    const CritterList& list_;
};

// All critters of one document's world, in a fixed order, owned. Element i has index i, its
// row and column in the score table.
//
// A world step is these passes, run by the document in this order:
//   UpdateSeparations, HandleContacts, StepAll, (the world's Tick, the background), DrawAll.
// The chasers' searches in StepAll therefore use the positions from before anyone moved,
// while the spring and gravity kinds read their partners' live positions. Once the list is
// built and has stepped once, a step allocates nothing.
//
// No table is n by n: the refresh keeps the positions it saw, and a separation is computed from
// them when asked for, by the one expression every reader shares (the larger index's position
// taken from the smaller's, its length the distance), so each pair gives the same bits however
// often it is asked. Contacts and the nearest critter of all are found through a grid of those
// positions, and come out as the passes over all pairs give them.
class CritterList {
  public:
    CritterList() = default;
    CritterList(const CritterList&) = delete;
    CritterList& operator=(const CritterList&) = delete;

    // Takes ownership and appends; returns the element. Adding a critter that already is an
    // element is a programming error (an assertion; without assertions it is refused: null,
    // nothing changes, and the list keeps its one ownership). The first critter added becomes
    // the focus. Every separation is (0, (1, 0)) until the next refresh and every score 0, so
    // scores are set after the last Add. Costs the same at any count (the room for the
    // elements doubles). A null critter is ignored.
    Critter* Add(std::unique_ptr<Critter> critter);

    // Takes element i out of the list and hands it back; the elements after it move down one
    // index, and the separations and scores lose row and column i while every other pair keeps
    // its entries (scores included, unlike Add). A removed focus passes to the new element 0 (null
    // when none is left). Other critters' links to it are the caller's to drop first. An index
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

    // Pass 1: the current positions become the ones every separation is computed from until the
    // next refresh, and the grid over them is built.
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

    // Separations as of the last refresh and scores; both critters must be elements.
    double Distance(const Critter& a, const Critter& b) const;
    Vector2 Offset(const Critter& a, const Critter& b) const;  // from a toward b
    int Score(const Critter& a, const Critter& b) const;
    // Entry (a, b) of the score table, by indices.
    void SetScore(int a, int b, int value);
    Separation SeparationOf(int a, int b) const;

    // The candidate nearest to self, never self itself; ties keep the earlier candidate.
    // Null when there is no candidate other than self.
    Critter* Nearest(const Critter& self, const CritterLinks& candidates) const;
    // Nearest with every element as a candidate.
    Critter* NearestOfAll(const Critter& self) const;

    SeparationView Separations() const { return SeparationView(*this); }
    const ScoreTable& Scores() const { return scores_; }

    // How contacts and the nearest critter of all are searched: through the grid wherever it
    // pays (kAuto), or always over all pairs, or through the grid whenever it can hold the
    // positions. Every choice gives the same results; the others are for comparing them.
    enum class PairSearch { kAuto, kAllPairs, kGrid };
    void SetPairSearch(PairSearch search) { pairSearch_ = search; }

  private:
    bool IsElement(const Critter& critter) const;
    int HandleContactsAllPairs();
    int HandleContactsInGrid();
    int NearestOfAllInGrid(int self) const;

    std::vector<std::unique_ptr<Critter>> elements_;
    Critter* focus_ = nullptr;
    // The positions of the last refresh, by index; not used while separationsFresh_ (after an
    // Add, before the first refresh), when every separation reads (0, (1, 0)).
    std::vector<Vector2> refreshed_;
    bool separationsFresh_ = true;
    ScoreTable scores_;
    PairSearch pairSearch_ = PairSearch::kAuto;
    PositionGrid grid_;  // over refreshed_; cleared when the elements change
    // Kept between steps so that a step allocates nothing once the list has stepped.
    std::vector<double> radii_;
    std::vector<char> big_;
    std::vector<int> bigOnes_;
    std::vector<int> touching_;
};
