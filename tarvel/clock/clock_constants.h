#pragma once

// The clock program's own values of pi and 2 pi. They are deliberately not full precision:
// every angle, preset and trace length of the clock is computed with these, and a saved
// figure only reproduces when the same values are used.
constexpr double kClockPi = 3.1415926;
constexpr double kClockTwoPi = 6.2831852;
