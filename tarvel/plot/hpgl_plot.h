#pragma once

#include "platform/sys/file.h"
#include "tarvel/plot/plot_drawing.h"

// HP-GL: "IN;", then for each pen "SPn;" and its strokes, each a pen-up move to its start
// ("PUx,y;") and pen-down moves through the rest ("PDx,y,...;", kHpglPointsPerCommand points a
// command, a line each), in plotter units (kHpglUnitsPerMm, integers) from the sheet's
// bottom-left corner; a stroke of one point is a dot ("PD;"). It ends with the pen lifted and
// put away ("PU;SP0;").
inline constexpr int kHpglUnitsPerMm = 40;
inline constexpr int kHpglPointsPerCommand = 16;

bool WriteHpglPlot(File& file, const PlotDrawing& drawing, const PlotSettings& settings);
