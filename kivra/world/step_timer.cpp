#include "kivra/world/step_timer.h"

#include "platform/sys/clock.h"

void StepTimer::Restart() {
    BeginBlock(SecondsSinceStart());
    measuredSinceRestart_ = false;
    spanSeconds_ = 0;
    spanSteps_ = 0;
}

// A finished timer (one that only measured, or one read from a file) that is to keep measuring
// starts its next block now: the steps since it finished were not counted.
bool StepTimer::Tick(bool keepMeasuring) {
    if (count >= period) {
        if (keepMeasuring) {
            BeginBlock(SecondsSinceStart());
            measuredSinceRestart_ = true;
        }
        return false;
    }
    count += 1;
    if (count < period)
        return false;
    const double now = SecondsSinceStart();
    const double elapsed = now - startClock;
    const bool measured = measuredSinceRestart_ ? FinishLaterBlock(elapsed)
                                                : FinishFirstBlock(elapsed, keepMeasuring);
    if (keepMeasuring)
        BeginBlock(now);
    return measured;
}

// A timer that keeps measuring takes no figure from a block its clock saw no time pass in (a
// clock coarser than the steps): that would make the time step 0 and freeze the world. The
// block counts into the span of the next figure instead.
bool StepTimer::FinishFirstBlock(double elapsed, bool keepMeasuring) {
    measuredSinceRestart_ = true;
    if (keepMeasuring && elapsed <= 0) {
        spanSeconds_ = 0;
        spanSteps_ = period;
        return false;
    }
    secondsPerStep = elapsed / period;
    return true;
}

bool StepTimer::FinishLaterBlock(double elapsed) {
    spanSeconds_ += elapsed;
    spanSteps_ += period;
    if (spanSeconds_ < kMinSpanSeconds)
        return false;
    secondsPerStep = spanSeconds_ / spanSteps_;
    spanSeconds_ = 0;
    spanSteps_ = 0;
    return true;
}

void StepTimer::BeginBlock(double now) {
    startClock = now;
    count = 0;
}
