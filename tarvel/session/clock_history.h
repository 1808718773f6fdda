#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "common/world_window.h"
#include "tarvel/clock/tarvel_clock.h"

// What a change to the clock program can alter, taken whole as a value: the clock (its hands,
// counts, time step, selection, preset and display settings) and the view. The trace is left
// out: it is not a setting, it can hold a gigabyte, and a restored clock starts it again.
struct ClockState {
    TarvelClock clock;  // marks empty; time and tips as they were when it was taken
    WorldWindow view;

    // The same settings to the bit, ignoring what Reset and Step recompute (time, tips, the
    // trace and its capacity).
    bool SameSettings(const TarvelClock& otherClock, const WorldWindow& otherView) const;
    bool SameSettings(const ClockState& other) const {
        return SameSettings(other.clock, other.view);
    }
    // Memory held by this state: the object and the storage of its arrays.
    std::size_t Bytes() const;
};

// Copies the clock without its trace, and the view. The clock lends its trace to nobody: it
// is only set aside for the copy and handed back, also when the copy cannot get its storage
// (std::bad_alloc is passed on).
ClockState CaptureState(TarvelClock& clock, const WorldWindow& view);

// Puts a state back: the clock's settings bit for bit, then Reset (time 0, a new trace), and
// the view as it was, except that it keeps its present pixel size (the window's size is not a
// change the history records). The state is taken by value: a copy, if the caller makes one,
// is made before anything is replaced, and moving it in takes no storage.
void RestoreState(ClockState state, TarvelClock& clock, WorldWindow& view);

// The undo and redo lists of the clock program: the states before each recorded change, and
// the states undone since the last one. As many steps as fit into a byte limit: once both
// lists together hold more than that, the oldest undo states go first, then the farthest redo
// states. A single state larger than the limit is not kept at all.
class ClockHistory {
  public:
    static constexpr std::size_t kDefaultByteLimit = std::size_t{64} << 20;

    explicit ClockHistory(std::size_t byteLimit = kDefaultByteLimit);

    // The limit applies at once, dropping states as above.
    void SetByteLimit(std::size_t byteLimit);
    std::size_t ByteLimit() const { return byteLimit_; }

    // A change was made from the state before; the redo list is cleared. name says what the
    // change was, for the Edit menu ("Preset Square"); it goes with the step when it is undone
    // and redone.
    void Record(ClockState before, std::string name = std::string());
    // The state to go back to, taking the present one onto the redo list; nothing when there
    // is nothing to undo (the present state is then dropped). The only storage taken is the
    // present state's place in the list: when that cannot be had (std::bad_alloc, passed on),
    // both lists stay as they were.
    std::optional<ClockState> Undo(ClockState present);
    // The reverse of Undo.
    std::optional<ClockState> Redo(ClockState present);
    void Clear();

    // What the next Undo and Redo take back and make again; empty when there is none, or the
    // change had no name.
    const std::string& UndoName() const;
    const std::string& RedoName() const;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    std::size_t Bytes() const { return bytes_; }

  private:
    struct Step {
        ClockState state;
        std::string name;  // of the change between this state and the next
    };

    void Push(std::deque<Step>& list, Step step);
    Step Pop(std::deque<Step>& list);
    void Trim();

    std::size_t byteLimit_;
    std::size_t bytes_ = 0;  // held by both lists
    std::deque<Step> undo_;  // oldest first
    std::deque<Step> redo_;  // farthest first: back() is the next to redo
};
