// The tarvel page's Fit a Drawing: the desktop dialog's work on the page's session (a curve
// drawn on the canvas, a points file, an SVG file; the hand count chosen after), and the batch
// program's --fit-points and --fit-svg for the page's fixed-frame links.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tarvel/clock/curve_files.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/figure_extent.h"
#include "tarvel/clock/stroke_fit.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/fit_drawings.h"
#include "tarvel/session/tarvel_session.h"
#include "web/api_guard.h"
#include "web/tarvel_page.h"

namespace {

// The hand count a first fit starts with, as the desktop's dialog starts.
constexpr int kStartHands = 10;

struct PageFitState {
    FitDrawings drawings;
    std::shared_ptr<const FittedDrawing> shown;  // the drawing the clock is a fit of
    std::uint64_t handsChange = 0;  // the session's change count the last hand count left
    std::vector<float> outline;     // the shown drawing in the view's pixels, x y x y ...
    // The batch program's last fit, held while the hands are as it left them (the links).
    std::vector<FittedHand> held;
    int heldMarks = 0;
    std::vector<PenUpSpan> heldSpans;  // the pen lifted over the joins of a drawing's strokes
};

PageFitState& Fit() {
    static PageFitState fit;
    return fit;
}

// The fit's first `count` terms (as far as there are) made the clock's hands; the view
// refitted only when the figure would leave it, the picture cleared.
void ApplyHands(TarvelSession& s, const FittedDrawing& drawing, int count) {
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(count, 1)), drawing.terms.size());
    const std::span<const FittedHand> hands(drawing.terms.data(), n);
    if (ApplyFittedHands(s.clock, hands, static_cast<int>(drawing.samples.size()), drawing.spans)) {
        const WorldBox figure = FigureExtent(s.clock);
        if (!Contains(VisibleBox(s.view), figure))
            FitViewToBox(s.view, figure);
        s.canvas.Clear();
    }
}

// A new drawing fitted as one change; the count chosen before stays as far as the new curve
// has terms.
int FitDrawing(std::shared_ptr<FittedDrawing> drawing) {
    TarvelSession* s = PageSession();
    PageFitState& fit = Fit();
    if (!s || drawing->samples.size() < 2)
        return 0;
    drawing->terms = FitAllHands(drawing->samples);
    if (drawing->terms.empty())
        return 0;
    fit.shown = fit.drawings.Matching(s->clock);
    const int previous = fit.shown ? s->clock.handCount : kStartHands;
    const int count = std::clamp(previous, 1, static_cast<int>(drawing->terms.size()));
    fit.drawings.Add(drawing);
    fit.shown = drawing;
    fit.handsChange = 0;
    const ClockChange change(*s, "Fit a Drawing");
    ApplyHands(*s, *drawing, count);
    return 1;
}

}  // namespace

extern "C" {

// A curve drawn on the canvas: count points x y ... in the view's pixels, closed from the last
// back to the first and resampled by arc length; or, with `add`, a stroke added to the strokes
// drawn before (those of the drawing the clock is a fit of), the chain lifting its pen between
// them. 1 fitted; 0 a curve without length (a tap).
EMSCRIPTEN_KEEPALIVE int tv_fit_drawn(const double* pixels, int count, int add) try {
    TarvelSession* s = PageSession();
    if (!s || count < 1)
        return 0;
    std::vector<CurveSample> stroke;
    stroke.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vector2 world = s->view.PixelToWorld(static_cast<int>(pixels[2 * i]),
                                                   static_cast<int>(pixels[2 * i + 1]));
        stroke.push_back({world.x, world.y});
    }
    auto drawing = std::make_shared<FittedDrawing>();
    if (add) {
        PageFitState& fit = Fit();
        fit.shown = fit.drawings.Matching(s->clock);
        std::vector<std::vector<CurveSample>> strokes;
        if (fit.shown)
            strokes = fit.shown->drawnStrokes;
        strokes.push_back(std::move(stroke));
        StrokeLayout layout;
        if (!LayOutStrokes(strokes, kArcLengthSamples, layout))
            return 0;
        for (const std::vector<CurveSample>& drawn : strokes)
            drawing->curve.insert(drawing->curve.end(), drawn.begin(), drawn.end());
        drawing->spans = JoinSpans(layout, FitTimeStep(kArcLengthSamples));
        drawing->strokeRanges = std::move(layout.strokes);
        drawing->samples = std::move(layout.samples);
        drawing->drawnStrokes = std::move(strokes);
        return FitDrawing(std::move(drawing));
    }
    drawing->curve = std::move(stroke);
    drawing->samples = ResampleByArcLength(drawing->curve, kArcLengthSamples);
    return FitDrawing(std::move(drawing));
} catch (...) {
    return ApiFailed(0);
}

