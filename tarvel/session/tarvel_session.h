#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/screen_canvas.h"
#include "common/world_window.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/session/clock_history.h"

// One running clock program: the clock, the view that maps its world onto pixels, the canvas it
// draws on, and the settings of the dialogs that outlive them. The desktop program's idle loop
// and tarvel-batch both call Tick again and again; menus, dialogs and options change the
// members directly.
//
// The clock and the view are plain values that copy whole, so their state can be taken and put
// back as one value.
class TarvelSession {
  public:
    // As the program's window is created: the generator seeded with seed (from the calendar
    // time when there is none), a clock of 5 hands, the view (half sizes 10 x 8 over 640 x 480
    // pixels) fitted to it, the canvas black at the size of the screen metrics, circles kept
    // round, and then width x height as the view's pixel size. A canvas that cannot be had has
    // shown its fatal box; Tick then draws nothing.
    TarvelSession(std::optional<std::uint32_t> seed, int width, int height);
    TarvelSession(const TarvelSession&) = delete;
    TarvelSession& operator=(const TarvelSession&) = delete;

    // One frame of the run loop: the chain projected through the view, the canvas cleared when
    // erasing old images, the frame drawn, the clock stepped. Allocates nothing but the trace's
    // own growth while it records.
    void Tick();

    // Back to the state before the last change recorded in history (Redo: forward again), the
    // trace restarted and the canvas cleared, as after the change itself. False, changing
    // nothing, when there is no such step. Storage that cannot be had is fatal ("Out of
    // Memory!") and changes nothing.
    bool Undo();
    bool Redo();

    TarvelClock clock;
    WorldWindow view;
    ScreenCanvas canvas;

    // Dialog state that outlives the dialogs: reopening one shows it as it was left.
    int editingField = 0;  // the Parameters field that last notified; 0 = none
    int randomizeFlags = RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_LENGTHS;  // Quick Zap boxes

    // The changes made through ClockChange (clock_change.h), to be undone and redone.
    ClockHistory history;
    // Counts the recorded changes, undos and redos, so that whoever shows something derived
    // from the settings can tell when to work it out again.
    std::uint64_t changeCount = 0;
    // Called after each of them, when set (the window shows the read-out and the Edit menu's
    // states anew).
    std::function<void()> changed;

    // Counts a change and tells whoever listens.
    void NoteChange();

  private:
    bool Restore(std::optional<ClockState> (ClockHistory::*take)(ClockState), const char* name);
};
