/*
 * Passes each message to the one installed sink, which is never null, and records fatal ones in a
 * flag of its own, whatever the sink does.
 */
#include "platform/sys/warning.h"

#include <cstdio>

namespace {

class StderrWarningSink final : public WarningSink {
  public:
    void Warning(std::string_view caption, std::string_view text) override {
        // A string_view need not end in a zero byte, so the lengths are passed explicitly, as the
        // int that %.*s requires.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
    }
    void Fatal(std::string_view caption, std::string_view text) override { Warning(caption, text); }
};

StderrWarningSink g_stderrSink;
WarningSink* g_sink = &g_stderrSink;
bool g_fatalRequested = false;

}  // namespace

// The sink is not owned: it must stay alive until another one replaces it.
WarningSink* SetWarningSink(WarningSink* sink) {
    WarningSink* previous = g_sink;
    g_sink = sink ? sink : &g_stderrSink;
    return previous;
}

void ShowWarning(std::string_view caption, std::string_view text) {
    g_sink->Warning(caption, text);
}

void ShowFatal(std::string_view caption, std::string_view text) {
    // Set before the sink runs, so the request already stands while a box is open.
    g_fatalRequested = true;
    g_sink->Fatal(caption, text);
}

bool FatalRequested() {
    return g_fatalRequested;
}
void ClearFatalRequest() {
    g_fatalRequested = false;
}
