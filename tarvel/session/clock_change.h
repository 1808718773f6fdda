#pragma once

#include <optional>
#include <string>

#include "tarvel/session/clock_history.h"

class TarvelSession;

// One change to the session's clock or view, as the user makes it: made on the stack before the
// change, it takes the state; when it goes out of scope it records that state in the session's
// history if the settings differ now (a change that changed nothing leaves no undo step).
//
//     {
//         const ClockChange change(session, "Preset Square");
//         session.clock.ApplyPreset(type);
//         session.clock.FitView(session.view);
//     }
//
// The name says what the change is, in the Edit menu's words ("Undo Preset Square").
//
// Storage for the history that cannot be had is fatal ("Out of Memory!"), as every storage
// failure of the clock program is; the change itself stands.
class ClockChange {
  public:
    explicit ClockChange(TarvelSession& session, std::string name = std::string());
    ~ClockChange();
    ClockChange(const ClockChange&) = delete;
    ClockChange& operator=(const ClockChange&) = delete;

  private:
    TarvelSession& session_;
    std::optional<ClockState> before_;  // none when it could not be taken
    std::string name_;
};
