#include "tarvel/clock/stroke_fit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "tarvel/clock/fourier_transform.h"

namespace {

double Distance(const CurveSample& a, const CurveSample& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

double PolylineLength(const std::vector<CurveSample>& line) {
    double length = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += Distance(line[i - 1], line[i]);
    return length;
}

// The point at arc length s along an open polyline (clamped to its ends).
CurveSample PointAlong(const std::vector<CurveSample>& line, double s) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double d = Distance(line[i - 1], line[i]);
        if (s <= d && d > 0.0) {
            const double f = s / d;
            return {line[i - 1].x + (line[i].x - line[i - 1].x) * f,
                    line[i - 1].y + (line[i].y - line[i - 1].y) * f};
        }
        s -= d;
    }
    return line.back();
}

// A piece of the period: a stroke, or the straight join from one stroke to the next.
struct Piece {
    const std::vector<CurveSample>* stroke = nullptr;  // none for a join
    CurveSample from;
    CurveSample to;
    double length = 0.0;  // its own
    double span = 0.0;    // the share of the period it takes, in the same units
};

// The joins' samples become the slow terms' path through the strokes' samples.
void FillJoins(StrokeLayout& layout) {
    const int m = static_cast<int>(layout.samples.size());
    std::vector<std::complex<double>> z(layout.samples.size());
    for (int n = 0; n < m; ++n)
        z[n] = {layout.samples[n].x, layout.samples[n].y};
    for (int round = 0; round < kJoinFillRounds; ++round) {
        std::vector<std::complex<double>> spectrum = ForwardTransform(z);
        if (spectrum.empty())
            return;
        for (int j = 0; j < m; ++j) {
            const int k = j <= m / 2 ? j : j - m;
            spectrum[j] = std::abs(k) <= kJoinFillRate ? spectrum[j] / static_cast<double>(m)
                                                       : std::complex<double>();
        }
        z = BackwardTransform(spectrum);
        if (z.empty())
            return;
        for (int n = 0; n < m; ++n) {
            if (layout.inked[n])
                z[n] = {layout.samples[n].x, layout.samples[n].y};
        }
    }
    for (int n = 0; n < m; ++n)
        layout.samples[n] = {z[n].real(), z[n].imag()};
}

}  // namespace

bool LayOutStrokes(std::span<const std::vector<CurveSample>> strokes, int m, StrokeLayout& layout) {
    std::vector<const std::vector<CurveSample>*> drawn;
    double inkLength = 0.0;
    for (const std::vector<CurveSample>& stroke : strokes) {
        const double length = PolylineLength(stroke);
        if (length > 0.0 && std::isfinite(length)) {
            drawn.push_back(&stroke);
            inkLength += length;
        }
    }
    if (drawn.empty() || m < 2)
        return false;
    // Joins shorter than this are none: the strokes meet.
    const double meet = inkLength * 1e-9;
    std::vector<Piece> pieces;
    double joinLength = 0.0;
    int joins = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const std::vector<CurveSample>& stroke = *drawn[i];
        pieces.push_back({&stroke, stroke.front(), stroke.back(), PolylineLength(stroke), 0.0});
        const CurveSample& next = drawn[(i + 1) % drawn.size()]->front();
        const double gap = Distance(stroke.back(), next);
        if (gap > meet) {
            pieces.push_back({nullptr, stroke.back(), next, gap, 0.0});
            joinLength += gap;
            ++joins;
        }
    }
    if (2 * joins * kJoinSamples > m)
        return false;
    const double step = (inkLength + kJoinDensity * joinLength) / (m - joins * kJoinSamples);
    for (Piece& piece : pieces)
        piece.span =
            piece.stroke ? piece.length : kJoinDensity * piece.length + kJoinSamples * step;

    StrokeLayout out;
    out.samples.reserve(static_cast<std::size_t>(m));
    out.inked.reserve(static_cast<std::size_t>(m));
    std::size_t at = 0;
    double start = 0.0;  // where piece `at` begins
    const std::vector<CurveSample>* current = nullptr;
    for (int n = 0; n < m; ++n) {
        const double s = step * n;
        while (at + 1 < pieces.size() && s >= start + pieces[at].span) {
            start += pieces[at].span;
            ++at;
        }
        const Piece& piece = pieces[at];
        const double into = std::min(s - start, piece.span);
        if (piece.stroke) {
            out.samples.push_back(PointAlong(*piece.stroke, into));
            out.inked.push_back(true);
            if (piece.stroke != current) {
                current = piece.stroke;
                out.strokes.push_back({n, n});
            }
            out.strokes.back().last = n;
        } else {
            const double f = piece.span > 0.0 ? into / piece.span : 0.0;
            out.samples.push_back({piece.from.x + (piece.to.x - piece.from.x) * f,
                                   piece.from.y + (piece.to.y - piece.from.y) * f});
            out.inked.push_back(false);
        }
    }
    if (joins > 0)
        FillJoins(out);
    layout = std::move(out);
    return true;
}

std::vector<PenUpSpan> JoinSpans(const StrokeLayout& layout, double timeStep) {
    std::vector<PenUpSpan> spans;
    const int m = static_cast<int>(layout.inked.size());
    int n = 0;
    while (n < m) {
        if (layout.inked[n]) {
            ++n;
            continue;
        }
        const int before = n - 1;  // sample 0 is always on the first stroke
        while (n < m && !layout.inked[n])
            ++n;
        spans.push_back({(before + 0.25) * timeStep, (n - 0.25) * timeStep});
    }
    return spans;
}

std::vector<double> StrokeErrors(std::span<const CurveSample> samples,
                                 std::span<const StrokeRange> strokes,
                                 std::span<const FittedHand> hands, double timeStep) {
    std::vector<double> errors;
    for (const StrokeRange& range : strokes) {
        double sum = 0.0;
        for (int n = range.first; n <= range.last; ++n) {
            double x = 0.0;
            double y = 0.0;
            for (const FittedHand& hand : hands) {
                const double angle = hand.rate * (n * timeStep) + hand.phase;
                x += hand.length * std::cos(angle);
                y += hand.length * std::sin(angle);
            }
            const CurveSample& s = samples[static_cast<std::size_t>(n)];
            sum += (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
        }
        errors.push_back(std::sqrt(sum / (range.last - range.first + 1)));
    }
    return errors;
}
