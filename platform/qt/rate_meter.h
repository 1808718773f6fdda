#pragma once

#include <QElapsedTimer>
#include <optional>

// Counts events (world steps, clock ticks) for measuring an idle loop and gives their rate, in
// events a second, once a second or more has passed since the first count or the last rate.
// The time starts at the first count, which counts too.
class RateMeter {
  public:
    // One event at the real time.
    std::optional<double> Count();
    // One event at msSinceStart milliseconds after the first count (that one passes 0).
    std::optional<double> CountAt(long long msSinceStart);

  private:
    QElapsedTimer clock_;
    long long periodStart_ = 0;  // ms since the first count
    long events_ = 0;            // since periodStart_
};
