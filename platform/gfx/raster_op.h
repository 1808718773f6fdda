#pragma once

// How a transferred pixel is combined with the destination pixel, bit by bit, on raw values of
// the destination's format.
enum class RasterOp {
    Copy,  // source copy: dst = src
    And,   // source and: dst = dst & src (a white source keeps the pixel, black clears it)
    Or,    // source paint: dst = dst | src (a black source keeps the pixel)
};
