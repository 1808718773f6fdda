#include "tarvel/session/clock_text.h"

#include <cstddef>
#include <string>

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"

namespace {

const char* const kClipboard = "Clipboard";

// A size in whole megabytes (MiB), rounded up: "65 MB".
std::string MegabytesText(std::size_t bytes) {
    return std::to_string((bytes + (std::size_t{1} << 20) - 1) >> 20) + " MB";
}

}  // namespace

ClockTextResult PasteClockText(TarvelSession& session, std::string_view text) {
    if (text.size() > kMaxClockFileBytes) {
        ShowWarning(kClipboard, "The clipboard holds " + MegabytesText(text.size()) +
                                    " of text, more than a clock's parameter file can be (" +
                                    MegabytesText(kMaxClockFileBytes) + ").");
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
