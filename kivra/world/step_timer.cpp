/*
 * Averages step time by reading the clock only at Restart and at the last counted step.
 */
#include "kivra/world/step_timer.h"

#include "platform/sys/clock.h"

void StepTimer::Restart() {
    startClock = MillisecondsSinceStart();
    count = 0;
}

bool StepTimer::Tick() {
    if (count >= period)
        return false;
    count += 1;
    if (count < period)
        return false;
    // 1000 ms over a period of 50 gives 0.02.
    secondsPerStep = (MillisecondsSinceStart() - startClock) * 0.001 / period;
    return true;
}
