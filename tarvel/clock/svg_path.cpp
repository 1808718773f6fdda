#include "tarvel/clock/svg_path.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <system_error>

#include "common/number_text.h"

namespace {

// Lines per Bezier segment; arcs take one line per kArcStep of their sweep, so a circle's
// polyline stays within 0.02 % of its radius.
constexpr int kCurvePieces = 32;
// Two degrees, so a quarter turn takes about 45 lines.
constexpr double kArcStep = std::numbers::pi / 90;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the path data from left to right.
class PathReader {
  public:
    explicit PathReader(std::string_view data, std::size_t pos = 0) : data_(data), pos_(pos) {}

    void SkipSpaces() {
        while (pos_ < data_.size() && IsSpace(data_[pos_]))
            ++pos_;
    }
    // Spaces, at most one comma, spaces: what may stand between two arguments.
    void SkipSeparator() {
        SkipSpaces();
        if (pos_ < data_.size() && data_[pos_] == ',') {
            ++pos_;
            SkipSpaces();
        }
    }
    bool AtEnd() const { return pos_ >= data_.size(); }
    // Peek, like Advance, does not look for the end of the data: call it only when AtEnd() is
    // false.
    char Peek() const { return data_[pos_]; }
    void Advance() { ++pos_; }
    std::size_t Position() const { return pos_; }

    // True when a number starts here.
    bool AtNumber() const {
        if (AtEnd())
            return false;
        // Only the first character is looked at. A lone '-' therefore counts as a start, and it is
        // Number that then refuses it.
        const char c = data_[pos_];
        return IsDigit(c) || c == '.' || c == '-' || c == '+';
    }

    // sign? (digits ('.' digits?)? | '.' digits) (('e' | 'E') sign? digits)?
    bool Number(double& value) {
        const std::size_t start = pos_;
        std::size_t p = pos_;
        if (p < data_.size() && (data_[p] == '+' || data_[p] == '-'))
            ++p;
        const std::size_t digitsStart = p;
        while (p < data_.size() && IsDigit(data_[p]))
            ++p;
        bool digits = p > digitsStart;
        if (p < data_.size() && data_[p] == '.') {
            ++p;
            const std::size_t fractionStart = p;
            while (p < data_.size() && IsDigit(data_[p]))
                ++p;
            digits = digits || p > fractionStart;
        }
        if (!digits)
            return false;
        if (p < data_.size() && (data_[p] == 'e' || data_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < data_.size() && (data_[q] == '+' || data_[q] == '-'))
                ++q;
            const std::size_t exponentStart = q;
            while (q < data_.size() && IsDigit(data_[q]))
                ++q;
            // An 'e' without digits is not part of the number (there is no command 'e').
            if (q > exponentStart)
                p = q;
        }
        // The number reader takes no '+'.
        std::size_t from = start;
        if (data_[from] == '+')
            ++from;
        if (!ParseNumberWord(data_.substr(from, p - from), value) || !std::isfinite(value))
            return false;
        pos_ = p;
        return true;
    }

    // Takes a single character, because arc flags may be written without separators: in "A5 5 0
    // 0110 0" the flags are 0 and 1 and the end point is 10, 0. Number would take "0110" as one
    // value.
    bool Flag(bool& flag) {
        if (AtEnd() || (data_[pos_] != '0' && data_[pos_] != '1'))
            return false;
        flag = data_[pos_] == '1';
        ++pos_;
        return true;
    }

  private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

struct Point {
    double x = 0.0;
    double y = 0.0;
};

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

// Builds the subpaths and keeps those that have a segment, in order, within maxPoints points
// together.
class PolylineBuilder {
  public:
    explicit PolylineBuilder(std::size_t maxPoints) : maxPoints_(maxPoints) {}

    void MoveTo(Point p) {
        EndSubpath();
        current_ = {{p.x, p.y}};
        segments_ = 0;
    }
    void LineTo(Point p) {
        if (kept_ + current_.size() >= maxPoints_) {
            tooLong_ = true;
            return;
        }
        current_.push_back({p.x, p.y});
    }
    void SegmentDone() { ++segments_; }
    void EndSubpath() {
        if (segments_ > 0 && !tooLong_) {
            kept_ += current_.size();
            result_.push_back(std::move(current_));
        }
        current_.clear();
        segments_ = 0;
    }
    bool TooLong() const { return tooLong_; }
    std::vector<std::vector<CurveSample>>& Result() { return result_; }

