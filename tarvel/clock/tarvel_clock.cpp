#include "tarvel/clock/tarvel_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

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

constexpr const char* kMarkCaption = "Out of _mark Memory!";

void ReportNoMarkStorage() {
    ShowFatal(kMarkCaption, "TarvelClock::Reset");
}

bool TraceFits(double length) {
    // Also false for a length that is not a number (a time step set directly to NaN).
    return length <= static_cast<double>(TarvelClock::kMaxMarkCapacity);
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

double TarvelClock::TraceLength() const {
    return std::trunc(kClockTwoPi / TraceTurnRate() / timeStep);
}

bool TarvelClock::Reset() {
    if (changeDepth_ > 0) {
        resetPending_ = true;
        return true;
    }
    const double length = TraceLength();
    if (!TraceFits(length)) {
        ShowWarning(kMarkCaption, TraceTooLongText(length, "The clock goes on as it was."));
        return false;
    }
    return MakeNewTrace(length < 1.0 ? 1 : static_cast<int>(length));
}

// The new trace storage is obtained before anything changes, so a failure leaves the clock
// (time, tips and the old trace) as it was.
bool TarvelClock::MakeNewTrace(int length) {
    std::vector<PlotPoint> fresh;
    try {
        fresh.reserve(static_cast<std::size_t>(std::min(length, kInitialMarkReserve)));
    } catch (const std::bad_alloc&) {
        ReportNoMarkStorage();
        return false;
    }
    time = 0.0;
    ComputeTips();
    marks.swap(fresh);
    markCapacity = length;
    RecordMark();  // within the reserved storage: cannot fail
    return true;
}

std::optional<double> TarvelClock::TryChange(const std::function<void()>& change) {
    if (changeDepth_ > 0) {
        change();
        return std::nullopt;
    }
    // What a refused change puts back. Time, tips values and trace change only in the Reset at
    // the end, which a refused change does not make; a growth may replace the tips, though.
    std::vector<Hand> keptHands;
    std::vector<PlotPoint> keptTips;
    std::vector<PenUpSpan> keptSpans;
    try {
        keptHands = hands;
        keptTips = tips;
        keptSpans = penUpSpans;
    } catch (const std::bad_alloc&) {
        ShowFatal("Out of Memory!", "TarvelClock::ChangeAsOne");
        return std::nullopt;
    }
    const double keptTimeStep = timeStep;
    const int keptHandCount = handCount;
    const int keptSelectedHand = selectedHand;
    const int keptPresetType = presetType;

    ++changeDepth_;
    resetPending_ = false;
    change();
    --changeDepth_;

    const double length = TraceLength();
    if (!TraceFits(length)) {
        hands.swap(keptHands);
        tips.swap(keptTips);
        penUpSpans.swap(keptSpans);
        timeStep = keptTimeStep;
        handCount = keptHandCount;
        selectedHand = keptSelectedHand;
        presetType = keptPresetType;
        resetPending_ = false;
        return length;
    }
    if (resetPending_) {
        resetPending_ = false;
        Reset();
    }
    return std::nullopt;
}

bool TarvelClock::ChangeAsOne(const std::function<void()>& change) {
    const std::optional<double> refused = TryChange(change);
    if (!refused)
        return true;
    ShowWarning(kMarkCaption, TraceTooLongText(*refused, "The change was not made."));
    return false;
}

std::string TraceTooLongText(double length, const char* notDone) {
    char text[512];
    if (std::isnan(length)) {
        std::snprintf(text, sizeof text,
                      "The length of the trace cannot be worked out from these values. %s",
                      notDone);
    } else {
        std::snprintf(text, sizeof text,
                      "One turn of the slowest hand would take %.0f steps, more than the %d "
                      "points a trace can hold (1 GiB). %s A larger time step or a faster "
                      "slowest hand takes fewer steps.",
                      length, TarvelClock::kMaxMarkCapacity, notDone);
    }
    return text;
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

const TarvelClock::PhaseDirection& TarvelClock::StartDirection(int i) const {
    const std::size_t n = static_cast<std::size_t>(i);
    const double phase = hands[n].phase;
    if (startDirections_.size() <= n) {
        startDirections_.resize(hands.size(),
                                PhaseDirection{phase, std::cos(phase), std::sin(phase)});
    }
    PhaseDirection& d = startDirections_[n];
    // Compared bit for bit: -0 has a sine of its own. (Through memcpy: the WebAssembly build's
    // standard library has no std::bit_cast.)
    std::uint64_t was = 0;
    std::uint64_t now = 0;
    std::memcpy(&was, &d.phase, sizeof was);
    std::memcpy(&now, &phase, sizeof now);
    if (was != now) {
        d.phase = phase;
        d.cos = std::cos(phase);
        d.sin = std::sin(phase);
    }
    return d;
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
    bool changed = false;
    const bool kept = ChangeAsOne([&] { changed = GrowHandCount(count); });
    return changed && kept;
}

// The count and, for a larger one, the grown arrays; false with nothing changed when the
// growth cannot be had.
bool TarvelClock::GrowHandCount(int count) {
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
    ChangeAsOne([&] {
        timeStep = ClampToRange(v, 0.003, 6.0);
        Reset();
    });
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
    ChangeAsOne([&] {
        if (flags & RANDOM_HAND_COUNT)
            SetHandCount(2 + static_cast<int>(RandomBelow(6)));
        for (int i = 0; i < handCount; ++i)
            hands[i].RandomizeHand(flags);
        if (flags & (RANDOM_HAND_COUNT | RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES))
            penUpSpans.clear();
        if (flags != 0)
            Reset();
    });
}

void TarvelClock::ApplyPreset(int type) {
    if (type >= 0 && type < kPresetCount) {
        for (int i = 0; i < capacity(); ++i) {
            PresetHand(type, i, hands[i].rate, hands[i].length);
            hands[i].phase = 0.0;
        }
        presetType = type;
        penUpSpans.clear();
    }
    Reset();
}

bool TarvelClock::SetPenUpSpans(std::vector<PenUpSpan> spans) {
    if (!ArePenUpSpans(spans))
        return false;
    penUpSpans = std::move(spans);
    Reset();
    return true;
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
