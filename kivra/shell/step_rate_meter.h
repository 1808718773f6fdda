#pragma once

#include <QElapsedTimer>

#include <QSize>

// Counts idle passes that stepped a document and writes the rate to standard error once a
// second, as "kivra: N steps/s, view W x H" with the active view's size (switched on by
// KIVRA_COUNT_STEPS=1, for measuring the loop).
class StepRateMeter {
  public:
    void Count(QSize view);

  private:
    QElapsedTimer since_;
    long steps_ = 0;
};
