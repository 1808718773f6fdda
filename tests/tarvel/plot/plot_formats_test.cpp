#include "tarvel/plot/plot_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/world_window.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/presets.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/clock/trace_strokes.h"
#include "tarvel/plot/clock_plot.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder_test.h"
#include "tests/tarvel/plot/plot_reader.h"

namespace {

// A preset's whole trace (and its hands, in a style), fitted to a 640 x 480 view.
struct Figure {
    TarvelClock clock{5};
    WorldWindow view{10.0, 8.0, 640, 480};

    explicit Figure(int preset, int style = DISPLAY_HANDS, int steps = 3000) {
        SeedRandom(3);
        clock = TarvelClock(5);
        clock.ApplyPreset(preset);
        clock.FitView(view);
        view.SetKeepAspect(1);
        clock.SetDisplayStyle(style);
        for (int i = 0; i < steps; ++i)
            clock.Step();
    }
};

ReadPlot Read(const PlotFormatEntry& format, const std::string& text,
              const PlotSettings& settings) {
    if (format.write == PlotFormatForName("p.hpgl")->write)
        return ReadHpgl(text);
    return ReadGcode(text, settings.penUp, settings.penDown);
}

std::string Write(const PlotFormatEntry& format, const PlotDrawing& drawing,
                  const PlotSettings& settings) {
    MemoryFile file;
    EXPECT_TRUE(format.write(file, drawing, settings));
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

// The plot read back is the drawing: the same strokes in the same order and pens, each point
// within what the format's unit rounds away.
void ExpectSameStrokes(const ReadPlot& plot, const PlotDrawing& drawing, double within) {
    std::size_t n = 0;
    for (const PlotPen& pen : drawing.pens) {
        for (const Polyline& stroke : pen.strokes) {
            ASSERT_LT(n, plot.strokes.size());
            const ReadPlot::Stroke& read = plot.strokes[n++];
            EXPECT_EQ(read.pen, pen.number);
            ASSERT_EQ(read.points.size(), std::max<std::size_t>(stroke.size(), 1));
            for (std::size_t k = 0; k < stroke.size(); ++k) {
                ASSERT_NEAR(read.points[k].x, stroke[k].x, within);
                ASSERT_NEAR(read.points[k].y, stroke[k].y, within);
            }
        }
    }
    EXPECT_EQ(n, plot.strokes.size());
}

PlotSettings OnPage(const char* paper, bool landscape, double margin) {
    PlotSettings settings;
    settings.page = PageOf(*FindPaperSize(paper), landscape, margin);
    return settings;
}

}  // namespace

TEST(PlotFormats, ChosenByExtensionIgnoringCase) {
    const struct {
        const char* name;
        const char* format;  // null: none
    } cases[] = {
        {"a.hpgl", "HPGL"}, {"a.PLT", "HPGL"}, {"dir.x/a.gcode", "G-code"}, {"a.GCode", "G-code"},
        {"a.svg", nullptr}, {"hpgl", nullptr}, {"a.hpgl/b", nullptr},       {"a.", nullptr},
    };
    for (const auto& c : cases) {
        const PlotFormatEntry* format = PlotFormatForName(c.name);
        if (c.format == nullptr)
            EXPECT_EQ(format, nullptr) << c.name;
        else
            EXPECT_TRUE(format != nullptr && format->name == c.format) << c.name;
    }
    EXPECT_EQ(PlotExtensionsText(), ".hpgl, .plt or .gcode");
}

// Every preset on every format and page: read back as a plotter reads it, the plot draws the
// drawing's strokes and nothing else (the pen is up for every move between strokes), stays on
// the sheet within its margins, and ordering travels no further than the figure as drawn.
TEST(PlotFormats, EveryPresetReadsBackOnItsPage) {
    const PlotSettings pages[] = {OnPage("A4", false, 10.0), OnPage("A3", true, 25.0),
                                  OnPage("letter", false, 0.0)};
    for (int preset = 0; preset < kPresetCount; ++preset) {
        for (const int style : {DISPLAY_HANDS, DISPLAY_DISKS}) {
            const Figure figure(preset, style);
            for (PlotSettings settings : pages) {
                settings.hands = style == DISPLAY_DISKS;
                PlotDrawing drawing;
                PlotReport report;
                ASSERT_TRUE(MakePlotDrawing(figure.clock, figure.view, settings, drawing, report));
                EXPECT_LE(report.travelAfterMm, report.travelBeforeMm) << preset;
                EXPECT_LE(report.pointsAfter, report.pointsBefore) << preset;
                EXPECT_EQ(drawing.pens.size(), settings.hands ? 2u + 5u : 1u) << preset;
                const FigurePage& page = settings.page;
                for (const PlotFormatEntry& format : PlotFormats()) {
                    SCOPED_TRACE(std::string(format.name) + " preset " + std::to_string(preset));
                    const ReadPlot plot = Read(format, Write(format, drawing, settings), settings);
                    EXPECT_TRUE(plot.faults.empty()) << plot.faults.front();
                    EXPECT_TRUE(plot.endsLifted);
                    const double unit = 1.0 / 80.0 + 1e-9;  // HPGL's rounding, the largest
                    ExpectSameStrokes(plot, drawing, unit);
                    for (const Vector2& p : plot.visited) {
                        ASSERT_GE(p.x, 0.0);
                        ASSERT_GE(p.y, 0.0);
                        ASSERT_LE(p.x, page.widthMm);
                        ASSERT_LE(p.y, page.heightMm);
                    }
                    for (const ReadPlot::Stroke& stroke : plot.strokes) {
                        for (const Vector2& p : stroke.points) {
                            ASSERT_GE(p.x, page.marginMm - unit);
                            ASSERT_GE(p.y, page.marginMm - unit);
                            ASSERT_LE(p.x, page.widthMm - page.marginMm + unit);
                            ASSERT_LE(p.y, page.heightMm - page.marginMm + unit);
                        }
                    }
                }
            }
        }
    }
}

// A trace lifted over spans of clock time plots its strokes apart: as many pen-down strokes as
// the trace has, nothing drawn over the lifted spans, the travel no longer after ordering.
TEST(PlotFormats, ALiftedTracePlotsItsStrokesApart) {
    Figure whole(3);
    Figure lifted(3);
    ASSERT_TRUE(lifted.clock.SetPenUpSpans({{0.5, 1.5}, {3.0, 4.0}}));
    for (int i = 0; i < 3000; ++i)
        lifted.clock.Step();
    const std::size_t strokes = TraceStrokes(lifted.clock).size();
    ASSERT_GE(strokes, 2u);
    PlotDrawing drawing, wholeDrawing;
    PlotReport report, wholeReport;
    ASSERT_TRUE(MakePlotDrawing(lifted.clock, lifted.view, {}, drawing, report));
    ASSERT_TRUE(MakePlotDrawing(whole.clock, whole.view, {}, wholeDrawing, wholeReport));
    EXPECT_LE(report.travelAfterMm, report.travelBeforeMm);
    EXPECT_LT(report.drawnMm, wholeReport.drawnMm * 0.9);
    const ReadPlot plot = ReadHpgl(Write(PlotFormats()[0], drawing, {}));
    EXPECT_TRUE(plot.faults.empty());
    EXPECT_EQ(plot.strokes.size(), strokes);
    ExpectSameStrokes(plot, drawing, 1.0 / 80.0 + 1e-9);
}

// The figure fills the room within the margins on its tighter side and is centred on the other.
TEST(PlotFormats, FigureIsFittedAndCentred) {
    const Figure figure(3);  // the square
    PlotSettings settings = OnPage("A4", true, 20.0);
    PlotDrawing drawing;
    PlotReport report;
    ASSERT_TRUE(MakePlotDrawing(figure.clock, figure.view, settings, drawing, report));
    WorldBox box{1e9, 1e9, -1e9, -1e9};
    for (const Polyline& stroke : drawing.pens[0].strokes) {
        for (const Vector2& p : stroke) {
            box.minX = std::min(box.minX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxX = std::max(box.maxX, p.x);
            box.maxY = std::max(box.maxY, p.y);
        }
    }
    EXPECT_NEAR(box.minY, 20.0, 1e-6);
    EXPECT_NEAR(box.maxY, 210.0 - 20.0, 1e-6);
    EXPECT_NEAR((box.minX + box.maxX) / 2, 297.0 / 2, 1e-6);
    EXPECT_GT(box.minX, 20.0);
}

TEST(PlotFormats, GcodeUsesTheGivenPenCommandsAndFeed) {
    const Figure figure(3);
    PlotSettings settings;
    settings.penUp = "G0 Z5";
    settings.penDown = "G1 Z0 F300";
    settings.feedMmPerMinute = 1234.5;
    PlotDrawing drawing;
    PlotReport report;
    ASSERT_TRUE(MakePlotDrawing(figure.clock, figure.view, settings, drawing, report));
    const std::string text = Write(*PlotFormatForName("p.gcode"), drawing, settings);
    EXPECT_NE(text.find("\nG0 Z5\n"), std::string::npos);
    EXPECT_NE(text.find("\nG1 Z0 F300\n"), std::string::npos);
    EXPECT_NE(text.find(" F1234.5\n"), std::string::npos);
    const ReadPlot plot = ReadGcode(text, settings.penUp, settings.penDown);
    EXPECT_TRUE(plot.faults.empty());
    ExpectSameStrokes(plot, drawing, 0.0005 + 1e-9);
    EXPECT_NEAR(report.Minutes(1234.5), (report.drawnMm + report.travelAfterMm) / 1234.5, 1e-12);
}

TEST(PlotFormats, PenCommandsAreOneLineOfPrintableText) {
    for (const char* good : {"M5", "M3 S30", "G0 Z5"})
        EXPECT_TRUE(IsPenCommand(good)) << good;
    for (const char* bad : {"", "   ", "M3\nM5", "M3\tS30"})
        EXPECT_FALSE(IsPenCommand(bad)) << bad;
    EXPECT_FALSE(IsPenCommand(std::string(PlotSettings::kMaxPenCommand + 1, 'M')));
}

// The plots of a figure with hands rendered for a person to look at, when KT_PLOT_PICTURES
// names a folder.
TEST(PlotFormats, RenderedForALook) {
    const char* folder = std::getenv("KT_PLOT_PICTURES");
    if (folder == nullptr)
        GTEST_SKIP() << "KT_PLOT_PICTURES names no folder";
    const Figure figure(6, DISPLAY_DISKS);
    PlotSettings settings = OnPage("A4", true, 15.0);
    settings.hands = true;
    PlotDrawing drawing;
    PlotReport report;
    ASSERT_TRUE(MakePlotDrawing(figure.clock, figure.view, settings, drawing, report));
    for (const PlotFormatEntry& format : PlotFormats()) {
        const ReadPlot plot = Read(format, Write(format, drawing, settings), settings);
        const std::string path =
            std::string(folder) + "/plot-" + std::string(format.extensions[0]) + ".png";
        EXPECT_TRUE(RenderPlot(plot, settings.page.widthMm, settings.page.heightMm, 3.0, path));
    }
}

// --- Files --------------------------------------------------------------------------------------

class ClockPlotFile : public TempFolderTest {};

TEST_F(ClockPlotFile, SavedFileHoldsThePlotAndReports) {
    const Figure figure(4);
    for (const char* name : {"p.hpgl", "p.plt", "p.gcode"}) {
        const std::string path = Path(name);
        WriteWhole(path, "earlier");
        WarningCapture warnings;
        PlotReport report;
        ASSERT_TRUE(SaveClockPlot(path, figure.clock, figure.view, {}, report));
        EXPECT_TRUE(warnings.entries.empty());
        PlotDrawing drawing;
        PlotReport again;
        ASSERT_TRUE(MakePlotDrawing(figure.clock, figure.view, {}, drawing, again));
        EXPECT_EQ(ReadWhole(path), Write(*PlotFormatForName(name), drawing, {}));
        EXPECT_EQ(report.travelAfterMm, again.travelAfterMm);
        EXPECT_GT(report.drawnMm, 0.0);
    }
    EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(ClockPlotFile, FailuresKeepTheEarlierFileAndSayWhy) {
    const Figure figure(4);
    PlotSettings noRoom;
    noRoom.page.marginMm = 105.0;  // A4 is 210 mm across
    const struct {
        const char* name;
        PlotSettings settings;
        long limit;  // file size limit, 0: none
        const char* text;
    } cases[] = {
        {"p.svg", {}, 0, "Can't write file!\nA plot's name ends in .hpgl, .plt or .gcode."},
        {"p.hpgl", noRoom, 0,
         "Can't write file!\nThe figure cannot be laid out on the page: the margins leave no "
         "room for it."},
        {"p.gcode", {}, 2000, "Can't write file!\nFile too large"},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        WriteWhole(path, "earlier");
        WarningCapture warnings;
        PlotReport report;
        {
            FileSizeLimit limit(c.limit > 0 ? c.limit : 1L << 40);
            ASSERT_TRUE(limit.Valid());
            EXPECT_FALSE(SaveClockPlot(path, figure.clock, figure.view, c.settings, report));
        }
        EXPECT_EQ(ReadWhole(path), "earlier") << c.name;
        ASSERT_EQ(warnings.entries.size(), 1u) << c.name;
        EXPECT_EQ(warnings.entries[0].caption, path);
        EXPECT_EQ(warnings.entries[0].text, c.text);
    }
    EXPECT_EQ(EntryCount(), 3u);
}
