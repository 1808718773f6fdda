#include "tarvel/clock/clock_svg.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_text.h"
#include "common/piece_writer.h"
#include "common/world_window.h"
#include "platform/sys/replacing_file_writer.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/figure_extent.h"
#include "tarvel/clock/figure_strokes.h"
#include "tarvel/clock/smooth_trace.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/clock/trace_strokes.h"

namespace {

// The picture's pens, in pixels (see clock_draw.cpp).
constexpr double kTracePen = 2.0;
constexpr double kHandPen = 3.0;
constexpr double kThinPen = 1.0;

// Points per line of path data: short lines for people who read or diff the file.
constexpr int kPointsPerLine = 6;

// Swept angles this close to none or to a full turn count as rays that coincide: the full disk.
constexpr double kSameRay = 1e-9;

// The document's text, gathered into pieces for the file as it is made.
class SvgText {
  public:
    explicit SvgText(File& file) : out_(file) {}

    SvgText& operator<<(std::string_view text) {
        out_.Append(text.data(), text.size());
        return *this;
    }
    SvgText& Number(double v) { return *this << FormatNumber(v).view(); }
    SvgText& Point(double x, double y) {
        Number(x) << " ";
        return Number(y);
    }
    SvgText& Point(const PlotPoint& p) { return Point(p.x, p.y); }
    // "#rrggbb" of a colour as the programs define it.
    SvgText& Rgb(Color c) {
        static constexpr char kHex[] = "0123456789abcdef";
        const int channels[] = {ColorRed(c), ColorGreen(c), ColorBlue(c)};
        char text[7] = {'#'};
        for (int i = 0; i < 3; ++i) {
            text[1 + 2 * i] = kHex[channels[i] >> 4];
            text[2 + 2 * i] = kHex[channels[i] & 0xF];
        }
        return *this << std::string_view(text, sizeof text);
    }
    // The stroke attributes: a colour and a width in world units.
    SvgText& Stroke(Color c, double width) {
        *this << " stroke=\"";
        Rgb(c) << "\" stroke-width=\"";
        return Number(width) << "\"";
    }

    bool Finish() { return out_.Finish(); }

  private:
    PieceWriter out_;
};

// How the view puts the world on the page.
struct Page {
    double left = 0.0;   // world x at the left edge
    double top = 0.0;    // world y at the top edge
    double width = 0.0;  // world units across
    double height = 0.0;
    double pixelWorld = 0.0;  // world units a picture pixel, for the pens
    double widthMm = 0.0;
    double heightMm = 0.0;
    bool onSheet = false;             // fitted on a sheet of paper rather than the view's pixels
    double worldPerMillimetre = 0.0;  // for pens given in millimetres
    double millimetresPerPixel = 0.0;
    double penMillimetres = 0.0;  // every stroke's width; 0: the picture's pens

