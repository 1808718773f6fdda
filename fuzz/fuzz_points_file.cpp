// Any bytes as the text of a points file, read as the Fit a Drawing command and --fit-points
// read one, then fitted and applied to a clock.
//
// Checked on every input: a refusal comes with a one-sentence message and leaves the output as
// it was; an accepted file holds 2 ... kMaxCurvePoints finite points within the coordinate
// bound, every fitted hand is one the clock takes, and the fitted clock keeps its invariants.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "fuzz/fuzz_support.h"
#include "tarvel/clock/curve_files.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

FUZZ_NOT_EXPLORED void CheckFit(const std::vector<CurveSample>& samples) {
    const std::vector<FittedHand> hands = FitAllHands(samples);
    FUZZ_CHECK(!hands.empty() && hands.size() <= samples.size());
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const FittedHand& h = hands[i];
        FUZZ_CHECK(std::abs(h.rate) <= kMaxFitRate);
        FUZZ_CHECK(h.length >= 0.0 && h.length < 1000.0);
        FUZZ_CHECK(std::fabs(h.phase) <= std::numbers::pi);
        // Lengths within 1e-12 of the longest count as equal.
        if (i > 0)
            FUZZ_CHECK(h.length <= hands[i - 1].length + hands[0].length * 1e-12);
    }
    SeedRandom(1);
    TarvelClock clock(5);
    const std::size_t count = std::min<std::size_t>(hands.size(), 30);
    FUZZ_CHECK(
        ApplyFittedHands(clock, std::span(hands).first(count), static_cast<int>(samples.size())));
    FUZZ_CHECK(clock.handCount == static_cast<int>(count));
    FUZZ_CHECK(clock.markCapacity == std::min<int>(static_cast<int>(samples.size()), kMaxFitMarks));
    FUZZ_CHECK(AnalyzeFigure(clock).traceTicks == clock.markCapacity);
    for (int n = 0; n < 3; ++n)
        clock.Step();
    FUZZ_CHECK(std::isfinite(clock.LastTip().x) && std::isfinite(clock.LastTip().y));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sink().Reset();
    std::vector<CurveSample> points = {{9, 9}};
    std::string error;
    if (!ParsePointsText(text, points, error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        FUZZ_CHECK(points.size() == 1 && points[0] == (CurveSample{9, 9}));
        return 0;
    }
    FUZZ_CHECK(points.size() >= 2 && points.size() <= kMaxCurvePoints);
    for (const CurveSample& p : points)
        FUZZ_CHECK(std::fabs(p.x) <= kMaxPointCoordinate && std::fabs(p.y) <= kMaxPointCoordinate);
    CheckFit(points);
    const std::vector<CurveSample> resampled = ResampleByArcLength(points, kArcLengthSamples);
    FUZZ_CHECK(resampled.empty() ||
               resampled.size() == static_cast<std::size_t>(kArcLengthSamples));
    if (!resampled.empty())
        CheckFit(resampled);
    FUZZ_CHECK(fuzz::Sink().warnings == 0 && fuzz::Sink().fatals == 0);
    return 0;
}
