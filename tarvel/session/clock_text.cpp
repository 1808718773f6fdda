#include "tarvel/session/clock_text.h"

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"

namespace {

const char* const kClipboard = "Clipboard";

}  // namespace

ClockTextResult PasteClockText(TarvelSession& session, std::string_view text) {
    if (text.size() > kMaxClockFileBytes) {
        ShowWarning(kClipboard, "Can't open file!");
        return ClockTextResult::kTooLong;
    }
    if (!IsClockText(text)) {
        ShowWarning("Paste Clock", "The clipboard holds no clock.");
        return ClockTextResult::kNotAClock;
    }
    const ClockChange change(session, "Paste Clock");
    const ClockFileReading reading = ApplyClockFileText(session.clock, text);
    if (reading.refusedTrace) {
        ShowWarning(kClipboard, TraceTooLongText(*reading.refusedTrace,
                                                 "Nothing was pasted; the clock goes on as it "
                                                 "was."));
        return ClockTextResult::kRefused;
    }
    session.clock.FitView(session.view);
    if (const std::string notice = ClockFileNotice("The clipboard", reading); !notice.empty())
        ShowWarning(kClipboard, notice);
    return ClockTextResult::kApplied;
}
