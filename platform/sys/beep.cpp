/*
 * Forwards each beep to the one installed sink, which is a counting one until a program installs
 * its own.
 */
#include "platform/sys/beep.h"

namespace {

class CountingBeepSink final : public BeepSink {
  public:
    void Beep(BeepKind kind) override {
        if (kind == BeepKind::Warning)
            warnings += 1;
        else
            defaults += 1;
    }

    long warnings = 0;
    long defaults = 0;
};

CountingBeepSink g_countingSink;
BeepSink* g_sink = &g_countingSink;

}  // namespace

BeepSink* SetBeepSink(BeepSink* sink) {
    BeepSink* previous = g_sink;
    // Keeps g_sink from ever being null, so Beep() can call it unchecked.
    g_sink = sink ? sink : &g_countingSink;
    return previous;
}

void Beep(BeepKind kind) {
    g_sink->Beep(kind);
}

// Reads the counting sink even while another is installed; beeps sent to that other one are not
// included.
long HeadlessBeepCount(BeepKind kind) {
    return kind == BeepKind::Warning ? g_countingSink.warnings : g_countingSink.defaults;
}
