#pragma once

// How Draw shows the hands over the trace (the View dialog's radio buttons). Any other value
// draws the trace alone.
constexpr int DISPLAY_HANDS = 1008;  // coloured segments, copy mode
constexpr int DISPLAY_PIES = 1009;   // XOR wedges swept since clock time 0
constexpr int DISPLAY_DISKS = 1010;  // XOR disks with the chain on top (the initial style)
