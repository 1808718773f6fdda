#include "tarvel/clock/svg_drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "common/number_text.h"
#include "tarvel/clock/svg_path.h"
#include "tarvel/clock/xml_elements.h"

namespace {

// --- Numbers, lengths and transforms
// --------------------------------------------------------------

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
}

// Spaces, at most one comma, spaces.
void SkipSeparator(std::string_view text, std::size_t& pos) {
    SkipSpaces(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        SkipSpaces(text, pos);
    }
}

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Affine operator*(const Affine& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
    CurveSample Apply(CurveSample p) const {
        return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
    }
};

Affine Translation(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// One transform of a list, by its name and its arguments.
std::optional<Affine> TransformOf(std::string_view name, const double* v, int n) {
    if (name == "matrix" && n == 6)
        return Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate" && (n == 1 || n == 2))
        return Translation(v[0], n == 2 ? v[1] : 0.0);
    if (name == "scale" && (n == 1 || n == 2))
        return Affine{v[0], 0, 0, n == 2 ? v[1] : v[0], 0, 0};
    if (name == "rotate" && (n == 1 || n == 3)) {
        const double c = std::cos(Radians(v[0])), s = std::sin(Radians(v[0]));
        const Affine turn{c, s, -s, c, 0, 0};
        if (n == 1)
            return turn;
        return Translation(v[1], v[2]) * turn * Translation(-v[1], -v[2]);
    }
    if (name == "skewX" && n == 1)
        return Affine{1, 0, std::tan(Radians(v[0])), 1, 0, 0};
    if (name == "skewY" && n == 1)
        return Affine{1, std::tan(Radians(v[0])), 0, 1, 0, 0};
    return std::nullopt;
}

// A transform list, "rotate(45 10 10) translate(5,0)": the product in the order written (the
// last is applied first). Nothing for a list that is malformed.
std::optional<Affine> ParseTransformList(std::string_view text) {
    Affine result;
    std::size_t pos = 0;
    SkipSpaces(text, pos);
    while (pos < text.size()) {
        const std::size_t nameStart = pos;
        while (pos < text.size() &&
               ((text[pos] >= 'a' && text[pos] <= 'z') || (text[pos] >= 'A' && text[pos] <= 'Z')))
            ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        SkipSpaces(text, pos);
        if (name.empty() || pos >= text.size() || text[pos] != '(')
            return std::nullopt;
        ++pos;
        SkipSpaces(text, pos);
        double v[6];
        int n = 0;
        while (pos < text.size() && text[pos] != ')') {
            if (n == 6 || !ReadSvgNumber(text, pos, v[n]))
                return std::nullopt;
            ++n;
            SkipSeparator(text, pos);
        }
        if (pos >= text.size())
            return std::nullopt;
        ++pos;  // ')'
        const std::optional<Affine> one = TransformOf(name, v, n);
        if (!one)
            return std::nullopt;
        result = result * *one;
        SkipSeparator(text, pos);
    }
    return result;
}

// User units per unit, as CSS fixes them (96 px to the inch).
struct LengthUnit {
    std::string_view name;
    double userUnits;
};
constexpr std::array<LengthUnit, 6> kLengthUnits = {{
    {"px", 1.0},
    {"mm", 96.0 / 25.4},
    {"cm", 96.0 / 2.54},
    {"in", 96.0},
    {"pt", 96.0 / 72.0},
    {"pc", 16.0},
}};

// A length in user units; nothing for text that is no such length.
std::optional<double> ParseLength(std::string_view text) {
    std::size_t pos = 0;
    SkipSpaces(text, pos);
    double value = 0.0;
    if (!ReadSvgNumber(text, pos, value))
        return std::nullopt;
    std::size_t end = text.size();
    while (end > pos && IsSpace(text[end - 1]))
        --end;
    const std::string_view unit = text.substr(pos, end - pos);
    if (unit.empty())
        return value;
    for (const LengthUnit& u : kLengthUnits) {
        if (unit == u.name)
            return value * u.userUnits;
    }
    return std::nullopt;
}

// As many numbers as the text holds from its start, separated by spaces or a comma; reading
// stops at the first thing that is not one (SVG draws a point list up to its first error).
std::vector<double> ParseNumberList(std::string_view text) {
    std::vector<double> numbers;
    std::size_t pos = 0;
    SkipSpaces(text, pos);
    double value = 0.0;
    while (pos < text.size() && ReadSvgNumber(text, pos, value)) {
        numbers.push_back(value);
        SkipSeparator(text, pos);
    }
    return numbers;
}

// --- Shapes as path data ----------------------------------------------------------------------

// Path data built from numbers, exactly (17 digits, which read back to each double).
class PathText {
  public:
    PathText& Command(char letter) {
        text_ += letter;
        return *this;
    }
    PathText& Number(double v) {
        text_ += ' ';
        text_ += FormatNumber(v).view();
        return *this;
    }
    PathText& Pair(double x, double y) { return Number(x).Number(y); }
    // An arc of the ellipse rx, ry turning the positive way (sweep flag 1) to (x, y).
    PathText& Arc(double rx, double ry, double x, double y) {
        Command('A').Number(rx).Number(ry);
        text_ += " 0 0 1";
        return Pair(x, y);
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// The attributes of one element, looked up by name (handed over as name, value, name, value,
// ..., null).
class Attributes {
  public:
    explicit Attributes(const char** list) : list_(list) {}
    const char* Find(std::string_view name) const {
        for (const char** a = list_; a[0]; a += 2) {
            if (name == a[0])
                return a[1];
        }
        return nullptr;
    }

  private:
    const char** list_;
};

// The element name without a namespace prefix.
std::string_view LocalName(const char* name) {
    std::string_view n = name ? name : "";
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Elements whose contents are not drawn where they stand.
bool HoldsNothingDrawn(std::string_view name) {
    for (const std::string_view skipped :
         {"defs", "clipPath", "mask", "marker", "pattern", "symbol"}) {
        if (name == skipped)
            return true;
    }
    return false;
}

// display="none", or "display: none" in the style.
bool Hidden(const Attributes& attributes) {
    if (const char* display = attributes.Find("display")) {
        std::string_view d = display;
        std::size_t pos = 0;
        SkipSpaces(d, pos);
        if (d.substr(pos).starts_with("none"))
            return true;
    }
    if (const char* style = attributes.Find("style")) {
        std::string compact;
        for (const char* c = style; *c; ++c) {
            if (!IsSpace(*c))
                compact += *c;
        }
        const std::size_t at = compact.find("display:none");
        if (at != std::string::npos && (at == 0 || compact[at - 1] == ';'))
            return true;
    }
    return false;
}

// --- The reader -------------------------------------------------------------------------------

class StrokeReader final : public XmlElementHandler {
  public:
    explicit StrokeReader(std::size_t maxPoints) : maxPoints_(maxPoints) {}

    bool Parse(std::string_view text, SvgStrokes& out, std::string& error);

  private:
    bool Start(const char* name, const char** attributes) override {
        StartElement(name, attributes);
        return error_.empty();
    }
    bool End() override {
        EndElement();
        return error_.empty();
    }

    void StartElement(const char* qualifiedName, const char** list);
    void EndElement();
    bool Shape(std::string_view name, const Attributes& attributes, const Affine& ctm);
    bool Length(const Attributes& attributes, std::string_view element, const char* name,
                double& value);
    void AddPath(std::string_view data, const Affine& ctm);
    void Fail(std::string message);

    std::size_t maxPoints_;
    std::vector<Affine> transforms_;  // one a level of the elements open now
    int depth_ = 0;                   // elements open now
    int skipFrom_ = 0;                // the depth of the skipped element that is open, 0: none
    bool sawRoot_ = false;
    bool sawShape_ = false;  // a path, or a shape with a size
    std::size_t points_ = 0;
    std::vector<std::vector<CurveSample>> strokes_;
    std::string error_;  // set when a handler stops the parser
};

void StrokeReader::Fail(std::string message) {
    if (error_.empty())
        error_ = std::move(message);
}

void StrokeReader::StartElement(const char* qualifiedName, const char** list) {
    ++depth_;
    if (!error_.empty() || skipFrom_ != 0)
        return;
    const std::string_view name = LocalName(qualifiedName);
    if (!sawRoot_) {
        sawRoot_ = true;
        if (name != "svg")
            return Fail("The file is not an SVG picture.");
    }
    if (depth_ > kMaxSvgDepth) {
        return Fail("The picture's elements are nested more than " + std::to_string(kMaxSvgDepth) +
                    " deep.");
    }
    const Attributes attributes(list);
    if (HoldsNothingDrawn(name) || Hidden(attributes)) {
        skipFrom_ = depth_;
        return;
    }
    Affine ctm = transforms_.empty() ? Affine{} : transforms_.back();
    if (const char* transform = attributes.Find("transform")) {
        const std::optional<Affine> own = ParseTransformList(transform);
        if (!own) {
            return Fail("The transform \"" + std::string(transform).substr(0, 40) + "\" of a <" +
                        std::string(name) + "> is malformed.");
        }
        ctm = ctm * *own;
    }
    transforms_.push_back(ctm);
    Shape(name, attributes, ctm);
}

void StrokeReader::EndElement() {
    if (skipFrom_ == 0 && error_.empty() && !transforms_.empty())
        transforms_.pop_back();
    if (skipFrom_ == depth_)
        skipFrom_ = 0;
    --depth_;
}

bool StrokeReader::Length(const Attributes& attributes, std::string_view element, const char* name,
                          double& value) {
    value = 0.0;
    const char* text = attributes.Find(name);
    if (!text)
        return true;
    const std::optional<double> length = ParseLength(text);
    if (!length) {
        Fail("The " + std::string(name) + " \"" + std::string(text).substr(0, 40) + "\" of a <" +
             std::string(element) + "> is not a length the reader takes.");
        return false;
    }
    value = *length;
    return true;
}

// Each shape as the path SVG defines it to be: from its top edge or its rightmost point, the
// positive way round (clockwise on the picture, whose y points down).
bool StrokeReader::Shape(std::string_view name, const Attributes& a, const Affine& ctm) {
    PathText path;
    if (name == "path") {
        sawShape_ = true;
        const char* data = a.Find("d");
        AddPath(data ? data : "", ctm);
        return true;
    }
    if (name == "rect") {
        double x, y, w, h, rx, ry;
        if (!Length(a, name, "x", x) || !Length(a, name, "y", y) || !Length(a, name, "width", w) ||
            !Length(a, name, "height", h) || !Length(a, name, "rx", rx) ||
            !Length(a, name, "ry", ry))
            return false;
        if (!(w > 0 && h > 0))
            return true;
        // A corner radius given alone stands for both; negative ones count as not given.
        const bool hasRx = a.Find("rx") && rx >= 0, hasRy = a.Find("ry") && ry >= 0;
        if (!hasRx)
            rx = hasRy ? ry : 0.0;
        if (!hasRy)
            ry = hasRx ? rx : 0.0;
        rx = std::min(rx, w / 2);
        ry = std::min(ry, h / 2);
        path.Command('M').Pair(x + rx, y).Command('H').Number(x + w - rx);
        path.Arc(rx, ry, x + w, y + ry).Command('V').Number(y + h - ry);
        path.Arc(rx, ry, x + w - rx, y + h).Command('H').Number(x + rx);
        path.Arc(rx, ry, x, y + h - ry).Command('V').Number(y + ry);
        path.Arc(rx, ry, x + rx, y).Command('Z');
    } else if (name == "circle" || name == "ellipse") {
        double cx, cy, rx, ry;
        if (!Length(a, name, "cx", cx) || !Length(a, name, "cy", cy))
            return false;
        if (name == "circle") {
            if (!Length(a, name, "r", rx))
                return false;
            ry = rx;
        } else if (!Length(a, name, "rx", rx) || !Length(a, name, "ry", ry)) {
            return false;
        }
        if (!(rx > 0 && ry > 0))
            return true;
        path.Command('M').Pair(cx + rx, cy).Arc(rx, ry, cx, cy + ry).Arc(rx, ry, cx - rx, cy);
        path.Arc(rx, ry, cx, cy - ry).Arc(rx, ry, cx + rx, cy).Command('Z');
    } else if (name == "line") {
        double x1, y1, x2, y2;
        if (!Length(a, name, "x1", x1) || !Length(a, name, "y1", y1) ||
            !Length(a, name, "x2", x2) || !Length(a, name, "y2", y2))
            return false;
        path.Command('M').Pair(x1, y1).Command('L').Pair(x2, y2);
    } else if (name == "polyline" || name == "polygon") {
        const char* points = a.Find("points");
        const std::vector<double> v = ParseNumberList(points ? points : "");
        if (v.size() < 4)
            return true;
        path.Command('M');
        for (std::size_t i = 0; i + 1 < v.size(); i += 2)
            path.Pair(v[i], v[i + 1]);
        if (name == "polygon")
            path.Command('Z');
    } else {
        return true;
    }
    sawShape_ = true;
    AddPath(path.Text(), ctm);
    return true;
}

void StrokeReader::AddPath(std::string_view data, const Affine& ctm) {
    std::vector<std::vector<CurveSample>> subpaths;
    std::string error;
    switch (ParseSvgSubpaths(data, maxPoints_ - points_, subpaths, error)) {
        case SvgPathResult::kRead:
            break;
        case SvgPathResult::kNoSegments:
            return;  // drawn as nothing
        case SvgPathResult::kTooManyPoints:
            return Fail("The picture has more than " + std::to_string(maxPoints_) + " points.");
        case SvgPathResult::kMalformed:
        case SvgPathResult::kTooLarge:
            return Fail(std::move(error));
    }
    for (std::vector<CurveSample>& subpath : subpaths) {
        points_ += subpath.size();
        for (CurveSample& p : subpath) {
            p = ctm.Apply(p);
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return Fail("The path's coordinates are too large.");
        }
        strokes_.push_back(std::move(subpath));
    }
}

bool StrokeReader::Parse(std::string_view text, SvgStrokes& out, std::string& error) {
    long line = 0;
    std::string reason;
    const XmlReadOutcome outcome = ReadXmlElements(text, *this, line, reason);
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    if (outcome == XmlReadOutcome::kAmplified) {
        error = "The file's entities expand it beyond ten times its size (line " +
                std::to_string(line) + ").";
        return false;
    }
    if (outcome != XmlReadOutcome::kRead) {
        error =
            "The file is not well-formed XML (line " + std::to_string(line) + ": " + reason + ").";
        return false;
    }
    if (strokes_.empty()) {
        error = sawShape_ ? "The path has no segments." : "The picture has no path.";
        return false;
    }
    out.strokes = std::move(strokes_);
    return true;
}

}  // namespace

bool ParseSvgStrokes(std::string_view text, std::size_t maxPoints, SvgStrokes& out,
                     std::string& error) {
    StrokeReader reader(maxPoints);
    return reader.Parse(text, out, error);
}

std::vector<CurveSample> JoinStrokes(const SvgStrokes& strokes) {
    std::vector<CurveSample> joined;
    std::size_t size = 0;
    for (const std::vector<CurveSample>& stroke : strokes.strokes)
        size += stroke.size();
    joined.reserve(size);
    for (const std::vector<CurveSample>& stroke : strokes.strokes)
        joined.insert(joined.end(), stroke.begin(), stroke.end());
    return joined;
}