    // A pen of the picture, `pixels` wide, in world units.
    double Pen(double pixels) const {
        if (penMillimetres > 0.0)
            return penMillimetres * worldPerMillimetre;
        if (onSheet)
            return pixels * millimetresPerPixel * worldPerMillimetre;
        return pixels * pixelWorld;
    }
};

bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

// The world rectangle under the view's pixels: pixel (px, py) shows world (px - offsetX) /
// scaleX, (offsetY - py) / scaleY.
bool MakeViewPage(const WorldWindow& view, double millimetresPerPixel, Page& page) {
    page.left = -view.offsetX / view.scaleX;
    page.top = view.offsetY / view.scaleY;
    page.width = view.pixelWidth / view.scaleX;
    page.height = view.pixelHeight / view.scaleY;
    page.pixelWorld = 1.0 / std::sqrt(view.scaleX * view.scaleY);
    page.widthMm = view.pixelWidth * millimetresPerPixel;
    page.heightMm = view.pixelHeight * millimetresPerPixel;
    page.worldPerMillimetre = page.pixelWorld / millimetresPerPixel;
    return std::isfinite(page.left) && std::isfinite(page.top) && Positive(page.width) &&
           Positive(page.height) && Positive(page.pixelWorld) && Positive(page.widthMm) &&
           Positive(page.heightMm);
}

// The world rectangle the sheet covers once the figure drawn is fitted on it (the figure's
// whole extent while nothing is drawn yet).
bool MakeSheetPage(const TarvelClock& clock, const WorldWindow& view, const FigurePage& sheet,
                   bool hands, Page& page) {
    WorldBox box;
    if (!BoxOfPens(FigurePens(clock, view, hands), box))
        box = FigureExtent(clock);
    PageFit fit;
    if (!FitBoxOnPage(box, sheet, fit))
        return false;
    page.onSheet = true;
    page.left = -fit.offsetX / fit.scale;
    page.top = (sheet.heightMm - fit.offsetY) / fit.scale;
    page.width = sheet.widthMm / fit.scale;
    page.height = sheet.heightMm / fit.scale;
    page.widthMm = sheet.widthMm;
    page.heightMm = sheet.heightMm;
    page.worldPerMillimetre = 1.0 / fit.scale;
    return std::isfinite(page.left) && std::isfinite(page.top) && Positive(page.width) &&
           Positive(page.height) && Positive(page.worldPerMillimetre);
}

// The page the options ask for; null, or why none can be made.
const char* MakePage(const TarvelClock& clock, const WorldWindow& view,
                     const FigureOptions& options, Page& page) {
    page.millimetresPerPixel = options.millimetresPerPixel;
    page.penMillimetres = options.penMillimetres;
    if (!options.page) {
        if (!MakeViewPage(view, options.millimetresPerPixel, page))
            return "The view cannot be laid out on a page: it is zoomed beyond what a page can "
                   "show.";
        return nullptr;
    }
    if (!MakeSheetPage(clock, view, *options.page, options.hands, page))
        return "The figure cannot be laid out on the page: the margins leave no room for it.";
    return nullptr;
}

const PlotPoint& Pivot(const TarvelClock& clock, int i) {
    return i == 0 ? clock.origin : clock.tips[i - 1];
}

bool XorStyle(int style) {
    return style == DISPLAY_PIES || style == DISPLAY_DISKS;
}

void WriteHeader(SvgText& svg, const TarvelClock& clock, const Page& page,
                 const FigureOptions& options) {
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
           "     xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
           "width=\"";
    svg.Number(page.widthMm) << "mm\" height=\"";
    svg.Number(page.heightMm) << "mm\"\n     viewBox=\"";
    svg.Point(page.left, -page.top) << " ";
    svg.Point(page.width, page.height) << "\" preserveAspectRatio=\"none\">\n";
    svg << "<!-- Tarvel Clock figure at clock time ";
    svg.Number(clock.time) << ". Coordinates are world units with y up, turned onto the page by "
                              "the transform scale(1,-1); ";
    if (page.onSheet) {
        svg << "the figure is fitted on the sheet within a margin of ";
        svg.Number(options.page->marginMm) << " mm. -->\n";
    } else {
        svg << "one picture pixel is ";
        svg.Number(options.millimetresPerPixel) << " mm. -->\n";
    }
    if (options.hands && XorStyle(clock.displayStyle)) {
        svg << "<!-- The window mixes the " << FindDisplayStyle(clock.displayStyle)->key
            << " by exclusive or, which has no exact vector form: this file holds the trace and "
               "the shapes' outlines only. -->\n";
    }
    // The parameter file, so that opening the drawing opens its clock.
    svg << "<metadata>\n<" << kSvgClockElement << " xmlns:tarvel=\"" << kSvgClockNamespace << "\">";
    for (const char c : ClockFileText(clock)) {
        if (c == '<')
            svg << "&lt;";
        else if (c == '>')
            svg << "&gt;";
        else if (c == '&')
            svg << "&amp;";
        else
            svg << std::string_view(&c, 1);
    }
    svg << "</" << kSvgClockElement << ">\n</metadata>\n";
}

// One path of the trace, as the picture draws it: a subpath for each stroke, through the marks
// (a line from the first mark to every later one in turn, to itself when there is only one),
// closed once a trace never lifted is complete; with smoothTrace, through the chain's path
// between them, as finely as the view draws it.
void WriteTrace(SvgText& svg, const TarvelClock& clock, const WorldWindow& view, const Page& page) {
    const int pieces = SmoothPieces(clock, view);
    const std::vector<TraceStroke> strokes = TraceStrokes(clock, pieces);
    if (strokes.empty())
        return;
    svg << "<path fill=\"none\"";
    svg.Stroke(kBlack, page.Pen(kTracePen)) << " d=\"";
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const std::vector<Vector2>& points = strokes[s].points;
        svg << (s == 0 ? "M " : "\nM ");
        svg.Point(points[0].x, points[0].y) << " L";
        // A line break before every kPointsPerLine-th point: counted by mark for the marks
        // alone (the first mark is point 0), by point through the chain's path.
        int written = pieces == 1 && clock.markCount() > 1 ? 1 : 0;
        for (std::size_t j = 1; j < points.size(); ++j) {
            svg << (written++ % kPointsPerLine == 0 ? "\n" : " ");
            svg.Point(points[j].x, points[j].y);
        }
        if (strokes[s].closed)
            svg << " Z";
    }
    svg << "\"/>\n";
}

