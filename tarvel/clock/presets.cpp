/*
 * Computes the rate and length of one hand of a preset shape from its index alone; no state is
 * kept, so hands can be asked for in any order. The names share the index that selects the
 * formula.
 */
#include "tarvel/clock/presets.h"

#include <cmath>

#include "tarvel/clock/clock_constants.h"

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
