#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvel/clock/figure_strokes.h"

// A reader of the plots the writers make, as a plotter would take them: the strokes drawn with
// the pen down, per pen, in millimetres, and what a plotter would object to.
struct ReadPlot {
    struct Stroke {
        int pen = 0;
        Polyline points;
    };
    std::vector<Stroke> strokes;
    std::vector<Vector2> visited;     // every position moved to, up or down
    std::vector<std::string> faults;  // commands not understood, moves with the pen down
    bool endsLifted = false;
};

// HP-GL in plotter units of 1/40 mm: IN, SP, PU and PD with integer coordinates.
ReadPlot ReadHpgl(std::string_view text);
// G-code: G21, G90, G0 and G1 with X and Y, M0, M2, the two pen commands and comments.
ReadPlot ReadGcode(std::string_view text, std::string_view penUp, std::string_view penDown);

// The strokes drawn into a white picture of the sheet at `pixelsPerMm`, black lines, written as
// a PNG to path (for a person to look at).
bool RenderPlot(const ReadPlot& plot, double widthMm, double heightMm, double pixelsPerMm,
                const std::string& path);
