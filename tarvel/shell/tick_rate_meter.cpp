/*
 * Averages calls over the time really elapsed, so 65 calls in 1300 ms are reported as 50 a second.
 */
#include "tarvel/shell/tick_rate_meter.h"

#include <cstdio>

void TickRateMeter::Count() {
    if (!since_.isValid())
        since_.start();
    ++ticks_;
    const qint64 elapsed = since_.elapsed();
    if (elapsed >= 1000) {
        std::fprintf(stderr, "tarvel: %.0f ticks/s\n", ticks_ * 1000.0 / elapsed);
        std::fflush(stderr);
        ticks_ = 0;
        since_.restart();
    }
}
