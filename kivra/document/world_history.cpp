#include "kivra/document/world_history.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "kivra/document/kivra_doc.h"
#include "platform/sys/beep.h"

namespace {

// A replay runs steps the user has heard already.
class SilentBeeps final : public BeepSink {
  public:
    SilentBeeps() : previous_(SetBeepSink(this)) {}
    ~SilentBeeps() override { SetBeepSink(previous_); }
    SilentBeeps(const SilentBeeps&) = delete;
    SilentBeeps& operator=(const SilentBeeps&) = delete;
    void Beep(BeepKind) override {}

  private:
    BeepSink* previous_;
};

}  // namespace

WorldHistory::WorldHistory(const WorldHistorySettings& settings) : settings_(settings) {
    settings_.checkpointInterval = std::max(settings_.checkpointInterval, 1);
}

void WorldHistory::SetSettings(const WorldHistorySettings& settings) {
    settings_ = settings;
    settings_.checkpointInterval = std::max(settings_.checkpointInterval, 1);
    Clear();
    spare_.clear();
}

void WorldHistory::Clear() {
    for (Checkpoint& c : checkpoints_)
        spare_.push_back(std::move(c));
    checkpoints_.clear();
    bytes_ = 0;
    current_ = last_ = 0;
}

void WorldHistory::Restart(const CKivraDoc& doc) {
    Clear();
    current_ = last_ = doc.m_nStepCount;
    AddCheckpoint(doc);
}

// The room for a checkpoint's steps counts whole: its steps, and what is kept beside them,
// may fill it up to the next checkpoint.
std::size_t WorldHistory::BytesOf(const Checkpoint& c) const {
    return sizeof(Checkpoint) + SnapshotBytes(c.state) +
           c.dts.capacity() * (sizeof(Checkpoint::StepDt) + besideEachStep_);
}

void WorldHistory::SetBytesBesideEachStep(std::size_t bytes) {
    besideEachStep_ = bytes;
    bytes_ = 0;
    for (Checkpoint& c : checkpoints_) {
        c.bytes = BytesOf(c);
        bytes_ += c.bytes;
    }
    Evict();
}

void WorldHistory::AddCheckpoint(const CKivraDoc& doc) {
    const double seconds = Seconds();
    Checkpoint c;
    if (!spare_.empty()) {
        c = std::move(spare_.back());
        spare_.pop_back();
    }
    c.serial = nextSerial_++;
    c.step = doc.m_nStepCount;
    CaptureWorldInto(doc, c.state);
    c.dts.clear();
    c.seconds = 0.0;
    c.dts.reserve(static_cast<std::size_t>(settings_.checkpointInterval));
    c.bytes = BytesOf(c);
    bytes_ += c.bytes;
    checkpoints_.push_back(std::move(c));
    KeepSecondsCount(seconds);
    Evict();
}

// The oldest checkpoints go while the rest still span the seconds, or while the bytes are
// over; the newest always stays.
void WorldHistory::Evict() {
    while (checkpoints_.size() > 1) {
        const Checkpoint& front = checkpoints_.front();
        const double frontSeconds = front.seconds;
        const double seconds = Seconds();
        const bool overBytes = bytes_ > settings_.maxBytes;
        const bool overSeconds = seconds - frontSeconds >= settings_.maxSeconds;
        if (!overBytes && !overSeconds)
            break;
        bytes_ -= front.bytes;
        spare_.push_back(std::move(checkpoints_.front()));
        checkpoints_.pop_front();
        KeepSecondsCount(seconds - frontSeconds);
    }
}

void WorldHistory::TruncateAfter(std::int64_t step) {
    while (!checkpoints_.empty() && checkpoints_.back().step > step) {
        bytes_ -= checkpoints_.back().bytes;
        spare_.push_back(std::move(checkpoints_.back()));
        checkpoints_.pop_back();
    }
    if (!checkpoints_.empty()) {
        Checkpoint& c = checkpoints_.back();
        ResizeDts(c, static_cast<std::size_t>(step - c.step));
    }
    last_ = step;
}

// The dts cut to count (or kept), and their seconds added up again.
void WorldHistory::ResizeDts(Checkpoint& c, std::size_t count) {
    c.dts.resize(count);
    c.seconds = 0.0;
    for (const Checkpoint::StepDt& dt : c.dts)
        c.seconds += std::fabs(dt.used);
}

void WorldHistory::Record(const CKivraDoc& doc, double dt) {
    if (checkpoints_.empty() || doc.m_nStepCount != current_ + 1) {
        Restart(doc);
        return;
    }
    if (current_ < last_)
        TruncateAfter(current_);
    const double seconds = Seconds();
    Checkpoint& c = checkpoints_.back();
    current_ = last_ = doc.m_nStepCount;
    if (static_cast<int>(c.dts.size()) < settings_.checkpointInterval) {
        c.dts.push_back({dt, doc.m_world.dt});
        c.seconds += std::fabs(dt);
        KeepSecondsCount(seconds + std::fabs(dt));
        if (static_cast<int>(c.dts.size()) < settings_.checkpointInterval)
            return;
    }
    AddCheckpoint(doc);
}

std::int64_t WorldHistory::FirstStep() const {
    return checkpoints_.empty() ? 0 : checkpoints_.front().step;
}

double WorldHistory::Seconds() const {
    const SecondsCount& count = secondsCount_;
    if (count.first == FirstStep() && count.last == last_ &&
        count.checkpoints == checkpoints_.size())
        return count.seconds;
    double seconds = 0.0;
    for (const Checkpoint& c : checkpoints_)
        for (const Checkpoint::StepDt& dt : c.dts)
            seconds += std::fabs(dt.used);
    KeepSecondsCount(seconds);
    return seconds;
}

