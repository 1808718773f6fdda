#include "tarvel/clock/tarvel_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/clock_random.h"
#include "tarvel/clock/permute_buffer.h"
#include "tarvel/clock/presets.h"

namespace {

constexpr int kInitialCapacity = 20;
constexpr int kNewHandFlags = RANDOM_COLORS | RANDOM_LENGTHS | RANDOM_PHASES;

// The default rate of hand i: 1, -1, 2, -2, 3, ...
double AlternatingRate(int i) {
    const int magnitude = i / 2 + 1;
    return i % 2 == 0 ? magnitude : -magnitude;
}

// Below lo, or not a number: lo. Above hi: hi.
double ClampToRange(double v, double lo, double hi) {
    if (!(v >= lo))
        return lo;
    if (v > hi)
        return hi;
    return v;
}

void ReportNoMarkStorage() {
    ShowFatal("Out of _mark Memory!", "TarvelClock::Reset");
}

}  // namespace

TarvelClock::TarvelClock(int count) : handCount(std::clamp(count, 1, kInitialCapacity)) {
    try {
        hands.resize(kInitialCapacity);
    } catch (const std::bad_alloc&) {
        BecomeEmpty();
        ShowFatal("Out of Memory!", "TarvelClock::TarvelClock");
        return;
    }
    for (int i = 0; i < kInitialCapacity; ++i) {
        hands[i].rate = AlternatingRate(i);
        hands[i].RandomizeHand(kNewHandFlags);
    }
    try {
        tips.resize(kInitialCapacity);
        markCapacity = static_cast<int>(kClockTwoPi / timeStep);
        marks.reserve(static_cast<std::size_t>(std::min(markCapacity, kInitialMarkReserve)));
    } catch (const std::bad_alloc&) {
        BecomeEmpty();
        ShowFatal("Out of Memory!", "TarvelClock::TarvelClock");
        return;
    }
    // The trace starts as one mark at the origin, so a clock whose first Reset fails still
    // holds a valid trace.
    marks.push_back(PlotPoint{});
    Reset();
}

// A clock whose storage could not be had: no hands, no tips, no marks. Every operation still
// works on it; growing the hand count gives it hands again.
void TarvelClock::BecomeEmpty() {
    hands.clear();
    tips.clear();
    marks.clear();
    handCount = 0;
    selectedHand = 0;
    markCapacity = 0;
}

double TarvelClock::TraceTurnRate() const {
    double m = 1000000.0;
    for (int i = 0; i < handCount; ++i) {
        const double rate = hands[i].rate;
        // Written so that a rate that is not a number fails the test and is skipped like 0.
        if (rate != 0.0 && std::fabs(rate) < m)
            m = std::fabs(rate);
    }
    if (m < 0.0000001)
        m = 0.0000001;
    if (m > 1.0)
        m = 1.0;
    return m;
}

std::optional<int> TarvelClock::TraceLength() const {
    const double length = std::trunc(kClockTwoPi / TraceTurnRate() / timeStep);
    // Also refuses a length that is not a number (a time step set directly to NaN).
    if (!(length <= static_cast<double>(kMaxMarkCapacity)))
        return std::nullopt;
    return length < 1.0 ? 1 : static_cast<int>(length);
}

void TarvelClock::Reset() {
    // The new trace storage is obtained before anything changes, so a failure leaves the
    // clock (time, tips and the old trace) as it was.
    const std::optional<int> length = TraceLength();
    std::vector<PlotPoint> fresh;
    bool obtained = length.has_value();
    if (obtained) {
        try {
            fresh.reserve(static_cast<std::size_t>(std::min(*length, kInitialMarkReserve)));
        } catch (const std::bad_alloc&) {
            obtained = false;
        }
    }
    if (!obtained) {
        ReportNoMarkStorage();
        return;
    }

    time = 0.0;
    ComputeTips();
    marks.swap(fresh);
    markCapacity = *length;
    RecordMark();  // within the reserved storage: cannot fail
}

void TarvelClock::Step() {
    time = time + timeStep;
    ComputeTips();
    if (markCount() < markCapacity)
        RecordMark();
}

void TarvelClock::ComputeTips() {
    double x = origin.x;
    double y = origin.y;
    for (int i = 0; i < handCount; ++i) {
        const Hand& hand = hands[i];
        const double angle = hand.rate * time + hand.phase;
        x = x + hand.length * std::cos(angle);
        y = y + hand.length * std::sin(angle);
        tips[i].x = x;
        tips[i].y = y;
    }
}

