#include "tarvel/plot/plot_formats.h"

#include <vector>

#include "common/option_values.h"
#include "tarvel/plot/gcode_plot.h"
#include "tarvel/plot/hpgl_plot.h"

namespace {

constexpr PlotFormatEntry kPlotFormats[] = {
    {"HPGL", "HPGL Files", {"hpgl", "plt"}, WriteHpglPlot},
    {"G-code", "G-code Files", {"gcode", ""}, WriteGcodePlot},
};

}  // namespace

std::span<const PlotFormatEntry> PlotFormats() {
    return kPlotFormats;
}

const PlotFormatEntry* PlotFormatForName(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return nullptr;
    const std::string_view extension = path.substr(dot + 1);
    for (const PlotFormatEntry& format : kPlotFormats) {
        for (const std::string_view e : format.extensions) {
            if (!e.empty() && EqualsIgnoringCase(e, extension))
                return &format;
        }
    }
    return nullptr;
}

std::string PlotExtensionsText() {
    std::vector<std::string_view> all;
    for (const PlotFormatEntry& format : kPlotFormats) {
        for (const std::string_view e : format.extensions) {
            if (!e.empty())
                all.push_back(e);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0)
            text += i + 1 == all.size() ? " or " : ", ";
        text += ".";
        text += all[i];
    }
    return text;
}
