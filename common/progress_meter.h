#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// A progress bar for a long run of a command-line program, drawn on standard error only when
// that is a terminal (a log file or a pipe gets nothing): frames or runs done of the total,
// the rate, and the time left, redrawn in place at most ten times a second.
//
//   [##########----------]  500/1000 frames   41.7/s   0:12 left
class ProgressMeter {
  public:
    // Whether long runs show the bar; off by default, so that library users and tests see
    // nothing. A command-line program turns it on when its standard error is a terminal.
    static void ShowOnTerminal(bool show);
    static bool Shown();

    // unit names what is counted ("frames", "runs").
    ProgressMeter(long long total, std::string unit);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // done of the total are finished; redraws when the last drawing is old enough.
    void Update(long long done);
    // Clears the bar's line (a run that ends, completed or not, leaves no bar behind).
    void Finish();

  private:
    using Clock = std::chrono::steady_clock;

    long long total_;
    std::string unit_;
    Clock::time_point start_;
    Clock::time_point drawn_;
    bool shown_;
    bool anyDrawn_ = false;
};

// The bar's text for done of total after elapsed seconds (no line end): a pure function, so
// that its look is tested without a terminal. The time left is shown once a rate is known.
std::string ProgressLine(long long done, long long total, double elapsedSeconds,
                         const std::string& unit);
