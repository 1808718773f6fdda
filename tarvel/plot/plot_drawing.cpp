#include "tarvel/plot/plot_drawing.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/plot/stroke_paths.h"

bool IsPenCommand(std::string_view text) {
    if (text.empty() || text.size() > PlotSettings::kMaxPenCommand)
        return false;
    const bool printable =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    return printable && text.find_first_not_of(' ') != std::string_view::npos;
}

bool MakePlotDrawing(const TarvelClock& clock, const WorldWindow& view,
                     const PlotSettings& settings, PlotDrawing& drawing, PlotReport& report) {
    std::vector<FigurePen> pens = FigurePens(clock, view, settings.hands);
    WorldBox box;
    if (!BoxOfPens(pens, box))
        box = FigureExtent(clock);
    PageFit fit;
    if (!FitBoxOnPage(box, settings.page, fit))
        return false;

    drawing = PlotDrawing{settings.page, {}};
    report = PlotReport{};
    Vector2 before;  // where the pen is, the strokes as drawn
    Vector2 after;   // and after the path work
    for (std::size_t i = 0; i < pens.size(); ++i) {
        std::vector<Polyline>& strokes = pens[i].strokes;
        for (Polyline& stroke : strokes) {
            for (Vector2& p : stroke)
                p = fit.ToPage(p.x, p.y);
        }
        std::erase_if(strokes, [](const Polyline& s) { return s.empty(); });
        report.travelBeforeMm += PenUpTravel(strokes, before);
        report.strokesBefore += strokes.size();
        report.pointsBefore += PointCount(strokes);
        if (!strokes.empty())
            before = strokes.back().back();

        JoinMeetingStrokes(strokes, kJoinGapMm);
        for (Polyline& stroke : strokes)
            stroke = SimplifyStroke(stroke, settings.toleranceMm);
        const Vector2 from = after;
        after = OrderStrokes(strokes, from);
        report.travelAfterMm += PenUpTravel(strokes, from);
        report.drawnMm += PenDownLength(strokes);
        report.strokesAfter += strokes.size();
        report.pointsAfter += PointCount(strokes);
        drawing.pens.push_back({static_cast<int>(i) + 1, pens[i].name, std::move(strokes)});
    }
    return true;
}

std::string PlotReportText(const PlotReport& report, double feedMmPerMinute) {
    const double minutes = report.Minutes(feedMmPerMinute);
    std::string text = "pen-up travel " + FormatFixed(report.travelBeforeMm, 1) +
                       " mm before ordering, " + FormatFixed(report.travelAfterMm, 1) +
                       " mm after; " + FormatFixed(report.drawnMm, 1) + " mm drawn in " +
                       std::to_string(report.strokesAfter) +
                       (report.strokesAfter == 1 ? " stroke of " : " strokes of ") +
                       std::to_string(report.pointsAfter) + " points (" +
                       std::to_string(report.pointsBefore) + " before simplifying); about ";
    if (minutes < 1.0)
        text += FormatFixed(std::ceil(minutes * 60.0), 0) + " s";
    else
        text += FormatFixed(minutes, 1) + " min";
    return text + " at " + std::string(FormatNumber(feedMmPerMinute, 6).view()) + " mm/min";
}
