#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/sys/file.h"
#include "tarvel/plot/plot_drawing.h"

// The plot formats, one row a format: what the file dialogs call it, the extensions that ask
// for it (lower case, without the dot; empty slots unused) and its writer. The batch program's
// --plot, Export Figure and the tests go through the rows.
struct PlotFormatEntry {
    std::string_view name;    // "HPGL"
    std::string_view filter;  // the dialogs' "HPGL Files"
    std::array<std::string_view, 2> extensions;
    bool (*write)(File& file, const PlotDrawing& drawing, const PlotSettings& settings);
};

std::span<const PlotFormatEntry> PlotFormats();

// The row whose extension ends the name (ignoring case); null: no plot format.
const PlotFormatEntry* PlotFormatForName(std::string_view path);

// Every extension, dotted and joined: ".hpgl, .plt or .gcode".
std::string PlotExtensionsText();
