#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/stroke_fit.h"

class TarvelClock;

// A curve the clock was fitted to: what was drawn or read, the samples fitted and their terms.
struct FittedDrawing {
    std::vector<CurveSample> curve;    // as drawn or read, world units
    bool resampleable = false;         // a points file, taken as samples unless resampled
    int strokes = 0;                   // strokes an SVG file gave; 0 for other curves
    std::vector<CurveSample> samples;  // what was fitted: evenly spaced in time
    std::vector<FittedHand> terms;     // by decreasing length
    // A drawing of several strokes: the samples of each (for one curve, one range of all), and
    // where the pen is lifted over the joins (none for one closed curve).
    std::vector<StrokeRange> strokeRanges;
    std::vector<PenUpSpan> spans;
    // Strokes drawn with the mouse, as drawn, for the next stroke to add to.
    std::vector<std::vector<CurveSample>> drawnStrokes;
};

// The drawings fitted last, kept while the program runs so that the Fit a Drawing dialog,
// reopened or after an undo or a redo, shows the drawing the clock is a fit of. At most
// kKept; the oldest goes first.
class FitDrawings {
  public:
    static constexpr std::size_t kKept = 16;

    void Add(std::shared_ptr<const FittedDrawing> drawing);
    // The newest drawing the clock is a fit of: its active hands are the first handCount terms,
    // as ApplyFittedHands makes them. Nothing when it is no such fit.
    std::shared_ptr<const FittedDrawing> Matching(const TarvelClock& clock) const;

  private:
    std::deque<std::shared_ptr<const FittedDrawing>> drawings_;  // oldest first
};
