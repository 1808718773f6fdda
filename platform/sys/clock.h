#pragma once

#include <cstdint>

// Time as the programs see it: real milliseconds since the process started (from a monotonic
// clock, so the step timer measures elapsed real time, not processor time) and the calendar
// time in whole seconds.

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual long MillisecondsSinceStart() = 0;
    virtual std::int64_t CalendarSeconds() = 0;
};

// Installs a clock; nullptr restores the system clock. Returns the previous one.
ClockSource* SetClockSource(ClockSource* source);

long MillisecondsSinceStart();
std::int64_t CalendarSeconds();

// A clock that tests set by hand. Installs itself while it lives.
class ManualClock final : public ClockSource {
  public:
    ManualClock() : previous_(SetClockSource(this)) {}
    ~ManualClock() override { SetClockSource(previous_); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    long MillisecondsSinceStart() override { return milliseconds; }
    std::int64_t CalendarSeconds() override { return calendarSeconds; }

    long milliseconds = 0;
    std::int64_t calendarSeconds = 0;

  private:
    ClockSource* previous_;
};
