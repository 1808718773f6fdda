#pragma once

#include <QElapsedTimer>

// Counts the main window's ticks and writes the rate to standard error once a second, as
// "tarvel: N ticks/s" (switched on by TARVEL_COUNT_TICKS=1, for measuring the idle loop).
class TickRateMeter {
  public:
    void Count();

  private:
    QElapsedTimer since_;
    long ticks_ = 0;
};
