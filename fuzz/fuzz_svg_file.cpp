// Any bytes as the text of an SVG file, read as the Fit a Drawing command and --fit-svg read
// one: the XML through expat, the shapes, lengths and transforms through our own reader, every
// path's data through our own path parser. An input that does not start with '<' is also tried
// as bare path data, so that the fuzzer reaches the path grammar without having to make XML
// first.
//
// Checked on every input: a refusal comes with a one-sentence message and leaves the output as
// it was; an accepted curve has two or more finite points within the drawing's size, and
// resamples and fits into hands the clock takes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "fuzz/fuzz_support.h"
#include "tarvel/clock/curve_files.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/stroke_fit.h"
#include "tarvel/clock/svg_path.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

FUZZ_NOT_EXPLORED void CheckRefusal(bool accepted, const std::vector<CurveSample>& curve,
                                    const std::string& error) {
    if (accepted)
        return;
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    FUZZ_CHECK(curve.size() == 1 && curve[0] == (CurveSample{9, 9}));
}

FUZZ_NOT_EXPLORED void CheckPolyline(const std::vector<CurveSample>& curve, double bound) {
    FUZZ_CHECK(!curve.empty() && curve.size() <= kMaxCurvePoints);
    for (const CurveSample& p : curve)
        FUZZ_CHECK(std::fabs(p.x) <= bound && std::fabs(p.y) <= bound);  // false for NaN
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sink().Reset();

    if (!text.starts_with('<')) {
        std::vector<CurveSample> curve = {{9, 9}};
        std::string error;
        const bool accepted = ParseSvgPathData(text, 100000, curve, error);
        CheckRefusal(accepted, curve, error);
        if (accepted)
            CheckPolyline(curve, std::numeric_limits<double>::max());
    }

    SvgStrokes strokes;
    strokes.strokes = {{{9, 9}}};
    std::string error;
    const bool accepted = ParseSvgText(text, strokes, error);
    if (!accepted) {
        CheckRefusal(false, strokes.strokes.front(), error);
        FUZZ_CHECK(strokes.strokes.size() == 1);
        return 0;
    }
    std::size_t points = 0;
    for (const std::vector<CurveSample>& stroke : strokes.strokes) {
        FUZZ_CHECK(stroke.size() >= 2);
        points += stroke.size();
    }
    FUZZ_CHECK(points <= kMaxCurvePoints);
    const std::vector<CurveSample> curve = JoinStrokes(strokes);
    FUZZ_CHECK(curve.size() >= 2);
    CheckPolyline(curve, kSvgDrawingSize / 2 * (1 + 1e-9));

    const std::vector<CurveSample> samples = ResampleByArcLength(curve, kArcLengthSamples);
    // A curve with an extent has a length.
    FUZZ_CHECK(samples.size() == static_cast<std::size_t>(kArcLengthSamples));
    const std::vector<FittedHand> hands = FitHands(samples, 12);
    SeedRandom(1);
    TarvelClock clock(5);
    FUZZ_CHECK(ApplyFittedHands(clock, hands, kArcLengthSamples));
    FUZZ_CHECK(clock.markCapacity == kArcLengthSamples);

    // The strokes laid out for a chain that lifts its pen: every sample finite, the strokes'
    // samples in order and inked, the spans ones the clock takes.
    StrokeLayout layout;
    if (LayOutStrokes(strokes.strokes, kArcLengthSamples, layout)) {
        FUZZ_CHECK(layout.samples.size() == static_cast<std::size_t>(kArcLengthSamples));
        FUZZ_CHECK(layout.inked.size() == layout.samples.size());
        for (const CurveSample& p : layout.samples)
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
        int next = 0;
        for (const StrokeRange& r : layout.strokes) {
            FUZZ_CHECK(r.first >= next && r.first <= r.last && r.last < kArcLengthSamples);
            for (int n = r.first; n <= r.last; ++n)
                FUZZ_CHECK(layout.inked[static_cast<std::size_t>(n)]);
            next = r.last + 1;
        }
        const std::vector<PenUpSpan> spans = JoinSpans(layout, FitTimeStep(kArcLengthSamples));
        FUZZ_CHECK(ArePenUpSpans(spans));
        FUZZ_CHECK(ApplyFittedHands(clock, FitHands(layout.samples, 12), kArcLengthSamples, spans));
        FUZZ_CHECK(clock.penUpSpans.size() == spans.size());
    }
    FUZZ_CHECK(fuzz::Sink().warnings == 0 && fuzz::Sink().fatals == 0);
    return 0;
}
