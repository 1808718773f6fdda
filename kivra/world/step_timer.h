#pragma once

// Measures the real seconds a world step takes. After a Restart the first measurement is made
// over the `period` steps that follow, so a new step is known soon. A timer that only measures
// (Tick()) then stays finished until the next Restart. A timer that keeps measuring
// (Tick(true), for a world whose time step follows the measurements) goes on over blocks of
// `period` steps and takes each new figure as the average over a span of whole blocks lasting
// at least kMinSpanSeconds: a single block at thousands of steps a second lasts well under a
// millisecond, too short to stand for the steps around it (paints, other windows' work).
class StepTimer {
  public:
    explicit StepTimer(int period_) : period(period_) {}

    static constexpr double kMinSpanSeconds = 0.25;

    // startClock = now, count = 0; the next measurement is over the next `period` steps.
    void Restart();
    // Counts one step; true when secondsPerStep has just been measured anew.
    bool Tick(bool keepMeasuring = false);

    int count = 0;                 // steps since the block began; at most period
    int period;                    // steps in a block
    double secondsPerStep = 0.01;  // last measurement
    double startClock = 0;         // seconds since process start when the block began

  private:
    bool FinishFirstBlock(double elapsed, bool keepMeasuring);
    bool FinishLaterBlock(double elapsed);
    void BeginBlock(double now);

    bool measuredSinceRestart_ = false;
    double spanSeconds_ = 0;  // the finished blocks since the last figure
    int spanSteps_ = 0;
};
