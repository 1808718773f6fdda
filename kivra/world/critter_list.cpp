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
    tablesStale_ = true;
    Critter* added = critter.get();
    elements_.push_back(std::move(critter));
    added->list = this;
    added->index = n - 1;
    if (focus_ == nullptr)
        focus_ = added;
    return added;
}

std::unique_ptr<Critter> CritterList::Remove(int i) {
    const int n = Count();
    if (i < 0 || i >= n)
        return nullptr;
    EnsureTables();
    SeparationTable separations;
    ScoreTable scores;
    separations.Reset(n - 1, Separation{});
    scores.Reset(n - 1, 0);
    for (int b = 0, nb = 0; b < n; ++b) {
        if (b == i)
            continue;
        for (int a = 0, na = 0; a < n; ++a) {
            if (a == i)
                continue;
            separations.At(na, nb) = separations_.At(a, b);
            scores.At(na, nb) = scores_.At(a, b);
            ++na;
        }
        ++nb;
    }
    std::unique_ptr<Critter> removed = std::move(elements_[static_cast<std::size_t>(i)]);
    elements_.erase(elements_.begin() + i);
    separations_ = std::move(separations);
    scores_ = std::move(scores);
    for (int k = i; k < n - 1; ++k)
        elements_[static_cast<std::size_t>(k)]->index = k;
    removed->list = nullptr;
    removed->index = -1;
    if (focus_ == removed.get())
        focus_ = elements_.empty() ? nullptr : elements_.front().get();
    return removed;
}

Critter* CritterList::operator()(int i) const {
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

void CritterList::SetWorld(World& world) {
    for (auto& critter : elements_)
        critter->world = &world;
}

void CritterList::RandomizeAll() {
    for (auto& critter : elements_)
        critter->Randomize();
}

void CritterList::EnsureTables() const {
    if (!tablesStale_)
        return;
    const int n = Count();
    separations_.Reset(n, Separation{});
    scores_.Reset(n, 0);
    tablesStale_ = false;
}

const SeparationTable& CritterList::Separations() const {
    EnsureTables();
    return separations_;
}

const ScoreTable& CritterList::Scores() const {
    EnsureTables();
    return scores_;
}

void CritterList::UpdateSeparations() {
    EnsureTables();
    int n = Count();
    for (int i = 1; i < n; ++i) {
        const Vector2& pi = elements_[static_cast<std::size_t>(i)]->position;
        for (int j = 0; j < i; ++j) {
            Vector2 off = elements_[static_cast<std::size_t>(j)]->position - pi;
            double d = off.Length();
            separations_.At(i, j) = {d, off};
            separations_.At(j, i) = {d, -off};
        }
    }
}

int CritterList::HandleContacts() {
    EnsureTables();
    int touched = 0;
    int n = Count();
    for (int i = 1; i < n; ++i) {
        Critter& ci = *elements_[static_cast<std::size_t>(i)];
        for (int j = 0; j < i; ++j) {
            Critter& cj = *elements_[static_cast<std::size_t>(j)];
            if (separations_.At(i, j).distance <= ci.radius + cj.radius) {
                ci.Touch(cj);
                cj.Touch(ci);
                ++touched;
            }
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
    EnsureTables();
    return separations_.At(a.index, b.index).distance;
}

Vector2 CritterList::Offset(const Critter& a, const Critter& b) const {
    assert(IsElement(a) && IsElement(b));
    EnsureTables();
    return separations_.At(a.index, b.index).offset;
}

int CritterList::Score(const Critter& a, const Critter& b) const {
    assert(IsElement(a) && IsElement(b));
    EnsureTables();
    return scores_.At(a.index, b.index);
}

void CritterList::SetScore(int a, int b, int value) {
    bool inRange = a >= 0 && a < Count() && b >= 0 && b < Count();
    assert(inRange);
    if (!inRange)
        return;
    EnsureTables();
    scores_.At(a, b) = value;
}

Critter* CritterList::Nearest(const Critter& self, const CritterLinks& candidates) const {
    return NearestAmong(*this, self, candidates);
}

Critter* CritterList::NearestOfAll(const Critter& self) const {
    return NearestAmong(*this, self, elements_);
}
