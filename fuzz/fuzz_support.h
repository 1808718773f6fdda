#pragma once

// What every fuzz target shares: a check that stops the run with a message, and a warning sink
// that keeps the boxes off standard error (libFuzzer runs each target millions of times) while
// telling the target what was reported.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sys/warning.h"

// A broken promise of the code under test: libFuzzer keeps the input that made it abort.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// For the harness's own loops over its data: they are not what the fuzzer explores, and with
// coverage instrumentation they cost as much time as the code under test.
#define FUZZ_NOT_EXPLORED __attribute__((no_sanitize("coverage")))

namespace fuzz {

class QuietSink final : public WarningSink {
  public:
    void Warning(std::string_view caption, std::string_view text) override {
        ++warnings;
        lastCaption = caption;
        lastText = text;
    }
    void Fatal(std::string_view caption, std::string_view text) override {
        ++fatals;
        lastCaption = caption;
        lastText = text;
    }
    // Forgets what was reported before the next input.
    void Reset() {
        warnings = 0;
        fatals = 0;
        lastCaption.clear();
        lastText.clear();
        ClearFatalRequest();
    }

    int warnings = 0;
    int fatals = 0;
    std::string lastCaption;
    std::string lastText;
};

// The one sink of a fuzz target, installed on first use.
inline QuietSink& Sink() {
    static QuietSink sink;
    static const bool installed = (SetWarningSink(&sink), true);
    (void)installed;
    return sink;
}

}  // namespace fuzz
