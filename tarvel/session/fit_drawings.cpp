#include "tarvel/session/fit_drawings.h"

#include <utility>

#include "tarvel/clock/tarvel_clock.h"

namespace {

bool IsFitOf(const TarvelClock& clock, const FittedDrawing& drawing) {
    if (clock.handCount < 1 || static_cast<std::size_t>(clock.handCount) > drawing.terms.size() ||
        clock.penUpSpans != drawing.spans)
        return false;
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        const FittedHand& term = drawing.terms[i];
        if (hand.rate != term.rate || hand.length != term.length || hand.phase != term.phase)
            return false;
    }
    return true;
}

}  // namespace

void FitDrawings::Add(std::shared_ptr<const FittedDrawing> drawing) {
    drawings_.push_back(std::move(drawing));
    while (drawings_.size() > kKept)
        drawings_.pop_front();
}

std::shared_ptr<const FittedDrawing> FitDrawings::Matching(const TarvelClock& clock) const {
    for (auto it = drawings_.rbegin(); it != drawings_.rend(); ++it) {
        if (IsFitOf(clock, **it))
            return *it;
    }
    return nullptr;
}
