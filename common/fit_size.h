#pragma once

// How large a picture is drawn into a target rectangle.
//
// Fit flags, an int bit set:
//   FIT_STRETCH  fill the target exactly; the aspect ratio is not kept
//   FIT_COVER    one scale for both axes, the larger of the two ratios (the picture may overhang
//                the target); with FIT_SNAP, snapping rounds toward the larger scale
//   FIT_INSIDE   one scale for both axes, the smaller of the two ratios
//   FIT_SNAP     each scale snapped to a whole number (at 1 or more) or to a unit fraction 1/n
//                (below 1)
// FIT_STRETCH overrides FIT_COVER and FIT_INSIDE; FIT_COVER wins over FIT_INSIDE. With none of
// the three, each axis keeps its own ratio, as with FIT_STRETCH.
enum FitFlags : int {
    FIT_STRETCH = 1,
    FIT_COVER = 2,
    FIT_INSIDE = 4,
    FIT_SNAP = 8,
};

// The size (outW x outH) at which an sw x sh picture is drawn into a dw x dh target. A source
// side of 0 counts as 1. The scales are computed in double, dw / sw and dh / sh, and each
// result side is the source side times its scale, truncated toward zero (clamped to the int
// range first, so no input overflows).
void FitSize(int sw, int sh, int dw, int dh, int& outW, int& outH, int flags);