void WorldHistory::KeepSecondsCount(double seconds) const {
    secondsCount_ = {FirstStep(), last_, checkpoints_.size(), seconds};
}

bool WorldHistory::SeekTo(CKivraDoc& doc, std::int64_t step) {
    if (checkpoints_.empty())
        return false;
    step = std::clamp(step, FirstStep(), last_);
    // upper_bound finds the first checkpoint beyond step, and the one before it is the start: with
    // checkpoints at 0, 10 and 20, step 14 starts from 10 and replays four steps. The clamp
    // ensures that there is one before it.
    auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), step,
                               [](std::int64_t s, const Checkpoint& c) { return s < c.step; });
    const Checkpoint& c = *(it - 1);

    // The snapshot carries these three as well; they are put back after the replay so that a seek
    // does not undo the present settings.
    const bool running = doc.m_bRunning;
    const int fitMode = doc.m_nFitMode;
    const bool tracking = doc.m_bTracking;
    RestoreWorld(doc, c.state);
    {
        const SilentBeeps silent;
        for (std::int64_t s = c.step; s < step; ++s)
            doc.AdvanceModel(c.dts[static_cast<std::size_t>(s - c.step)].used);
    }
    // The dt a step used and the world's dt after it are recorded separately, so the second is put
    // back here for the next step to start from.
    if (step > c.step)
        doc.m_world.dt = c.dts[static_cast<std::size_t>(step - c.step - 1)].after;
    doc.m_bRunning = running;
    doc.m_nFitMode = fitMode;
    doc.m_bTracking = tracking;
    current_ = step;
    doc.Redraw();
    return true;
}

WorldHistory::Position WorldHistory::Present() const {
    if (checkpoints_.empty())
        return {};
    auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), current_,
                               [](std::int64_t s, const Checkpoint& c) { return s < c.step; });
    if (it == checkpoints_.begin())
        return {};
    return {(it - 1)->serial, current_};
}

std::size_t WorldHistory::Future::Bytes() const {
    std::size_t bytes = tail_.capacity() * sizeof(Checkpoint::StepDt);
    for (const Checkpoint& c : later_)
        bytes += c.bytes;
    return bytes;
}

WorldHistory::Future WorldHistory::CutAfter(const Position& at) {
    secondsCount_ = {};  // the kept steps change other than by one step at the end
    Future future;
    future.from_ = at;
    future.last_ = last_;
    auto it = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                           [&at](const Checkpoint& c) { return c.serial == at.checkpoint; });
    if (it == checkpoints_.end()) {
        // What the position followed is gone: everything kept lies after it.
        future.whole_ = true;
        future.later_.assign(std::make_move_iterator(checkpoints_.begin()),
                             std::make_move_iterator(checkpoints_.end()));
        checkpoints_.clear();
        bytes_ = 0;
        current_ = last_ = 0;
        return future;
    }
    const std::size_t kept =
        static_cast<std::size_t>(std::clamp<std::int64_t>(at.step - it->step, 0, it->dts.size()));
    future.tail_.assign(it->dts.begin() + static_cast<std::ptrdiff_t>(kept), it->dts.end());
    ResizeDts(*it, kept);
    for (auto later = it + 1; later != checkpoints_.end(); ++later) {
        bytes_ -= later->bytes;
        future.later_.push_back(std::move(*later));
    }
    checkpoints_.erase(it + 1, checkpoints_.end());
    last_ = checkpoints_.back().step + static_cast<std::int64_t>(kept);
    current_ = std::min(current_, last_);
    return future;
}

bool WorldHistory::Rejoin(Future future, const CKivraDoc& doc) {
    secondsCount_ = {};
    if (future.whole_) {
        if (!checkpoints_.empty()) {
            Restart(doc);
            return false;
        }
        for (Checkpoint& c : future.later_) {
            bytes_ += c.bytes;
            checkpoints_.push_back(std::move(c));
        }
        last_ = checkpoints_.empty() ? 0 : future.last_;
    } else {
        const bool fits =
            !checkpoints_.empty() && checkpoints_.back().serial == future.from_.checkpoint &&
            last_ == future.from_.step &&
            checkpoints_.back().step + static_cast<std::int64_t>(checkpoints_.back().dts.size()) ==
                last_;
        if (!fits) {
            Restart(doc);
            return false;
        }
        Checkpoint& back = checkpoints_.back();
        back.dts.insert(back.dts.end(), future.tail_.begin(), future.tail_.end());
        ResizeDts(back, back.dts.size());
        bytes_ -= back.bytes;
        back.bytes = BytesOf(back);
        bytes_ += back.bytes;
        for (Checkpoint& c : future.later_) {
            bytes_ += c.bytes;
            checkpoints_.push_back(std::move(c));
        }
        last_ = future.last_;
    }
    if (checkpoints_.empty()) {
        current_ = last_ = 0;
        return true;
    }
    if (doc.m_nStepCount < FirstStep() || doc.m_nStepCount > last_) {
        Restart(doc);
        return false;
    }
    // No eviction here: the present must stay within what is kept. The next checkpoint evicts.
    current_ = doc.m_nStepCount;
    return true;
}

void WorldHistory::Edited(const CKivraDoc& doc) {
    if (checkpoints_.empty())
        return;
    if (current_ < last_)
        TruncateAfter(current_);
    current_ = last_ = doc.m_nStepCount;
    AddCheckpoint(doc);
}
