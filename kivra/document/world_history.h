#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "kivra/document/world_snapshot.h"

class CKivraDoc;

// How much of a run the history keeps: the last maxSeconds of world time (the sum of the
// steps' |dt|) or maxBytes of memory, whichever is reached first, at a checkpoint every
// checkpointInterval steps.
struct WorldHistorySettings {
    int checkpointInterval = 64;
    double maxSeconds = 60.0;
    std::size_t maxBytes = std::size_t{64} << 20;
};

// The kept past of one document's world, for stepping back and scrubbing: a snapshot every K
// steps and the dt each step was run with. The steps are deterministic given their dt, so any
// kept step is had again by restoring the checkpoint at or before it and running the steps in
// between with their recorded dt: the world is then bit for bit the world as it was.
//
// Going back and then stepping on replaces the future that was kept. Once the history holds
// its bound, recording allocates nothing: the oldest checkpoint's storage takes the next one.
class WorldHistory {
  public:
    struct Checkpoint {
        std::uint64_t serial = 0;  // unique within the history's life; never 0
        std::int64_t step = 0;
        WorldSnapshot state;
        // Steps step + 1, step + 2, ...: the dt each ran with, and the world's dt after it
        // (which a measurement or the run speed may have changed).
        struct StepDt {
            double used;
            double after;
        };
        std::vector<StepDt> dts;
        double seconds = 0.0;  // the sum of |used| over dts, added up in their order
        std::size_t bytes = 0;
    };

    // A place in the kept run: a step as reached through one checkpoint. After an edit two
    // checkpoints may hold the same step (the world before the edit and after it), so a step
    // alone does not say which run it belongs to.
    struct Position {
        std::uint64_t checkpoint = 0;  // the checkpoint's serial; 0: before anything kept
        std::int64_t step = 0;
    };

    // What a cut takes away: the kept steps after a position, for Rejoin to put back.
    class Future {
      public:
        bool Empty() const { return later_.empty() && tail_.empty(); }
        std::size_t Bytes() const;

      private:
        friend class WorldHistory;
        Position from_;
        bool whole_ = false;                    // everything kept (the cut lay before it)
        std::vector<Checkpoint::StepDt> tail_;  // the steps after from_ in its checkpoint
        std::vector<Checkpoint> later_;         // the checkpoints after that one
        std::int64_t last_ = 0;
    };

    explicit WorldHistory(const WorldHistorySettings& settings = {});

    const WorldHistorySettings& Settings() const { return settings_; }
    // New settings drop what is kept.
    void SetSettings(const WorldHistorySettings& settings);

    // Drops everything and keeps the document's present state as the first checkpoint: after
    // the world was replaced (a new demo, a file opened, an edit).
    void Restart(const CKivraDoc& doc);
    void Clear();
    bool Empty() const { return checkpoints_.empty(); }

    // After the document ran one step with dt (world.dt is what it is after the step): the step is
    // kept (replacing whatever was kept after the step before it). A step that does not follow the
    // present one (the world was replaced behind the history's back) restarts the history at the
    // document's state.
    void Record(const CKivraDoc& doc, double dt);

    // The kept steps: FirstStep() ... LastStep(), as the document's step count; Current() is
    // the one the document shows.
    std::int64_t FirstStep() const;
    std::int64_t LastStep() const { return last_; }
    std::int64_t Current() const { return current_; }

    // Puts the document at a kept step (clamped into the kept range): the world as it was
    // then, the random generator and the wanderers' steering included. The pause state, the
    // view settings and the background stay; the canvas is redrawn. False when nothing is
    // kept.
    bool SeekTo(CKivraDoc& doc, std::int64_t step);

    // The present step, as the next step would continue from it.
    Position Present() const;
    // Takes away every kept step after the position (everything, when the position's
    // checkpoint is no longer kept) and returns them; a present beyond the position moves back
    // to it.
    Future CutAfter(const Position& at);
    // Puts a cut future back behind the kept steps, which must end where the cut was made; the
    // present is then the document's step. False, with the history restarted at the document's
    // state, when the future no longer fits (what it followed has been dropped meanwhile).
    bool Rejoin(Future future, const CKivraDoc& doc);
    // The world was changed in place at the present step (an edit): the present becomes a
    // checkpoint of its own, so that a replay through it shows the change. Whatever was kept
    // after the present goes (cut it first to keep it). Nothing happens while nothing is kept.
    void Edited(const CKivraDoc& doc);

    // Memory each kept step takes elsewhere (the measurement row kept beside it), counted
    // toward maxBytes with the history's own: the bound is the two together.
    void SetBytesBesideEachStep(std::size_t bytes);
    // Memory the history holds (with what is kept beside its steps), and the world seconds its
    // steps span.
    std::size_t Bytes() const { return bytes_; }
    double Seconds() const;
    std::size_t CheckpointCount() const { return checkpoints_.size(); }

  private:
    void AddCheckpoint(const CKivraDoc& doc);
    void TruncateAfter(std::int64_t step);
    void Evict();
    std::size_t BytesOf(const Checkpoint& c) const;
    static void ResizeDts(Checkpoint& c, std::size_t count);
    // Seconds() is summed once and then kept up to date by the steps recorded and the
    // checkpoints evicted, which happen at every step: summing all kept steps there would make
    // a step's cost grow with the history. Any other change leaves the count for another range
    // of steps, and the next Seconds() sums afresh.
    void KeepSecondsCount(double seconds) const;

    WorldHistorySettings settings_;
    // Ascending steps. A deque, so that evicting the oldest moves none of the others.
    std::deque<Checkpoint> checkpoints_;
    std::vector<Checkpoint> spare_;  // evicted, their storage kept for the next ones
    std::int64_t current_ = 0;
    std::int64_t last_ = 0;
    std::size_t bytes_ = 0;
    std::size_t besideEachStep_ = 0;
    struct SecondsCount {
        std::int64_t first = -1;
        std::int64_t last = -1;
        std::size_t checkpoints = 0;
        double seconds = 0.0;
    };
    mutable SecondsCount secondsCount_;  // the kept steps' seconds, for the range it names
    std::uint64_t nextSerial_ = 1;
};
