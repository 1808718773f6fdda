#pragma once

#include <cstdint>

// Time as the programs see it: real time since the process started (from a monotonic clock,
// so the step timer measures elapsed real time, not processor time), in whole milliseconds or
// in seconds at the clock's full resolution, and the calendar time in whole seconds.

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual long MillisecondsSinceStart() = 0;
    // A clock that knows no finer time gives its milliseconds.
    virtual double SecondsSinceStart() { return MillisecondsSinceStart() * 0.001; }
    virtual std::int64_t CalendarSeconds() = 0;
};

// Installs a clock; nullptr restores the system clock. Returns the previous one.
ClockSource* SetClockSource(ClockSource* source);

long MillisecondsSinceStart();
// At the resolution of the steady clock (nanoseconds on Linux): a step that takes microseconds
// still measures as more than nothing.
double SecondsSinceStart();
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

// A clock that stands still at the reading it had when it was made (the calendar time goes
// on): whatever is timed against it takes no time. Installs itself while it lives.
class StillClock final : public ClockSource {
  public:
    StillClock();
    ~StillClock() override { SetClockSource(previous_); }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;

    long MillisecondsSinceStart() override { return milliseconds_; }
    double SecondsSinceStart() override { return seconds_; }
    std::int64_t CalendarSeconds() override { return previous_->CalendarSeconds(); }

  private:
    long milliseconds_;
    double seconds_;
    ClockSource* previous_;
};