// A points file, its points the samples, or resampled by arc length with `resample`. 0 after
// the reader's warning.
EMSCRIPTEN_KEEPALIVE int tv_fit_points_file(const char* path, int resample) try {
    auto drawing = std::make_shared<FittedDrawing>();
    if (!ReadPointsFile(path, drawing->curve) ||
        (resample && !ReadPointsSamples(path, true, drawing->samples)))
        return 0;
    drawing->resampleable = true;
    if (!resample)
        drawing->samples = drawing->curve;
    return FitDrawing(std::move(drawing));
} catch (...) {
    return ApiFailed(0);
}

// An SVG file's strokes, as tarvel-batch fits them: several make a chain that lifts its pen
// over the joins. 0 after the reader's warning.
EMSCRIPTEN_KEEPALIVE int tv_fit_svg_file(const char* path) try {
    auto drawing = std::make_shared<FittedDrawing>();
    StrokeLayout layout;
    if (!ReadSvgStrokes(path, layout, &drawing->strokes))
        return 0;
    const int marks = std::min(static_cast<int>(layout.samples.size()), kMaxFitMarks);
    drawing->spans = JoinSpans(layout, FitTimeStep(marks));
    drawing->strokeRanges = std::move(layout.strokes);
    drawing->samples = std::move(layout.samples);
    drawing->curve = drawing->samples;
    return FitDrawing(std::move(drawing));
} catch (...) {
    return ApiFailed(0);
}

// Resample turned on or off: the points file's curve shown fitted again so.
EMSCRIPTEN_KEEPALIVE int tv_fit_resample(int on) try {
    const PageFitState& fit = Fit();
    if (!fit.shown || !fit.shown->resampleable)
        return 0;
    auto drawing = std::make_shared<FittedDrawing>(*fit.shown);
    if (on) {
        drawing->samples = ResampleByArcLength(drawing->curve, kArcLengthSamples);
        if (drawing->samples.empty())
            return 0;
    } else {
        drawing->samples = drawing->curve;
    }
    return FitDrawing(std::move(drawing));
} catch (...) {
    return ApiFailed(0);
}

// The Hands slider moved to count. One movement is one change: `continues` says the page's
// slider is still in the movement that made the last change (a drag, or steps close together),
// and nothing else changed since.
EMSCRIPTEN_KEEPALIVE void tv_fit_hands(int count, int continues) try {
    TarvelSession* s = PageSession();
    PageFitState& fit = Fit();
    if (!s || !fit.shown)
        return;
    if (continues && fit.handsChange != 0 && fit.handsChange == s->changeCount) {
        ApplyHands(*s, *fit.shown, count);
        s->NoteChange();
    } else {
        const ClockChange change(*s, "Fit a Drawing");
        ApplyHands(*s, *fit.shown, count);
    }
    fit.handsChange = s->changeCount;
} catch (...) {
    ApiFailed();
}

// The drawing the clock is a fit of now (after any change: a fit, an undo, a redo): its terms'
// count, 0 when the clock is no fit of a kept drawing.
EMSCRIPTEN_KEEPALIVE int tv_fit_terms() try {
    TarvelSession* s = PageSession();
    PageFitState& fit = Fit();
    fit.shown = s ? fit.drawings.Matching(s->clock) : nullptr;
    return fit.shown ? static_cast<int>(fit.shown->terms.size()) : 0;
} catch (...) {
    return ApiFailed(0);
}