  private:
    std::size_t maxPoints_;
    std::size_t kept_ = 0;  // points of the subpaths in result_
    std::vector<CurveSample> current_;
    std::vector<std::vector<CurveSample>> result_;
    int segments_ = 0;
    bool tooLong_ = false;
};

// Weights the four control points by the Bernstein polynomials at even steps of t. The loop starts
// at 1 because p0 is already the last point of the polyline, and at t = 1 only p3 has weight. For
// (0,0), (0,4), (4,4), (4,0) the middle step, i = 16, gives (2,3).
void Cubic(PolylineBuilder& out, Point p0, Point p1, Point p2, Point p3) {
    for (int i = 1; i <= kCurvePieces; ++i) {
        const double t = static_cast<double>(i) / kCurvePieces;
        const double u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.LineTo(
            {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

void Quadratic(PolylineBuilder& out, Point p0, Point p1, Point p2) {
    for (int i = 1; i <= kCurvePieces; ++i) {
        const double t = static_cast<double>(i) / kCurvePieces;
        const double u = 1.0 - t;
        const double a = u * u, b = 2 * u * t, c = t * t;
        out.LineTo({a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y});
    }
}

// The signed angle from u to v, within -pi ... pi, from their cross and dot products. The vectors
// need not have unit length; (1,0) to (0,1) gives pi / 2.
double VectorAngle(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The elliptical arc from p0 to p1 as SVG defines it (endpoint to centre parameters, radii
// scaled up when they cannot reach); a zero radius makes it a line.
void Arc(PolylineBuilder& out, Point p0, double rx, double ry, double rotationDegrees,
         bool largeArc, bool sweep, Point p1) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // With equal end points the chord has no length and fixes no centre, so nothing is drawn.
    if ((p0.x == p1.x && p0.y == p1.y))
        return;
    if (rx == 0.0 || ry == 0.0) {
        out.LineTo(p1);
        return;
    }
    const double phi = rotationDegrees * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes; x1, y1 is p0 as seen from the chord's
    // midpoint.
    const double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Above 1 the ellipse is too small to touch both end points. A chord of 10 with both radii 3
    // gives 25 / 9, so the radii grow by 5 / 3 to 5 and the centre falls on the midpoint.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1.0) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii have been scaled up, num is 0 but for rounding and may come out slightly
    // negative; the max keeps the square root defined.
    double factor = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    // Two centres fit, one on each side of the chord, and the flags choose between them. From
    // (1,0) to (0,1) with radius 1, sweep alone gives centre (0,0); with both flags set it is
    // (1,1).
    if (largeArc == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (p0.x + p1.x) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (p0.y + p1.y) / 2;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double start = VectorAngle(1.0, 0.0, ux, uy);
    double sweepAngle = VectorAngle(ux, uy, vx, vy);
    // VectorAngle gives the shorter way round, so a full turn is added or taken off when its sign
    // disagrees with sweep. In the example with both flags set, -pi / 2 becomes 3 pi / 2. The
    // large-arc flag has already done its part in the choice of centre.
    if (!sweep && sweepAngle > 0)
        sweepAngle -= 2 * std::numbers::pi;
    else if (sweep && sweepAngle < 0)
        sweepAngle += 2 * std::numbers::pi;
    // An angle or centre that has overflowed cannot be stepped along, and the conversion to int
    // below needs a finite angle, so the arc becomes a line.
    if (!std::isfinite(sweepAngle) || !std::isfinite(cx) || !std::isfinite(cy)) {
        out.LineTo(p1);
        return;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepAngle) / kArcStep)));
    for (int i = 1; i < pieces; ++i) {
        const double a = start + sweepAngle * i / pieces;
        const double ex = rx * std::cos(a), ey = ry * std::sin(a);
        out.LineTo({cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy});
    }
    out.LineTo(p1);  // exactly the end point
}

// How many numbers one repetition of each command takes.
int ArgumentCount(char command) {
    // Expects the upper-case letter. The largest count, 7, is the size of the parser's argument
    // array.
    switch (command) {
        case 'M':
        case 'L':
        case 'T':
            return 2;
        case 'H':
        case 'V':
            return 1;
        case 'C':
            return 6;
        case 'S':
        case 'Q':
            return 4;
        case 'A':
            return 7;
        default:
            return 0;  // Z
    }
}

// Every letter accepted here except Z has a count of its own in ArgumentCount, so its default is
// reached for no other command.
bool IsCommand(char c) {
    switch (c) {
        case 'M':
        case 'm':
        case 'L':
        case 'l':
        case 'H':
        case 'h':
        case 'V':
        case 'v':
        case 'C':
        case 'c':
        case 'S':
        case 's':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'A':
        case 'a':
        case 'Z':
        case 'z':
            return true;
        default:
            return false;
    }
}

// Positions count from 0, the message from 1.
std::string MalformedAt(std::size_t position) {
    return "The path data is malformed at character " + std::to_string(position + 1) + ".";
}

}  // namespace

SvgPathResult ParseSvgSubpaths(std::string_view data, std::size_t maxPoints,
                               std::vector<std::vector<CurveSample>>& subpaths,
                               std::string& error) {
    PathReader in(data);
    PolylineBuilder out(maxPoints);
    Point current, start, lastControl;
    char previous = 0;  // the previous command, upper case
    in.SkipSpaces();
    if (in.AtEnd()) {
        error = "The path has no segments.";
        return SvgPathResult::kNoSegments;
    }
    if (in.Peek() != 'M' && in.Peek() != 'm') {
        error = MalformedAt(in.Position());
        return SvgPathResult::kMalformed;
    }
    while (true) {
        in.SkipSpaces();
        if (in.AtEnd())
            break;
        const char letter = in.Peek();
        if (!IsCommand(letter)) {
            error = MalformedAt(in.Position());
            return SvgPathResult::kMalformed;
        }
        in.Advance();
        const bool relative = letter >= 'a';
        char command = static_cast<char>(relative ? letter - 'a' + 'A' : letter);
        if (command == 'Z') {
            out.LineTo({start.x, start.y});
            out.EndSubpath();
            current = start;
            previous = 'Z';
            // The next command continues from the start point as a new subpath.
            out.MoveTo(start);
            continue;
        }
        bool first = true;
        do {
            in.SkipSpaces();
            double a[7] = {};
            bool flags[2] = {};
            const int count = ArgumentCount(command);
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    in.SkipSeparator();
                const bool ok =
                    command == 'A' && (i == 3 || i == 4) ? in.Flag(flags[i - 3]) : in.Number(a[i]);
                if (!ok) {
                    error = MalformedAt(in.Position());
                    return SvgPathResult::kMalformed;
                }
            }
            const Point base = relative ? current : Point{};
            switch (command) {
                case 'M': {
                    const Point p = base + Point{a[0], a[1]};
                    if (first) {
                        out.MoveTo(p);
                        start = p;
                    } else {
                        out.LineTo(p);
                        out.SegmentDone();
                    }
                    current = p;
                    break;
                }
                case 'L':
                case 'T': {
                    const Point p = base + Point{a[0], a[1]};
                    if (command == 'T') {
                        const Point control = previous == 'Q' || previous == 'T'
                                                  ? Point{2 * current.x - lastControl.x,
                                                          2 * current.y - lastControl.y}
                                                  : current;
                        Quadratic(out, current, control, p);
                        lastControl = control;
                    } else {
                        out.LineTo(p);
                    }
                    out.SegmentDone();
                    current = p;
                    break;
                }
                case 'H':
                    current = {relative ? current.x + a[0] : a[0], current.y};
                    out.LineTo(current);
                    out.SegmentDone();
                    break;
                case 'V':
                    current = {current.x, relative ? current.y + a[0] : a[0]};
                    out.LineTo(current);
                    out.SegmentDone();
                    break;
                case 'C':
                case 'S': {
                    Point c1, c2, p;
                    if (command == 'C') {
                        c1 = base + Point{a[0], a[1]};
                        c2 = base + Point{a[2], a[3]};
                        p = base + Point{a[4], a[5]};
                    } else {
                        c1 = previous == 'C' || previous == 'S'
                                 ? Point{2 * current.x - lastControl.x,
                                         2 * current.y - lastControl.y}
                                 : current;
                        c2 = base + Point{a[0], a[1]};
                        p = base + Point{a[2], a[3]};
                    }
                    Cubic(out, current, c1, c2, p);
                    out.SegmentDone();
                    lastControl = c2;
                    current = p;
                    break;
                }
                case 'Q': {
                    const Point c = base + Point{a[0], a[1]};
                    const Point p = base + Point{a[2], a[3]};
                    Quadratic(out, current, c, p);
                    out.SegmentDone();
                    lastControl = c;
                    current = p;
                    break;
                }
                case 'A': {
                    const Point p = base + Point{a[5], a[6]};
                    Arc(out, current, a[0], a[1], a[2], flags[0], flags[1], p);
                    out.SegmentDone();
                    current = p;
                    break;
                }
                default:
                    break;
            }
            if (out.TooLong()) {
                error = "The path has more than " + std::to_string(maxPoints) + " points.";
                return SvgPathResult::kTooManyPoints;
            }
            previous = command;
            // A moveto's further pairs are lines.
            if (command == 'M')
                command = 'L';
            first = false;
            in.SkipSeparator();
        } while (in.AtNumber());
    }
    out.EndSubpath();
    if (out.TooLong()) {
        error = "The path has more than " + std::to_string(maxPoints) + " points.";
        return SvgPathResult::kTooManyPoints;
    }
    if (out.Result().empty()) {
        error = "The path has no segments.";
        return SvgPathResult::kNoSegments;
    }
    // Finite numbers can still add up beyond a double's range.
    for (const std::vector<CurveSample>& subpath : out.Result()) {
        for (const CurveSample& p : subpath) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                error = "The path's coordinates are too large.";
                return SvgPathResult::kTooLarge;
            }
        }
    }
    subpaths = std::move(out.Result());
    return SvgPathResult::kRead;
}

bool ParseSvgPathData(std::string_view data, std::size_t maxPoints, std::vector<CurveSample>& curve,
                      std::string& error) {
    std::vector<std::vector<CurveSample>> subpaths;
    if (ParseSvgSubpaths(data, maxPoints, subpaths, error) != SvgPathResult::kRead)
        return false;
    curve = std::move(subpaths.front());
    return true;
}

bool ReadSvgNumber(std::string_view text, std::size_t& pos, double& value) {
    PathReader in(text, pos);
    if (!in.Number(value))
        return false;
    pos = in.Position();
    return true;
}
