#pragma once

#include <cstdint>

class QScreen;

// One display frame of screen (the primary screen when null), in nanoseconds, from its refresh
// rate; 60 Hz when the screen reports no rate or an implausible one.
std::int64_t DisplayFramePeriod(const QScreen* screen);

// Frame slots on a monotonic clock (nanoseconds): at most one frame per period. A frame taken
// within two periods of the last keeps the cadence (its slot is one period after the last),
// so a timer that fires a little late does not slow the frames down; after a longer gap the
// slots start again from the frame taken.
class FrameSchedule {
  public:
    // Nanoseconds from now until the next frame may be taken; 0 when it may be taken at once.
    std::int64_t DelayUntilNext(std::int64_t now, std::int64_t period) const;
    // A frame is taken at now.
    void Take(std::int64_t now, std::int64_t period);
    // Forgets the last frame: the next may be taken at once.
    void Reset() { taken_ = false; }

  private:
    bool taken_ = false;
    std::int64_t slot_ = 0;  // the last frame's slot
};
