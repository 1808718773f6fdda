#include "tarvel/plot/gcode_plot.h"

#include "tarvel/plot/plot_text.h"

namespace {

void Move(PlotText& out, std::string_view code, const Vector2& p) {
    out << code << " X";
    out.Millimetres(p.x) << " Y";
    out.Millimetres(p.y);
}

}  // namespace

bool WriteGcodePlot(File& file, const PlotDrawing& drawing, const PlotSettings& settings) {
    PlotText out(file);
    out << "; tarvel plot on a sheet of ";
    out.Number(drawing.page.widthMm) << " x ";
    out.Number(drawing.page.heightMm) << " mm, origin at its bottom-left corner\n";
    out << "G21\nG90\n" << settings.penUp << "\n";
    bool first = true;
    for (const PlotPen& pen : drawing.pens) {
        if (pen.strokes.empty())
            continue;
        out << "; pen " << static_cast<long>(pen.number) << ": " << pen.name << "\n";
        if (!first)
            out << "M0 ; change to pen " << static_cast<long>(pen.number) << "\n";
        first = false;
        bool feedGiven = false;
        for (const Polyline& stroke : pen.strokes) {
            Move(out, "G0", stroke.front());
            out << "\n" << settings.penDown << "\n";
            for (std::size_t k = 1; k < stroke.size(); ++k) {
                Move(out, "G1", stroke[k]);
                if (!feedGiven) {
                    out << " F";
                    out.Number(settings.feedMmPerMinute);
                    feedGiven = true;
                }
                out << "\n";
            }
            out << settings.penUp << "\n";
        }
    }
    out << "G0 X0 Y0\nM2\n";
    return out.Finish();
}
