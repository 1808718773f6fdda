#include "tarvel/session/tarvel_session.h"

#include <new>
#include <utility>

#include "common/random.h"
#include "platform/sys/warning.h"

namespace {

constexpr int kStartHands = 5;

// The generator is seeded before the clock draws its random hands.
TarvelClock SeededClock(std::optional<std::uint32_t> seed) {
    if (seed)
        SeedRandom(*seed);
    else
        SeedRandomFromTime();
    return TarvelClock(kStartHands);
}

}  // namespace

TarvelSession::TarvelSession(std::optional<std::uint32_t> seed, int width, int height)
    : clock(SeededClock(seed)), view(10.0, 8.0, 640, 480), canvas(kBlack) {
    clock.FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(width, height);
}

void TarvelSession::Tick() {
    clock.Project(view);
    if (clock.eraseOldImages)
        canvas.Clear();
    clock.Draw(canvas.DC(), view);
    clock.Step();
}

bool TarvelSession::Undo() {
    return history.CanUndo() && Restore(&ClockHistory::Undo, "TarvelSession::Undo");
}

bool TarvelSession::Redo() {
    return history.CanRedo() && Restore(&ClockHistory::Redo, "TarvelSession::Redo");
}

bool TarvelSession::Restore(std::optional<ClockState> (ClockHistory::*take)(ClockState),
                            const char* name) {
    std::optional<ClockState> state;
    try {
        state = (history.*take)(CaptureState(clock, view));
    } catch (const std::bad_alloc&) {
        ShowFatal("Out of Memory!", name);
        return false;
    }
    RestoreState(std::move(*state), clock, view);
    canvas.Clear();
    NoteChange();
    return true;
}

void TarvelSession::NoteChange() {
    ++changeCount;
    if (changed)
        changed();
}
