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
    kRefused,    // its values would need a longer trace than the clock can hold
};

// Takes a clock from text as Open takes it from a file, as one change of the session's history:
// the values applied through the parameter-file reader, the clock Reset and the view fitted.
// Text longer than kMaxClockFileBytes gets the warning Open gives for such a file ("Can't open
// file!", caption "Clipboard"); text that is no clock gets "The clipboard holds no clock."
// (caption "Paste Clock"); values that would need too long a trace get the warning Open gives
// for them (caption "Clipboard"). Each way nothing changes. Text that stops early is applied as
// far as it goes, and the warning says where it stopped (ClockFileNotice, "The clipboard ends at
// line 7, ...").
ClockTextResult PasteClockText(TarvelSession& session, std::string_view text);
