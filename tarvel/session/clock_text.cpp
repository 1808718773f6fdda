/*
 * Checks length first and content second, both before a ClockChange exists, so refused text
 * reaches neither the clock nor the history.
 */
#include "tarvel/session/clock_text.h"

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"

ClockTextResult PasteClockText(TarvelSession& session, std::string_view text) {
    if (text.size() > kMaxClockFileBytes) {
        ShowWarning("Clipboard", "Can't open file!");
        return ClockTextResult::kTooLong;
    }
    if (!IsClockText(text)) {
        ShowWarning("Paste Clock", "The clipboard holds no clock.");
        return ClockTextResult::kNotAClock;
    }
    // Stays alive until the return, so its comparison sees the fitted view too.
    const ClockChange change(session);
    ApplyClockFileText(session.clock, text);
    session.clock.FitView(session.view);
    return ClockTextResult::kApplied;
}
