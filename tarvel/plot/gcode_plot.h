#pragma once

#include "platform/sys/file.h"
#include "tarvel/plot/plot_drawing.h"

// G-code for a pen plotter: millimetres, absolute (G21, G90), the origin at the sheet's
// bottom-left corner. Each stroke: the pen-up command, a rapid move to its start (G0), the
// pen-down command, and moves through the rest at the feed rate (G1, the rate on the first);
// the pen starts and ends lifted, and the plot ends back at the origin (M2). A pen after the
// first is asked for with a pause (M0) and a comment that names it.
bool WriteGcodePlot(File& file, const PlotDrawing& drawing, const PlotSettings& settings);
