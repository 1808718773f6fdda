#pragma once

#include "platform/gfx/color.h"

// Which fields Randomize and RandomizeHand give new random values (an int bit set).
constexpr int RANDOM_HAND_COUNT = 1;  // the number of active hands (Randomize only)
constexpr int RANDOM_COLORS = 2;
constexpr int RANDOM_RATES = 4;
constexpr int RANDOM_LENGTHS = 8;
constexpr int RANDOM_PHASES = 16;

// One rotating hand: at clock time t it points at the angle rate * t + phase (radians,
// counter-clockwise, world y up) from the tip of the hand before it.
struct Hand {
    Color color = 0;
    double rate = 0.0;    // radians per unit of clock time; the sign is the turning direction
    double length = 0.0;  // world units; a negative length points the opposite way
    double phase = 0.0;   // angle at clock time 0, radians

    bool operator==(const Hand&) const = default;

    // New random values for the flagged fields, drawn in this fixed order: colour, length,
    // phase, rate. RANDOM_HAND_COUNT has no effect here.
    //  colour: RandomBelow(3) picks the bright channel (0 red, 1 green, 2 blue); the two
    //          others, in red-green-blue order, are 0 if RandomBelow(2) != 0, else
    //          RandomBelow(256); last the bright channel gets 128 + RandomBelow(128).
    //  length: 0.2 + 2.8 * RandomUnit()             (0.2 ... 3.0)
    //  phase:  RandomUnit() * 6.2831852
    //  rate:   s = RandomSign(), then k = RandomBelow(20) + 1; rate = k * s  (+-1 ... +-20)
    void RandomizeHand(int flags);
};
