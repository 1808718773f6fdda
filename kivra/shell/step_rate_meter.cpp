/*
 * Counts calls and prints their average rate to standard error, starting its clock at the first
 * call.
 */
#include "kivra/shell/step_rate_meter.h"

#include <cstdio>

void StepRateMeter::Count(QSize view) {
    if (!since_.isValid())
        since_.start();
    ++steps_;
    const qint64 elapsed = since_.elapsed();
    // The division uses the real elapsed time: 150 steps in 1200 ms print as 125.
    if (elapsed >= 1000) {
        std::fprintf(stderr, "kivra: %.0f steps/s, view %d x %d\n", steps_ * 1000.0 / elapsed,
                     view.width(), view.height());
        std::fflush(stderr);
        steps_ = 0;
        since_.restart();
    }
}
