#include "common/fit_size.h"

#include <cmath>
#include <limits>

namespace {

// The smallest whole number not below x: x itself when whole, otherwise floor(x + 1).
double CeilWhole(double x) {
    return std::floor(x) == x ? x : std::floor(x + 1.0);
}

// At 1 or more a scale snaps to a whole number, below 1 to a unit fraction: toward the larger
// scale under FIT_COVER, toward the smaller one otherwise.
double Snap(double s, bool cover) {
    if (s >= 1.0)
        return cover ? CeilWhole(s) : std::floor(s);
    return cover ? 1.0 / std::floor(1.0 / s) : 1.0 / CeilWhole(1.0 / s);
}

int TruncateToInt(double v) {
    if (std::isnan(v))
        return 0;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (v <= kMin)
        return std::numeric_limits<int>::min();
    if (v >= kMax)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);  // truncates toward zero
}

}  // namespace

void FitSize(int sw, int sh, int dw, int dh, int& outW, int& outH, int flags) {
    if (sw == 0)
        sw = 1;
    if (sh == 0)
        sh = 1;
    double sx = static_cast<double>(dw) / sw;
    double sy = static_cast<double>(dh) / sh;
    const bool cover = (flags & FIT_COVER) != 0;
    if (!(flags & FIT_STRETCH) && (flags & (FIT_COVER | FIT_INSIDE))) {
        const double s = cover ? std::fmax(sx, sy) : std::fmin(sx, sy);
        sx = s;
        sy = s;
    }
    if (flags & FIT_SNAP) {
        sx = Snap(sx, cover);
        sy = Snap(sy, cover);
    }
    outW = TruncateToInt(sw * sx);
    outH = TruncateToInt(sh * sy);
}
