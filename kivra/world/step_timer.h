#pragma once

// Measures the real seconds a world step takes, once per restart: over the `period` steps
// that follow a Restart, then it stays finished until the next Restart.
class StepTimer {
  public:
    explicit StepTimer(int period_) : period(period_) {}

    // startClock = now, count = 0.
    void Restart();
    // Counts one step; true exactly once per restart, at the period-th step, when
    // secondsPerStep has just been measured.
    bool Tick();

    int count = 0;                 // steps since the last restart; stops at period
    int period;                    // steps measured over
    double secondsPerStep = 0.01;  // last measurement
    long startClock = 0;           // milliseconds since process start at the last restart
};
