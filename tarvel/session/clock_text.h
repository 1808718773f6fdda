#pragma once

#include <string_view>

#include "tarvel/clock/clock_file.h"  // IsClockText

class TarvelSession;

// A clock shared as text: the parameter file's own text (clock_file.h), put on and taken from
// the clipboard by the desktop program.

enum class ClockTextResult {
    kApplied,
    kTooLong,    // longer than a parameter file is read
    kNotAClock,  // IsClockText is false
};

// Takes a clock from text as Open takes it from a file, as one change of the session's history:
// the values applied through the parameter-file reader, the clock Reset and the view fitted.
// Text longer than kMaxClockFileBytes gets the warning Open gives for such a file ("Can't open
// file!", caption "Clipboard"); text that is no clock gets "The clipboard holds no clock."
// (caption "Paste Clock"). Either way nothing changes.
ClockTextResult PasteClockText(TarvelSession& session, std::string_view text);