void WriteHandSegments(SvgText& svg, const TarvelClock& clock, const Page& page, Color pen) {
    for (int i = 0; i < clock.handCount; ++i) {
        if (clock.hands[i].color != pen)
            continue;
        svg << "<path";
        svg.Stroke(clock.hands[i].color, page.Pen(kHandPen)) << " d=\"M ";
        svg.Point(Pivot(clock, i)) << " L ";
        svg.Point(clock.tips[i]) << "\"/>\n";
    }
}

// An outline in the hand's colour and the thin pen.
struct Outline {
    Color color;
    double width;
};

void WriteCircle(SvgText& svg, const Outline& outline, const PlotPoint& centre, double radius) {
    svg << "<circle";
    svg.Stroke(outline.color, outline.width) << " cx=\"";
    svg.Number(centre.x) << "\" cy=\"";
    svg.Number(centre.y) << "\" r=\"";
    svg.Number(radius) << "\"/>\n";
}

// The outline of the wedge the picture fills: counter-clockwise in the world from the ray
// through `from` to the ray through `to`, both on the circle; the whole circle when the rays
// coincide. In these y-up coordinates SVG's positive-angle sweep is counter-clockwise.
void WritePie(SvgText& svg, const Outline& outline, const PlotPoint& centre, double radius,
              Vector2 from, Vector2 to) {
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const double end = std::atan2(to.y - centre.y, to.x - centre.x);
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double swept = std::fmod(end - start, kTurn);
    if (swept < 0.0)
        swept += kTurn;
    if (swept < kSameRay || swept > kTurn - kSameRay) {
        WriteCircle(svg, outline, centre, radius);
        return;
    }
    svg << "<path";
    svg.Stroke(outline.color, outline.width) << " d=\"M ";
    svg.Point(centre.x, centre.y) << " L ";
    svg.Point(from.x, from.y) << " A ";
    svg.Point(radius, radius) << " 0 " << (swept > std::numbers::pi ? "1" : "0") << " 1 ";
    svg.Point(to.x, to.y) << " Z\"/>\n";
}

// Each hand's disk or pie around its pivot, of radius |length|, outlined in its colour; a hand
// of length 0 has no outline.
void WriteXorOutlines(SvgText& svg, const TarvelClock& clock, const Page& page, bool pies,
                      Color pen) {
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        if (hand.color != pen)
            continue;
        const double radius = std::fabs(hand.length);
        if (!(radius > 0.0))
            continue;
        const PlotPoint& pivot = Pivot(clock, i);
        const Outline outline{hand.color, page.Pen(kThinPen)};
        if (!pies) {
            WriteCircle(svg, outline, pivot, radius);
            continue;
        }
        // The starting direction as the picture converts it: the length keeps its sign.
        const Vector2 start(pivot.x + hand.length * std::cos(hand.phase),
                            pivot.y + hand.length * std::sin(hand.phase));
        const Vector2 tip(clock.tips[i].x, clock.tips[i].y);
        if (hand.rate > 0.0)
            WritePie(svg, outline, pivot, radius, start, tip);
        else
            WritePie(svg, outline, pivot, radius, tip, start);
    }
}

void WriteThinChain(SvgText& svg, const TarvelClock& clock, const Page& page) {
    if (clock.handCount <= 0)
        return;
    svg << "<path";
    svg.Stroke(kBlack, page.Pen(kThinPen)) << " d=\"M ";
    svg.Point(clock.origin) << " L";
    for (int i = 0; i < clock.handCount; ++i) {
        svg << " ";
        svg.Point(clock.tips[i]);
    }
    svg << "\"/>\n";
}

// A layer as Inkscape and plotter programs take one: a pen, numbered and named in the order
// the pens are used. The flip to the world's y-up is each layer's own, so that the layers stay
// children of the document.
void OpenLayer(SvgText& svg, int& layer, std::string_view name) {
    ++layer;
    svg << "<g inkscape:groupmode=\"layer\" id=\"layer" << std::to_string(layer)
        << "\" inkscape:label=\"" << std::to_string(layer) << " " << name
        << "\" transform=\"scale(1,-1)\" fill=\"none\" stroke-linecap=\"round\" "
           "stroke-linejoin=\"round\">\n";
}

// The hands' colours, each once, in the order of the hands.
std::vector<Color> PensOfHands(const TarvelClock& clock) {
    std::vector<Color> pens;
    for (int i = 0; i < clock.handCount; ++i) {
        if (std::find(pens.begin(), pens.end(), clock.hands[i].color) == pens.end())
            pens.push_back(clock.hands[i].color);
    }
    return pens;
}

