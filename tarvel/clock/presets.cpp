#include "tarvel/clock/presets.h"

#include <algorithm>
#include <cmath>

#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/tarvel_clock.h"

const char* const kPresetNames[kPresetCount] = {
    "Line", "Smooth Triangle", "Triangle", "Square", "Pentagon", "Seven-Gon", "Twelve-Gon",
};

namespace {

// The fractional rate offset of the n-gon presets 4, 5 and 6: 1/5, 1/7 and 1/12.
double PolygonRateOffset(int type) {
    switch (type) {
        case 4:
            return 0.2;
        case 5:
            return 0.14285714285714285;
        default:
            return 0.08333333333333333;
    }
}

// Equal to six significant digits: what a parameter file's %.6g may round away, and a little.
bool SameToSixDigits(double a, double b) {
    return std::fabs(a - b) <= 6e-6 * std::max(std::fabs(a), std::fabs(b));
}

bool HoldsPreset(const TarvelClock& clock, int type) {
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        double rate = 0.0;
        double length = 0.0;
        PresetHand(type, i, rate, length);
        if (hand.phase != 0.0 || !SameToSixDigits(hand.rate, rate) ||
            !SameToSixDigits(hand.length, length))
            return false;
    }
    return true;
}

}  // namespace

void PresetHand(int type, int i, double& rate, double& length) {
    const int k = i / 2;
    const double s = i % 2 == 0 ? 1.0 : -1.0;
    switch (type) {
        case 0:
            rate = s * (k + 1);
            length = 1.0;
            break;
        case 1:
            rate = s * (k + 1);
            length = (s + 2.0 * std::cos(i * kClockPi * 0.3333333333333333)) / (k + 1);
            break;
        case 2: {
            // Hands 0, 1 and 3 get rates 1, -2 and 4 with lengths 2.25, 0.5625 and 0.140625; hand
            // 2's length all but vanishes.
            rate = (i % 3 == 1 ? -1.0 : 1.0) * (i + 1);
            // 0.5235987666666666 is the clock's pi divided by 6.
            const double root = (1.0 + std::sin((4 * i + 1) * 0.5235987666666666)) / (i + 1);
            length = root * root;
            break;
        }
        case 3:
            rate = s * (2 * i + 1);
            length = s / (2 * i + 1);
            break;
        default: {
            const int j = (i + 1) / 2;
            const double a = s * j;
            // The fraction keeps the rate off 0 even for j = 0, as the division below needs: type
            // 4 gives hand 0 rate 0.2, length 5.
            rate = a + PolygonRateOffset(type);
            length = (j % 2 == 0 ? 1.0 : -1.0) / rate;
            break;
        }
    }
}

int PresetOfClock(const TarvelClock& clock) {
    if (clock.presetType >= 0 && clock.presetType < kPresetCount &&
        HoldsPreset(clock, clock.presetType))
        return clock.presetType;
    for (int type = 0; type < kPresetCount; ++type) {
        if (HoldsPreset(clock, type))
            return type;
    }
    return -1;
}

std::string PresetChangeName(int type) {
    if (type < 0 || type >= kPresetCount)
        return "Preset";
    return std::string("Preset ") + kPresetNames[type];
}