void TarvelClock::RecordMark() {
    if (marks.size() == marks.capacity()) {
        const std::size_t grown = std::min(static_cast<std::size_t>(markCapacity),
                                           std::max<std::size_t>(marks.capacity() * 2, 1));
        try {
            marks.reserve(grown);
        } catch (const std::bad_alloc&) {
            // Cut the trace here: it counts as complete, so no later Step tries again.
            markCapacity = markCount();
            ReportNoMarkStorage();
            return;
        }
    }
    PlotPoint mark;
    mark.SetPosition(LastTip());
    marks.push_back(mark);
}

const PlotPoint& TarvelClock::LastTip() const {
    return handCount > 0 ? tips[handCount - 1] : origin;
}

bool TarvelClock::SetHandCount(int count) {
    if (count <= 0)
        return false;
    if (count > capacity()) {
        if (count > kMaxHandCapacity)
            return false;
        std::vector<Hand> grownHands;
        std::vector<PlotPoint> grownTips;
        try {
            grownHands.reserve(static_cast<std::size_t>(count));
            grownTips.resize(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            return false;
        }
        grownHands.assign(hands.begin(), hands.end());
        for (int i = capacity(); i < count; ++i) {
            Hand hand;
            hand.rate = AlternatingRate(i);
            hand.RandomizeHand(kNewHandFlags);
            grownHands.push_back(hand);
        }
        hands.swap(grownHands);
        tips.swap(grownTips);
    }
    handCount = count;
    if (selectedHand >= handCount)
        selectedHand = handCount - 1;
    Reset();
    return true;
}

bool TarvelClock::AddHands(int delta) {
    const long long count = static_cast<long long>(handCount) + delta;
    if (count > std::numeric_limits<int>::max())
        return false;
    return SetHandCount(static_cast<int>(count));
}

void TarvelClock::SetTimeStep(double v) {
    timeStep = ClampToRange(v, 0.003, 6.0);
    Reset();
}

void TarvelClock::SelectHand(int i) {
    if (i >= 0 && i < handCount)
        selectedHand = i;
}

bool TarvelClock::AcceptsHandIndex(int i) const {
    return i >= 0 && i <= handCount && i < capacity();
}

void TarvelClock::SetLength(int i, double v) {
    if (AcceptsHandIndex(i))
        hands[i].length = ClampToRange(v, -1000.0, 1000.0);
}

void TarvelClock::SetRate(int i, double v) {
    if (AcceptsHandIndex(i))
        hands[i].rate = ClampToRange(v, -1000.0, 1000.0);
}

void TarvelClock::SetPhase(int i, double v) {
    if (AcceptsHandIndex(i))
        hands[i].phase = ClampToRange(v, -kClockTwoPi, kClockTwoPi);
}

double TarvelClock::SelectedLength() const {
    return hands.empty() ? 0.0 : hands[selectedHand].length;
}

double TarvelClock::SelectedRate() const {
    return hands.empty() ? 0.0 : hands[selectedHand].rate;
}

double TarvelClock::SelectedPhase() const {
    return hands.empty() ? 0.0 : hands[selectedHand].phase;
}

void TarvelClock::Randomize(int flags) {
    if (flags & RANDOM_HAND_COUNT)
        SetHandCount(2 + static_cast<int>(RandomBelow(6)));
    for (int i = 0; i < handCount; ++i)
        hands[i].RandomizeHand(flags);
    if (flags != 0)
        Reset();
}

void TarvelClock::ApplyPreset(int type) {
    if (type >= 0 && type < kPresetCount) {
        for (int i = 0; i < capacity(); ++i) {
            PresetHand(type, i, hands[i].rate, hands[i].length);
            hands[i].phase = 0.0;
        }
        presetType = type;
    }
    Reset();
}

void TarvelClock::Permute() {
    PermuteBuffer& order = PermuteBuffer::Instance();
    if (!order.permute(handCount))
        return;
    std::vector<Hand> reordered;
    try {
        reordered.reserve(static_cast<std::size_t>(capacity()));
    } catch (const std::bad_alloc&) {
        ShowFatal("Out of Memory!", "TarvelClock::Permute");
        return;
    }
    for (int j = 0; j < handCount; ++j)
        reordered.push_back(hands[order[j]]);
    for (int j = handCount; j < capacity(); ++j)
        reordered.push_back(hands[j]);
    hands.swap(reordered);
    Reset();
}
