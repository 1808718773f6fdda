#include "platform/sys/clock.h"

#include <chrono>
#include <ctime>

namespace {

class SystemClock final : public ClockSource {
  public:
    long MillisecondsSinceStart() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    double SecondsSinceStart() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::int64_t CalendarSeconds() override {
        return static_cast<std::int64_t>(std::time(nullptr));
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Constructed during static initialisation, so "process start" is before main().
SystemClock g_systemClock;
ClockSource* g_clock = &g_systemClock;

}  // namespace

ClockSource* SetClockSource(ClockSource* source) {
    ClockSource* previous = g_clock;
    // Going back to the system clock does not restart it: its count still runs from process start.
    g_clock = source ? source : &g_systemClock;
    return previous;
}

long MillisecondsSinceStart() {
    return g_clock->MillisecondsSinceStart();
}
double SecondsSinceStart() {
    return g_clock->SecondsSinceStart();
}
std::int64_t CalendarSeconds() {
    return g_clock->CalendarSeconds();
}

StillClock::StillClock()
    : milliseconds_(::MillisecondsSinceStart()),
      seconds_(::SecondsSinceStart()),
      previous_(SetClockSource(this)) {}
