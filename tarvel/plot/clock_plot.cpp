#include "tarvel/plot/clock_plot.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/sys/replacing_file_writer.h"
#include "platform/sys/warning.h"
#include "tarvel/plot/plot_formats.h"

bool SaveClockPlot(const std::string& path, const TarvelClock& clock, const WorldWindow& view,
                   const PlotSettings& settings, PlotReport& report) {
    std::string cause;
    const PlotFormatEntry* format = PlotFormatForName(path);
    PlotDrawing drawing;
    if (format == nullptr) {
        cause = "A plot's name ends in " + PlotExtensionsText() + ".";
    } else if (!MakePlotDrawing(clock, view, settings, drawing, report)) {
        cause = "The figure cannot be laid out on the page: the margins leave no room for it.";
    } else {
        int error = 0;
        if (const std::unique_ptr<ReplacingFileWriter> file =
                ReplacingFileWriter::Create(path, error)) {
            errno = 0;
            // Without a commit the writer removes what it wrote, and an earlier file stays whole.
            if (format->write(*file, drawing, settings) && file->Commit())
                return true;
            error = errno;  // before the writer's clean-up can change it
        }
        if (error != 0)
            cause = std::strerror(error);
    }
    std::string text = "Can't write file!";
    if (!cause.empty())
        text.append("\n").append(cause);
    ShowWarning(path, text);
    return false;
}