// The strokes the shown drawing's SVG file gave; 0 for other curves.
EMSCRIPTEN_KEEPALIVE int tv_fit_strokes() try {
    const PageFitState& fit = Fit();
    return fit.shown ? fit.shown->strokes : 0;
} catch (...) {
    return ApiFailed(0);
}

// The strokes drawn with the mouse or a finger that the shown drawing holds.
EMSCRIPTEN_KEEPALIVE int tv_fit_drawn_strokes() try {
    const PageFitState& fit = Fit();
    return fit.shown ? static_cast<int>(fit.shown->drawnStrokes.size()) : 0;
} catch (...) {
    return ApiFailed(0);
}

// The spans over which the shown drawing's chain lifts its pen (the joins of its strokes).
EMSCRIPTEN_KEEPALIVE int tv_fit_lifts() try {
    const PageFitState& fit = Fit();
    return fit.shown ? static_cast<int>(fit.shown->spans.size()) : 0;
} catch (...) {
    return ApiFailed(0);
}

// The shown drawing's samples in the view's pixels as it is now, for its outline over the
// clock: the number of points, read from tv_fit_outline_pixels.
EMSCRIPTEN_KEEPALIVE int tv_fit_outline() try {
    TarvelSession* s = PageSession();
    PageFitState& fit = Fit();
    fit.outline.clear();
    if (!s || !fit.shown)
        return 0;
    for (const CurveSample& p : fit.shown->samples) {
        int x = 0;
        int y = 0;
        if (s->view.WorldToPixel(p.x, p.y, x, y)) {
            fit.outline.push_back(static_cast<float>(x));
            fit.outline.push_back(static_cast<float>(y));
        }
    }
    return static_cast<int>(fit.outline.size() / 2);
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE const float* tv_fit_outline_pixels() try {
    return Fit().outline.data();
} catch (...) {
    return ApiFailed<const float*>(nullptr);
}

// tarvel-batch's --fit-points and --fit-svg: the file fitted with the clock's hand count, the
// fit held for a --hands after it. 0 after the reader's warning, or when it cannot be fitted.
EMSCRIPTEN_KEEPALIVE int tv_batch_fit_file(const char* path, int svg, int resample) try {
    TarvelSession* s = PageSession();
    PageFitState& fit = Fit();
    if (!s)
        return 0;
    StrokeLayout drawing;
    if (!svg) {
        std::vector<CurveSample> samples;
        if (!ReadPointsSamples(path, resample, samples))
            return 0;
        drawing = WholeCurveLayout(std::move(samples));
    } else if (!ReadSvgStrokes(path, drawing)) {
        return 0;
    }
    fit.held = FitAllHands(drawing.samples);
    fit.heldMarks = static_cast<int>(drawing.samples.size());
    fit.heldSpans = JoinSpans(drawing, FitTimeStep(std::min(fit.heldMarks, kMaxFitMarks)));
    const std::size_t count =
        std::min(fit.held.size(), static_cast<std::size_t>(s->clock.handCount));
    return ApplyFittedHands(s->clock, std::span(fit.held).first(count), fit.heldMarks,
                            fit.heldSpans);
} catch (...) {
    return ApiFailed(0);
}

// --hands right after such a fit: the fit's first count terms.
EMSCRIPTEN_KEEPALIVE int tv_batch_fit_hands(int count) try {
    TarvelSession* s = PageSession();
    const PageFitState& fit = Fit();
    if (!s || count < 1)
        return 0;
    const std::size_t n = std::min(fit.held.size(), static_cast<std::size_t>(count));
    return ApplyFittedHands(s->clock, std::span(fit.held).first(n), fit.heldMarks, fit.heldSpans);
} catch (...) {
    return ApiFailed(0);
}

}  // extern "C"
