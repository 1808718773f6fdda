#include "kivra/world/critter_list.h"

#include <algorithm>

#include <cassert>

#include "platform/sys/warning.h"

namespace {

Critter* AsPointer(Critter* critter) {
    return critter;
}
Critter* AsPointer(const std::unique_ptr<Critter>& critter) {
    return critter.get();
}

// Self is skipped wherever it stands among the candidates, so the result is never self.
// Of candidates at the same distance the earlier one wins.
template <class Candidates>
Critter* NearestAmong(const CritterList& list, const Critter& self, const Candidates& candidates) {
    std::size_t n = candidates.size();
    std::size_t k = 0;
    // Passes over leading self entries so that best starts from a real candidate; reaching the end
    // means there were no candidates but self.
    while (k < n && AsPointer(candidates[k]) == &self)
        ++k;
    if (k == n)
        return nullptr;
    Critter* best = AsPointer(candidates[k]);
    double bestDistance = list.Distance(*best, self);
    for (++k; k < n; ++k) {
        Critter* c = AsPointer(candidates[k]);
        if (c == &self)
            continue;
        double d = list.Distance(*c, self);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

bool CritterList::IsElement(const Critter& critter) const {
    // The index is range-checked before use, and the slot must hold this very object.
    return critter.list == this && critter.index >= 0 && critter.index < Count() &&
           elements_[static_cast<std::size_t>(critter.index)].get() == &critter;
}

Critter* CritterList::Add(std::unique_ptr<Critter> critter) {
    if (critter == nullptr)
        return nullptr;
    // Handing over a critter the list already owns is the caller's error. Without assertions
    // the handover is refused, and the pointer let go rather than freed a second time.
    assert(!IsElement(*critter) && "CritterList::Add: the critter is already an element");
    if (IsElement(*critter)) {
        critter.release();
        return nullptr;
    }
    int n = Count() + 1;
    // Everything that can fail comes first, so a failed Add leaves the elements as they were.
    // The room grows by doubling, so n Adds move the pointers O(n) times in all.
    if (elements_.size() == elements_.capacity())
        elements_.reserve(std::max<std::size_t>(8, 2 * elements_.capacity()));
    Critter* added = critter.get();
    elements_.push_back(std::move(critter));
    added->list = this;
    added->index = n - 1;
    if (focus_ == nullptr)
        focus_ = added;
    separationsFresh_ = true;
    grid_.Clear();
    scores_.Reset(n);
    return added;
}

std::unique_ptr<Critter> CritterList::Remove(int i) {
    const int n = Count();
    if (i < 0 || i >= n)
        return nullptr;
    if (!separationsFresh_)
        refreshed_.erase(refreshed_.begin() + i);
    grid_.Clear();
    scores_.RemoveIndex(i);
    std::unique_ptr<Critter> removed = std::move(elements_[static_cast<std::size_t>(i)]);
    elements_.erase(elements_.begin() + i);
    for (int k = i; k < n - 1; ++k)
        elements_[static_cast<std::size_t>(k)]->index = k;
    removed->list = nullptr;
    removed->index = -1;
    if (focus_ == removed.get())
        focus_ = elements_.empty() ? nullptr : elements_.front().get();
    return removed;
}

Critter* CritterList::operator()(int i) const {
    // A bad index warns but still yields a critter if there is one: with 3 elements, index 3 gives
    // the first. An empty list gives null.
    if (i < 0 || i >= Count()) {
        ShowWarning("CRITTER", "Parenthesis operator out of range in CritterList");
        return elements_.empty() ? nullptr : elements_.front().get();
    }
    return elements_[static_cast<std::size_t>(i)].get();
}

void CritterList::SetFocus(Critter* critter) {
    assert(critter == nullptr || IsElement(*critter));
    focus_ = critter;
}

// A list gets its world once it is built, so room for what a refresh keeps is made here: the
// steps that follow allocate nothing.
void CritterList::SetWorld(World& world) {
    for (auto& critter : elements_)
        critter->world = &world;
    refreshed_.reserve(elements_.size());
    radii_.reserve(elements_.size());
}

void CritterList::RandomizeAll() {
    for (auto& critter : elements_)
        critter->Randomize();
}

int SeparationView::Size() const {
    return list_.Count();
}

Separation SeparationView::At(int a, int b) const {
    return list_.SeparationOf(a, b);
}

// The one expression of a pair's separation: the larger index's position taken from the
// smaller's, its length the distance, the offset turned to point from a toward b.
Separation CritterList::SeparationOf(int a, int b) const {
    assert(a >= 0 && a < Count() && b >= 0 && b < Count());
    if (a == b || separationsFresh_)
        return Separation{};
    const int hi = std::max(a, b);
    const int lo = std::min(a, b);
    const Vector2 off =
        refreshed_[static_cast<std::size_t>(lo)] - refreshed_[static_cast<std::size_t>(hi)];
    const double d = off.Length();
    return {d, a == hi ? off : -off};
}

void CritterList::UpdateSeparations() {
    const std::size_t n = elements_.size();
    refreshed_.resize(n);
    radii_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        refreshed_[i] = elements_[i]->position;
        radii_[i] = elements_[i]->radius;
    }
    separationsFresh_ = false;
    if (pairSearch_ == PairSearch::kAllPairs)
        grid_.Clear();
    else
        grid_.Build(refreshed_, radii_, pairSearch_ == PairSearch::kGrid);
}

int CritterList::HandleContacts() {
    if (!separationsFresh_ && grid_.Valid())
        return HandleContactsInGrid();
    return HandleContactsAllPairs();
}

int CritterList::HandleContactsAllPairs() {
    int touched = 0;
    int n = Count();
    for (int i = 1; i < n; ++i) {
        Critter& ci = *elements_[static_cast<std::size_t>(i)];
        for (int j = 0; j < i; ++j) {
            Critter& cj = *elements_[static_cast<std::size_t>(j)];
            if (SeparationOf(i, j).distance <= ci.radius + cj.radius) {
                ci.Touch(cj);
                cj.Touch(ci);
                ++touched;
            }
        }
    }
    return touched;
}

// The pairs in the all-pairs order: i ascending, and for each i the j below it ascending. A
// small critter's partners lie in the cells around its own or are big; a big one is tested
// against everyone before it. The radii are read now, as the all-pairs pass reads them.
int CritterList::HandleContactsInGrid() {
    const int n = Count();
    const double small = grid_.SmallRadius();
    big_.assign(static_cast<std::size_t>(n), 0);
    bigOnes_.clear();
    for (int i = 0; i < n; ++i) {
        // A radius that is no number touches nothing; only the comparison says so.
        const double r = elements_[static_cast<std::size_t>(i)]->radius;
        if (!(r <= small)) {
            big_[static_cast<std::size_t>(i)] = 1;
            bigOnes_.push_back(i);
        }
    }
    int touched = 0;
    auto touchIfClose = [&](int i, int j) {
        Critter& ci = *elements_[static_cast<std::size_t>(i)];
        Critter& cj = *elements_[static_cast<std::size_t>(j)];
        if (SeparationOf(i, j).distance <= ci.radius + cj.radius)
            touching_.push_back(j);
    };
    for (int i = 1; i < n; ++i) {
        touching_.clear();
        if (big_[static_cast<std::size_t>(i)]) {
            for (int j = 0; j < i; ++j)
                touchIfClose(i, j);
        } else {
            const int column = grid_.CellColumn(i);
            const int row = grid_.CellRow(i);
            for (int y = std::max(0, row - 1); y <= std::min(grid_.Rows() - 1, row + 1); ++y) {
                for (int x = std::max(0, column - 1);
                     x <= std::min(grid_.Columns() - 1, column + 1); ++x) {
                    const PositionGrid::Run run = grid_.Cell(x, y);
                    for (const int* p = run.begin; p != run.end; ++p) {
                        // A cell's run ascends: nothing further in it comes before i.
                        if (*p >= i)
                            break;
                        if (!big_[static_cast<std::size_t>(*p)])
                            touchIfClose(i, *p);
                    }
                }
            }
            for (int j : bigOnes_) {
                if (j >= i)
                    break;
                touchIfClose(i, j);
            }
            std::sort(touching_.begin(), touching_.end());
        }
        Critter& ci = *elements_[static_cast<std::size_t>(i)];
        for (int j : touching_) {
            Critter& cj = *elements_[static_cast<std::size_t>(j)];
            ci.Touch(cj);
            cj.Touch(ci);
            ++touched;
        }
    }
    return touched;
}

void CritterList::StepAll() {
    for (auto& critter : elements_) {
        if (critter->active)
            critter->Update();
    }
}

void CritterList::DrawAll(Dc& canvas, const WorldWindow& window) {
    // Later elements are painted over earlier ones.
    for (auto& critter : elements_) {
        if (critter->active)
            critter->Draw(canvas, window);
    }
}

void CritterList::RescaleSprites(double sx, double sy) {
    for (auto& critter : elements_)
        critter->SetSpriteScale(sx, sy);
}

double CritterList::Distance(const Critter& a, const Critter& b) const {
    assert(IsElement(a) && IsElement(b));
    return SeparationOf(a.index, b.index).distance;
}

Vector2 CritterList::Offset(const Critter& a, const Critter& b) const {
    assert(IsElement(a) && IsElement(b));
    return SeparationOf(a.index, b.index).offset;
}

int CritterList::Score(const Critter& a, const Critter& b) const {
    assert(IsElement(a) && IsElement(b));
    return scores_.At(a.index, b.index);
}

void CritterList::SetScore(int a, int b, int value) {
    bool inRange = a >= 0 && a < Count() && b >= 0 && b < Count();
    assert(inRange);
    if (!inRange)
        return;
    scores_.Set(a, b, value);
}

Critter* CritterList::Nearest(const Critter& self, const CritterLinks& candidates) const {
    return NearestAmong(*this, self, candidates);
}

Critter* CritterList::NearestOfAll(const Critter& self) const {
    if (!separationsFresh_ && grid_.Valid() && IsElement(self)) {
        const int found = NearestOfAllInGrid(self.index);
        return found < 0 ? nullptr : elements_[static_cast<std::size_t>(found)].get();
    }
    return NearestAmong(*this, self, elements_);
}

// Rings of cells around self's cell, nearest first. Every position is finite here, so the
// pass over all elements would return the smallest distance, of equal ones the earliest
// index, and so does this. A critter beyond ring k lies more than k cell sides away along
// one axis; once the best distance is below that (with room for rounding), no critter
// outside can equal or beat it. A critter far from all others (small cells around a crowd
// elsewhere) would look into more cells than there are critters: past that it takes the pass
// over all elements, which returns the same critter.
int CritterList::NearestOfAllInGrid(int self) const {
    const int column = grid_.CellColumn(self);
    const int row = grid_.CellRow(self);
    const double side = grid_.CellSide() * (1.0 - 1e-6);
    const std::int64_t mostLooks = static_cast<std::int64_t>(grid_.OccupiedCells()) + 64;
    std::int64_t looks = 0;
    int best = -1;
    double bestDistance = 0.0;
    auto consider = [&](int x, int y) {
        ++looks;
        const PositionGrid::Run run = grid_.Cell(x, y);
        for (const int* p = run.begin; p != run.end; ++p) {
            if (*p == self)
                continue;
            const double d = SeparationOf(*p, self).distance;
            if (best < 0 || d < bestDistance || (d == bestDistance && *p < best)) {
                best = *p;
                bestDistance = d;
            }
        }
    };
    const int columns = grid_.Columns();
    const int rows = grid_.Rows();
    for (int k = 0;; ++k) {
        const int x0 = column - k;
        const int x1 = column + k;
        const int y0 = row - k;
        const int y1 = row + k;
        for (int x = std::max(0, x0); x <= std::min(columns - 1, x1); ++x) {
            if (y0 >= 0)
                consider(x, y0);
            if (k > 0 && y1 < rows)
                consider(x, y1);
        }
        for (int y = std::max(0, y0 + 1); y <= std::min(rows - 1, y1 - 1); ++y) {
            if (x0 >= 0)
                consider(x0, y);
            if (k > 0 && x1 < columns)
                consider(x1, y);
        }
        if (best >= 0 && bestDistance < k * side)
            return best;
        if (x0 <= 0 && y0 <= 0 && x1 >= columns - 1 && y1 >= rows - 1)
            return best;
        if (looks > mostLooks) {
            const Critter* found =
                NearestAmong(*this, *elements_[static_cast<std::size_t>(self)], elements_);
            return found ? found->index : -1;
        }
    }
}
