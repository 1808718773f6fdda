/*
 * Divides by the time really elapsed, not by a nominal second, so a late call does not inflate the
 * rate.
 */
#include "platform/qt/rate_meter.h"

std::optional<double> RateMeter::Count() {
    if (!clock_.isValid())
        clock_.start();
    return CountAt(clock_.elapsed());
}

std::optional<double> RateMeter::CountAt(long long msSinceStart) {
    ++events_;
    const long long elapsed = msSinceStart - periodStart_;
    if (elapsed < 1000)
        return std::nullopt;
    // Events at 0, 500 and 1000 ms give 3 * 1000 / 1000 = 3.0; the next period starts at 1000.
    const double rate = events_ * 1000.0 / static_cast<double>(elapsed);
    events_ = 0;
    periodStart_ = msSinceStart;
    return rate;
}
