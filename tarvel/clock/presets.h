#pragma once

#include <string>

// The seven preset shapes of the Quick Zap list, in list order; ApplyPreset takes the index.
constexpr int kPresetCount = 7;
extern const char* const kPresetNames[kPresetCount];

// Rate and length that preset type (0 ... kPresetCount - 1) gives hand i. With k = i div 2
// and s = +1 for even i, -1 for odd i:
//  0 "Line"             rate s (k + 1)                 length 1
//  1 "Smooth Triangle"  rate s (k + 1)                 length (s + 2 cos(i pi / 3)) / (k + 1)
//  2 "Triangle"         rate (-1 if i mod 3 = 1) (i+1) length ((1 + sin((4i + 1) pi / 6)) / (i +
//  1))^2 3 "Square"           rate s (2i + 1)                length s / (2i + 1) 4-6 n-gons rate s
//  j + 1/5, 1/7, 1/12      length (+1 for even j, else -1) / rate,
//                       with j = (i + 1) div 2
// pi is the clock's 3.1415926, so lengths that are zero in exact arithmetic come out tiny.
void PresetHand(int type, int i, double& rate, double& length);

// The name of choosing preset type, as the Edit menu tells it: "Preset Square"; "Preset" for a
// type beyond the list.
std::string PresetChangeName(int type);

class TarvelClock;

// The preset the clock's active hands are: presetType when they hold its rates and lengths with
// phase 0, else the first preset they hold, else -1 (a clock that is no preset). Values are
// compared to six significant digits, as a parameter file keeps them, so a preset saved and
// read back is still that preset.
int PresetOfClock(const TarvelClock& clock);
