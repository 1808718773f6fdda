#include "tarvel/plot/hpgl_plot.h"

#include <cmath>

#include "tarvel/plot/plot_text.h"

namespace {

long Units(double mm) {
    return std::lround(mm * kHpglUnitsPerMm);
}

void Point(PlotText& out, const Vector2& p) {
    out << Units(p.x) << "," << Units(p.y);
}

void WriteStroke(PlotText& out, const Polyline& stroke) {
    out << "PU";
    Point(out, stroke.front());
    out << ";\n";
    if (stroke.size() == 1) {
        out << "PD;\n";
        return;
    }
    for (std::size_t k = 1; k < stroke.size(); k += kHpglPointsPerCommand) {
        out << "PD";
        const std::size_t end = std::min(stroke.size(), k + kHpglPointsPerCommand);
        for (std::size_t j = k; j < end; ++j) {
            if (j > k)
                out << ",";
            Point(out, stroke[j]);
        }
        out << ";\n";
    }
}

}  // namespace

bool WriteHpglPlot(File& file, const PlotDrawing& drawing, const PlotSettings&) {
    PlotText out(file);
    out << "IN;\n";
    for (const PlotPen& pen : drawing.pens) {
        if (pen.strokes.empty())
            continue;
        out << "SP" << static_cast<long>(pen.number) << ";\n";
        for (const Polyline& stroke : pen.strokes)
            WriteStroke(out, stroke);
    }
    out << "PU;\nSP0;\n";
    return out.Finish();
}
