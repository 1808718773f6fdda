#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tarvel/clock/figure_page.h"
#include "tarvel/clock/figure_strokes.h"

class TarvelClock;
class WorldWindow;

// What a plot is made with. Lengths in millimetres, the feed in millimetres a minute.
struct PlotSettings {
    FigurePage page{210.0, 297.0, 10.0};  // A4 upright, 10 mm clear
    double toleranceMm = 0.05;            // how far simplifying may move the line
    bool hands = false;                   // the hands at the current time too, one pen a colour
    std::string penUp = "M3 S30";         // G-code lines that lift and lower the pen
    std::string penDown = "M5";
    double feedMmPerMinute = 2000.0;

    static constexpr double kMaxToleranceMm = 10.0;
    static constexpr double kMinFeed = 1.0;
    static constexpr double kMaxFeed = 100000.0;
    static constexpr std::size_t kMaxPenCommand = 80;
};

// A pen command is one line of printable ASCII, 1 ... kMaxPenCommand characters, not all spaces.
bool IsPenCommand(std::string_view text);

// The figure on the page: one entry a pen, numbered from 1 in the order FigurePens gives them;
// strokes in page millimetres (y up from the sheet's bottom-left corner), joined, simplified
// and ordered, every point within the sheet's margins.
struct PlotPen {
    int number = 0;
    std::string name;
    std::vector<Polyline> strokes;
};

struct PlotDrawing {
    FigurePage page;
    std::vector<PlotPen> pens;
};

// What the path work did, for the user. Travel counts from the sheet's corner (0, 0), where the
// pen waits, over every pen in turn.
struct PlotReport {
    double travelBeforeMm = 0.0;  // pen up, the strokes as the figure draws them
    double travelAfterMm = 0.0;   // pen up, after joining and ordering
    double drawnMm = 0.0;         // pen down, after simplifying
    std::size_t strokesBefore = 0;
    std::size_t strokesAfter = 0;
    std::size_t pointsBefore = 0;
    std::size_t pointsAfter = 0;

    // Minutes the plot takes with every move, up and down, at the feed rate.
    double Minutes(double feedMmPerMinute) const {
        return (travelAfterMm + drawnMm) / feedMmPerMinute;
    }
};

// Ends closer than this meet (a thousandth of a millimetre, below any plotter's step).
inline constexpr double kJoinGapMm = 0.001;

// The figure drawn (FigurePens) fitted and centred on the page within its margins (the
// figure's whole extent sets the scale while nothing is drawn yet); then each pen's strokes
// joined, simplified within the tolerance and ordered. False when the margins leave no room.
bool MakePlotDrawing(const TarvelClock& clock, const WorldWindow& view,
                     const PlotSettings& settings, PlotDrawing& drawing, PlotReport& report);

// "pen-up travel 1234.5 mm before ordering, 98.7 mm after; 812.3 mm drawn in 1 stroke of 310
// points (2004 before simplifying); about 5 min at 2000 mm/min"
std::string PlotReportText(const PlotReport& report, double feedMmPerMinute);
