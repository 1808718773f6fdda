#include "tarvel/session/clock_history.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Bit for bit: a restored value must be the very value, and -0.0 or a NaN count as set.
bool Same(double a, double b) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool SameHands(const std::vector<Hand>& a, const std::vector<Hand>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].color != b[i].color || !Same(a[i].rate, b[i].rate) ||
            !Same(a[i].length, b[i].length) || !Same(a[i].phase, b[i].phase))
            return false;
    }
    return true;
}

bool SameSpans(const std::vector<PenUpSpan>& a, const std::vector<PenUpSpan>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!Same(a[i].start, b[i].start) || !Same(a[i].end, b[i].end))
            return false;
    }
    return true;
}

bool SameClockSettings(const TarvelClock& a, const TarvelClock& b) {
    return Same(a.timeStep, b.timeStep) && Same(a.origin.x, b.origin.x) &&
           Same(a.origin.y, b.origin.y) && a.handCount == b.handCount &&
           a.selectedHand == b.selectedHand && a.displayStyle == b.displayStyle &&
           a.eraseOldImages == b.eraseOldImages && a.smoothTrace == b.smoothTrace &&
           a.presetType == b.presetType && SameHands(a.hands, b.hands) &&
           SameSpans(a.penUpSpans, b.penUpSpans);
}

bool SameView(const WorldWindow& a, const WorldWindow& b) {
    return a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
           a.pixelCenterX == b.pixelCenterX && a.pixelCenterY == b.pixelCenterY &&
           Same(a.center.x, b.center.x) && Same(a.center.y, b.center.y) &&
           Same(a.halfWidth, b.halfWidth) && Same(a.halfHeight, b.halfHeight) &&
           Same(a.scaleX, b.scaleX) && Same(a.scaleY, b.scaleY) && Same(a.offsetX, b.offsetX) &&
           Same(a.offsetY, b.offsetY) && a.keepAspect == b.keepAspect;
}

}  // namespace

bool ClockState::SameSettings(const TarvelClock& otherClock, const WorldWindow& otherView) const {
    return SameClockSettings(clock, otherClock) && SameView(view, otherView);
}

std::size_t ClockState::Bytes() const {
    return sizeof(ClockState) + clock.hands.capacity() * sizeof(Hand) +
           (clock.tips.capacity() + clock.marks.capacity()) * sizeof(PlotPoint) +
           clock.penUpSpans.capacity() * sizeof(PenUpSpan);
}

ClockState CaptureState(TarvelClock& clock, const WorldWindow& view) {
    std::vector<PlotPoint> trace;
    trace.swap(clock.marks);
    try {
        ClockState state{clock, view};
        trace.swap(clock.marks);
        return state;
    } catch (...) {
        trace.swap(clock.marks);
        throw;
    }
}

void RestoreState(ClockState state, TarvelClock& clock, WorldWindow& view) {
    // Read before the view is overwritten, because the stored state carries the pixel size of its
    // own time: taken at 640 wide and restored into a window 800 wide, the view is set back to
    // 800.
    const int pixelWidth = view.pixelWidth;
    const int pixelHeight = view.pixelHeight;
    clock = std::move(state.clock);
    clock.Reset();
    view = state.view;
    if (view.pixelWidth != pixelWidth || view.pixelHeight != pixelHeight)
        view.SetPixelSize(pixelWidth, pixelHeight);
}

ClockHistory::ClockHistory(std::size_t byteLimit) : byteLimit_(byteLimit) {}

void ClockHistory::SetByteLimit(std::size_t byteLimit) {
    byteLimit_ = byteLimit;
    Trim();
}

void ClockHistory::Record(ClockState before, std::string name) {
    while (!redo_.empty())
        Pop(redo_);
    Push(undo_, {std::move(before), std::move(name)});
    Trim();
}

// The present state goes on first: once it is held, nothing below takes storage (the name moves).
std::optional<ClockState> ClockHistory::Undo(ClockState present) {
    if (undo_.empty())
        return std::nullopt;
    Push(redo_, {std::move(present), std::string()});
    Step back = Pop(undo_);
    redo_.back().name = std::move(back.name);
    Trim();
    return std::move(back.state);
}

std::optional<ClockState> ClockHistory::Redo(ClockState present) {
    if (redo_.empty())
        return std::nullopt;
    Push(undo_, {std::move(present), std::string()});
    Step forward = Pop(redo_);
    undo_.back().name = std::move(forward.name);
    Trim();
    return std::move(forward.state);
}

const std::string& ClockHistory::UndoName() const {
    static const std::string kNone;
    return undo_.empty() ? kNone : undo_.back().name;
}

const std::string& ClockHistory::RedoName() const {
    static const std::string kNone;
    return redo_.empty() ? kNone : redo_.back().name;
}

void ClockHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void ClockHistory::Push(std::deque<Step>& list, Step step) {
    const std::size_t bytes = step.state.Bytes();
    list.push_back(std::move(step));
    bytes_ += bytes;
}

ClockHistory::Step ClockHistory::Pop(std::deque<Step>& list) {
    Step step = std::move(list.back());
    list.pop_back();
    bytes_ -= step.state.Bytes();
    return step;
}

void ClockHistory::Trim() {
    while (bytes_ > byteLimit_ && !undo_.empty()) {
        bytes_ -= undo_.front().state.Bytes();
        undo_.pop_front();
    }
    while (bytes_ > byteLimit_ && !redo_.empty()) {
        bytes_ -= redo_.front().state.Bytes();
        redo_.pop_front();
    }
}
