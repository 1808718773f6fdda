#include "kivra/document/world_history.h"

#include <algorithm>
#include <cmath>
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

std::size_t WorldHistory::BytesOf(const Checkpoint& c) const {
    return sizeof(Checkpoint) + SnapshotBytes(c.state) +
           c.dts.capacity() * sizeof(Checkpoint::StepDt);
}

void WorldHistory::AddCheckpoint(const CKivraDoc& doc) {
    const double seconds = Seconds();
    Checkpoint c;
    if (!spare_.empty()) {
        c = std::move(spare_.back());
        spare_.pop_back();
    }
    c.step = doc.m_nStepCount;
    CaptureWorldInto(doc, c.state);
    c.dts.clear();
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
        double frontSeconds = 0.0;
        for (const Checkpoint::StepDt& dt : front.dts)
            frontSeconds += std::fabs(dt.used);
        const double seconds = Seconds();
        const bool overBytes = bytes_ > settings_.maxBytes;
        const bool overSeconds = seconds - frontSeconds >= settings_.maxSeconds;
        if (!overBytes && !overSeconds)
            break;
        bytes_ -= front.bytes;
        spare_.push_back(std::move(checkpoints_.front()));
        checkpoints_.erase(checkpoints_.begin());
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
        c.dts.resize(static_cast<std::size_t>(step - c.step));
    }
    last_ = step;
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
    auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), step,
                               [](std::int64_t s, const Checkpoint& c) { return s < c.step; });
    const Checkpoint& c = *(it - 1);

    const bool running = doc.m_bRunning;
    const int fitMode = doc.m_nFitMode;
    const bool tracking = doc.m_bTracking;
    RestoreWorld(doc, c.state);
    {
        const SilentBeeps silent;
        for (std::int64_t s = c.step; s < step; ++s)
            doc.AdvanceModel(c.dts[static_cast<std::size_t>(s - c.step)].used);
    }
    if (step > c.step)
        doc.m_world.dt = c.dts[static_cast<std::size_t>(step - c.step - 1)].after;
    doc.m_bRunning = running;
    doc.m_nFitMode = fitMode;
    doc.m_bTracking = tracking;
    current_ = step;
    doc.Redraw();
    return true;
}
