#pragma once

// The short system sounds. A chaser that reaches its prey asks for the warning sound, one that
// is reached by a predator for the default sound, on every world step while that holds. The
// desktop programs install a sink that plays them; without one, the headless sink only counts
// them, so batch runs and tests stay silent.

enum class BeepKind { Warning, Default };

class BeepSink {
  public:
    virtual ~BeepSink() = default;
    virtual void Beep(BeepKind kind) = 0;
};

// Installs a sink; nullptr restores the headless default. Returns the previous sink.
BeepSink* SetBeepSink(BeepSink* sink);

void Beep(BeepKind kind);

// How many beeps of a kind reached the headless default since the process started.
long HeadlessBeepCount(BeepKind kind);
