#pragma once

#include <vector>

#include "platform/sys/beep.h"

// Records every beep asked for while it lives, in order, instead of passing it on.
// Tests use it to check which sounds a world step makes.
class BeepCapture final : public BeepSink {
  public:
    BeepCapture() : previous_(SetBeepSink(this)) {}
    ~BeepCapture() override { SetBeepSink(previous_); }
    BeepCapture(const BeepCapture&) = delete;
    BeepCapture& operator=(const BeepCapture&) = delete;

    void Beep(BeepKind kind) override { beeps.push_back(kind); }

    std::vector<BeepKind> beeps;

  private:
    BeepSink* previous_;
};