// One layer a colour the hands are drawn in ("2 hands #rrggbb"), then, for disks, the thin chain.
void WriteHands(SvgText& svg, const TarvelClock& clock, const Page& page, int& layer) {
    if (clock.displayStyle != DISPLAY_HANDS && !XorStyle(clock.displayStyle))
        return;
    for (const Color pen : PensOfHands(clock)) {
        char name[16];
        std::snprintf(name, sizeof name, "hands #%02x%02x%02x", ColorRed(pen), ColorGreen(pen),
                      ColorBlue(pen));
        OpenLayer(svg, layer, name);
        if (clock.displayStyle == DISPLAY_HANDS)
            WriteHandSegments(svg, clock, page, pen);
        else
            WriteXorOutlines(svg, clock, page, clock.displayStyle == DISPLAY_PIES, pen);
        svg << "</g>\n";
    }
    if (clock.displayStyle == DISPLAY_DISKS) {
        OpenLayer(svg, layer, "chain");
        WriteThinChain(svg, clock, page);
        svg << "</g>\n";
    }
}

}  // namespace

namespace {

FigureOptions Clamped(FigureOptions options) {
    options.millimetresPerPixel =
        std::clamp(options.millimetresPerPixel, FigureOptions::kMinMillimetresPerPixel,
                   FigureOptions::kMaxMillimetresPerPixel);
    options.penMillimetres =
        std::clamp(options.penMillimetres, 0.0, FigureOptions::kMaxPenMillimetres);
    if (options.page)
        options.page->marginMm = std::clamp(options.page->marginMm, 0.0, FigurePage::kMaxMarginMm);
    return options;
}

void WriteDocument(SvgText& svg, const TarvelClock& clock, const WorldWindow& view,
                   const Page& page, const FigureOptions& options) {
    WriteHeader(svg, clock, page, options);
    int layer = 0;
    OpenLayer(svg, layer, "trace");
    WriteTrace(svg, clock, view, page);
    svg << "</g>\n";
    if (options.hands)
        WriteHands(svg, clock, page, layer);
    svg << "</svg>\n";
}

}  // namespace

bool WriteClockFigure(File& file, const TarvelClock& clock, const WorldWindow& view,
                      const FigureOptions& requested) {
    const FigureOptions options = Clamped(requested);
    Page page;
    if (MakePage(clock, view, options, page) != nullptr)
        return false;
    SvgText svg(file);
    WriteDocument(svg, clock, view, page, options);
    return svg.Finish();
}

bool SaveClockFigure(const std::string& path, const TarvelClock& clock, const WorldWindow& view,
                     const FigureOptions& requested) {
    const FigureOptions options = Clamped(requested);
    Page page;
    int reason = 0;  // errno of the failure, 0 when the system gave none
    bool written = false;
    const char* layoutFailure = MakePage(clock, view, options, page);
    if (layoutFailure == nullptr) {
        errno = 0;
        if (const std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path)) {
            errno = 0;
            SvgText svg(*file);
            WriteDocument(svg, clock, view, page, options);
            // Without a commit the writer removes what it wrote, and an earlier file stays whole.
            written = svg.Finish() && file->Commit();
            reason = errno;  // before the writer's clean-up can change it
        } else {
            reason = errno;
        }
    }
    if (!written) {
        std::string text = "Can't write file!";
        if (layoutFailure != nullptr)
            text.append("\n").append(layoutFailure);
        else if (reason != 0)
            text.append("\n").append(std::strerror(reason));
        ShowWarning(path, text);
    }
    return written;
}

std::optional<std::string> ClockTextOfSvg(std::string_view svg) {
    // Built by appending: GCC 12 warns (-Wrestrict, wrongly) about "<" + std::string at -O2.
    const std::string open = std::string("<").append(kSvgClockElement);
    const std::string close = std::string("</").append(kSvgClockElement).append(">");
    std::size_t start = svg.find(open);
    if (start == std::string_view::npos)
        return std::nullopt;
    start = svg.find('>', start);
    const std::size_t end = start == std::string_view::npos ? start : svg.find(close, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    // The entities the writer uses, and character references, which an editor may write.
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'},   {"&gt;", '>'},   {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''},
        {"&#10;", '\n'}, {"&#13;", '\r'}, {"&#9;", '\t'}, {"&#xA;", '\n'}, {"&#xD;", '\r'}};
    std::string text;
    std::string_view rest = svg.substr(start + 1, end - start - 1);
    while (!rest.empty()) {
        char c = rest.front();
        std::size_t taken = 1;
        if (c == '&') {
            for (const auto& [entity, stands] : kEntities) {
                if (rest.starts_with(entity)) {
                    c = stands;
                    taken = entity.size();
                    break;
                }
            }
        }
        text += c;
        rest.remove_prefix(taken);
    }
    return text;
}

bool StartsAsXml(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}
