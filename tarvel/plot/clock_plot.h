#pragma once

#include <string>

#include "tarvel/plot/plot_drawing.h"

class TarvelClock;
class WorldWindow;

// Writes the clock's figure as a plot (MakePlotDrawing) to path, in the format its extension
// names (plot_formats.h), replacing an earlier file whole or not at all, and says in report what
// the path work did. False after the warning "Can't write file!" (caption: the file name)
// followed on the next line by the cause: a name no plot format has, a page the margins leave
// no room on, or the system's reason; an earlier file then stays as it was.
bool SaveClockPlot(const std::string& path, const TarvelClock& clock, const WorldWindow& view,
                   const PlotSettings& settings, PlotReport& report);
