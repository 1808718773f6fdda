#include "tarvel/clock/clock_svg.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/world_window.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/smooth_trace.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/clock/trace_strokes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder_test.h"

namespace {

// The Twelve-Gon of seed 3, fitted to a 640 x 480 view with circles round, after `steps` steps
// (its trace is complete after 1256).
struct Figure {
    TarvelClock clock{5};
    WorldWindow view{10.0, 8.0, 640, 480};

    explicit Figure(int steps, int style = DISPLAY_DISKS) {
        SeedRandom(3);
        clock = TarvelClock(5);
        clock.ApplyPreset(6);
        clock.FitView(view);
        view.SetKeepAspect(1);
        clock.SetDisplayStyle(style);
        for (int i = 0; i < steps; ++i)
            clock.Step();
    }

    std::string Text(const FigureOptions& options = {}) const {
        MemoryFile file;
        EXPECT_TRUE(WriteClockFigure(file, clock, view, options));
        return std::string(file.Bytes().begin(), file.Bytes().end());
    }
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The value of the first attribute `name` in the text (std::regex would recurse once a
// character on the long path data).
std::string Attribute(const std::string& element, const std::string& name) {
    for (std::size_t at = element.find(name + "=\""); at != std::string::npos;
         at = element.find(name + "=\"", at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1])))
            continue;
        const std::size_t begin = at + name.size() + 2;
        return element.substr(begin, element.find('"', begin) - begin);
    }
    return "<missing>";
}

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        numbers.push_back(v);
        p = end;
    }
    return numbers;
}

std::string RootElement(const std::string& text) {
    const std::size_t at = text.find("<svg");
    return text.substr(at, text.find('>', at) - at);
}

std::string FirstPathData(const std::string& text) {
    return Attribute(text.substr(text.find("<path")), "d");
}

// --- The document -------------------------------------------------------------------------------

// The page is the view's pixels at the chosen millimetres; the viewBox is the world under them,
// y negated for the flip.
TEST(ClockFigure, PageInMillimetresAndViewBoxOverTheView) {
    struct Case {
        double millimetres;
        const char* width;
        const char* height;
    };
    for (const Case& c :
         {Case{0.25, "160mm", "120mm"}, Case{0.1, "64mm", "48mm"}, Case{1.0, "640mm", "480mm"}}) {
        SCOPED_TRACE(c.millimetres);
        Figure figure(10);
        const std::string root = RootElement(figure.Text({false, c.millimetres}));
        EXPECT_EQ(Attribute(root, "xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(Attribute(root, "version"), "1.1");
        EXPECT_EQ(Attribute(root, "width"), c.width);
        EXPECT_EQ(Attribute(root, "height"), c.height);
        EXPECT_EQ(Attribute(root, "preserveAspectRatio"), "none");

        const std::vector<double> box = Numbers(Attribute(root, "viewBox"));
        ASSERT_EQ(box.size(), 4u);
        double left = 0, top = 0, right = 0, bottom = 0;
        figure.view.PixelToWorld(0, 0, left, top);
        figure.view.PixelToWorld(640, 480, right, bottom);
        EXPECT_NEAR(box[0], left, 1e-12);
        EXPECT_NEAR(box[1], -top, 1e-12);
        EXPECT_NEAR(box[2], right - left, 1e-12);
        EXPECT_NEAR(box[3], top - bottom, 1e-12);
    }
}

// One path holds the whole trace: every mark in order, to the last bit, closed only once the
// trace is complete.
TEST(ClockFigure, TraceIsOnePathThroughEveryMarkClosedWhenComplete) {
    for (const int steps : {1, 300, 1255, 1256, 2000}) {
        SCOPED_TRACE(steps);
        const Figure figure(steps);
        const std::string text = figure.Text();
        EXPECT_EQ(Count(text, "<path"), 1);
        const std::string d = FirstPathData(text);
        const std::vector<double> numbers = Numbers(d);
        const TarvelClock& clock = figure.clock;
        ASSERT_EQ(numbers.size(), 2u * clock.markCount());
        for (int i = 0; i < clock.markCount(); ++i) {
            ASSERT_EQ(numbers[2 * i], clock.marks[i].x) << i;
            ASSERT_EQ(numbers[2 * i + 1], clock.marks[i].y) << i;
        }
        const bool complete = clock.markCount() == clock.markCapacity;
        EXPECT_EQ(complete, steps >= 1255);
        EXPECT_EQ(d.ends_with(" Z"), complete) << d.substr(d.size() - 40);
    }
}

// A lifted trace is still one path: a subpath for each stroke, each point the stroke's own.
TEST(ClockFigure, LiftedTraceIsASubpathAStroke) {
    Figure figure(1300);
    const double t = figure.clock.timeStep;
    ASSERT_TRUE(figure.clock.SetPenUpSpans({{100.5 * t, 200.5 * t}, {700.5 * t, 701.5 * t}}));
    for (int i = 0; i < 1300; ++i)
        figure.clock.Step();
    const std::vector<TraceStroke> strokes = TraceStrokes(figure.clock);
    ASSERT_EQ(strokes.size(), 2u);
    const std::string text = figure.Text();
    EXPECT_EQ(Count(text, "<path"), 1);
    const std::string d = FirstPathData(text);
    EXPECT_EQ(Count(d, "M "), 2);
    EXPECT_EQ(Count(d, "Z"), 0);
    std::vector<double> expected;
    for (const TraceStroke& stroke : strokes) {
        for (const Vector2& p : stroke.points) {
            expected.push_back(p.x);
            expected.push_back(p.y);
        }
    }
    EXPECT_EQ(Numbers(d), expected);
}

// With smoothTrace the path passes through every mark and, between them, through the points
// the picture draws: the chain's path, as finely as the view draws it.
TEST(ClockFigure, SmoothTraceFollowsTheView) {
    Figure figure(1300);
    figure.clock.smoothTrace = 1;
    const TarvelClock& clock = figure.clock;
    const int pieces = SmoothPieces(clock, figure.view);
    ASSERT_GT(pieces, 1);
    const std::vector<double> numbers = Numbers(FirstPathData(figure.Text()));
    ASSERT_EQ(numbers.size(), 2u * clock.markCount() * pieces);
    for (int i = 0; i < clock.markCount(); ++i) {
        ASSERT_EQ(numbers[2 * i * pieces], clock.marks[i].x) << i;
        ASSERT_EQ(numbers[2 * i * pieces + 1], clock.marks[i].y) << i;
    }
    double x = 0.0, y = 0.0;
    TipAt(clock, 0.5 * clock.timeStep, x, y);
    if (pieces % 2 == 0) {
        EXPECT_EQ(numbers[pieces], x);
        EXPECT_EQ(numbers[pieces + 1], y);
    }
}

// The trace's pen is the picture's 2 pixels in world units; page millimetres do not change it.
TEST(ClockFigure, TracePenIsTwoPicturePixels) {
    const Figure figure(10);
    for (const double millimetres : {0.25, 2.0}) {
        const std::string text = figure.Text({false, millimetres});
        const std::string path = text.substr(text.find("<path"));
        EXPECT_DOUBLE_EQ(std::strtod(Attribute(path, "stroke-width").c_str(), nullptr),
                         2.0 / figure.view.scaleX);
    }
}

// On a sheet the figure drawn is fitted within the margins and centred, circles round: every
// point of the trace lands inside the margins, touching them on the tighter side; the pens are
// as wide as the picture's at the chosen millimetres, or the one pen width asked for.
TEST(ClockFigure, FittedAndCentredOnASheet) {
    struct Case {
        const char* paper;
        bool landscape;
        double margin;
        double pen;  // 0: the picture's pens
        const char* width;
        const char* height;
    };
    const Figure figure(2000);
    for (const Case& c :
         {Case{"A4", false, 10.0, 0.0, "210mm", "297mm"},
          Case{"A3", true, 30.0, 0.3, "420mm", "297mm"},
          Case{"letter", true, 0.0, 1.0, "279.39999999999998mm", "215.90000000000001mm"}}) {
        SCOPED_TRACE(c.paper);
        FigureOptions options;
        options.page = PageOf(*FindPaperSize(c.paper), c.landscape, c.margin);
        options.penMillimetres = c.pen;
        const std::string text = figure.Text(options);
        const std::string root = RootElement(text);
        EXPECT_EQ(Attribute(root, "width"), c.width);
        EXPECT_EQ(Attribute(root, "height"), c.height);
        const std::vector<double> box = Numbers(Attribute(root, "viewBox"));
        ASSERT_EQ(box.size(), 4u);
        const FigurePage& page = *options.page;
        // Circles stay round: one scale across and down.
        EXPECT_NEAR(box[2] / page.widthMm, box[3] / page.heightMm, 1e-12);
        const double perMm = box[2] / page.widthMm;  // world units a millimetre

        const std::vector<double> d = Numbers(FirstPathData(text));
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (std::size_t k = 0; k + 1 < d.size(); k += 2) {
            const double x = (d[k] - box[0]) / perMm;       // millimetres from the left edge
            const double y = (-d[k + 1] - box[1]) / perMm;  // and from the top edge
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        EXPECT_GE(minX, c.margin - 1e-9);
        EXPECT_GE(minY, c.margin - 1e-9);
        EXPECT_LE(maxX, page.widthMm - c.margin + 1e-9);
        EXPECT_LE(maxY, page.heightMm - c.margin + 1e-9);
        EXPECT_NEAR(minX + maxX, page.widthMm, 1e-9);
        EXPECT_NEAR(minY + maxY, page.heightMm, 1e-9);
        EXPECT_NEAR(std::min(minX, minY), c.margin, 1e-9);

        const std::string path = text.substr(text.find("<path"));
        const double pen = std::strtod(Attribute(path, "stroke-width").c_str(), nullptr);
        EXPECT_NEAR(pen / perMm, c.pen > 0.0 ? c.pen : 2.0 * 0.25, 1e-12);
    }
}

// A pen width without a sheet: the trace's stroke is that many millimetres of the page.
TEST(ClockFigure, PenWidthInMillimetresOnTheViewsPage) {
    const Figure figure(10);
    FigureOptions options{false, 0.5};
    options.penMillimetres = 0.8;
    const std::string text = figure.Text(options);
    const std::vector<double> box = Numbers(Attribute(RootElement(text), "viewBox"));
    const std::string path = text.substr(text.find("<path"));
    EXPECT_NEAR(std::strtod(Attribute(path, "stroke-width").c_str(), nullptr),
                0.8 * box[2] / (640 * 0.5), 1e-12);
}

// The hands by style, at the clock's time; the exclusive-or styles say that they are outlines.
TEST(ClockFigure, HandsByStyleWithTheOutlineNoteForPiesAndDisks) {
    struct Case {
        int style;
        bool hands;
        int paths;    // the trace included
        int circles;  // at clock time 0 every pie is a full disk
        bool note;
    };
    for (const Case& c :
         {Case{DISPLAY_HANDS, true, 6, 0, false}, Case{DISPLAY_PIES, true, 1, 5, true},
          Case{DISPLAY_DISKS, true, 2, 5, true}, Case{DISPLAY_DISKS, false, 1, 0, false},
          Case{DISPLAY_PIES, false, 1, 0, false}, Case{0, true, 1, 0, false}}) {
        SCOPED_TRACE(c.style);
        SCOPED_TRACE(c.hands);
        const Figure figure(0, c.style);
        const std::string text = figure.Text({c.hands, 0.25});
        EXPECT_EQ(Count(text, "<path"), c.paths);
        EXPECT_EQ(Count(text, "<circle"), c.circles);
        EXPECT_EQ(Count(text, "exclusive or") == 1, c.note);
        if (c.style == DISPLAY_HANDS) {
            // Hand 0 in its colour from the origin to its tip.
            const Hand& hand = figure.clock.hands[0];
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", ColorRed(hand.color),
                          ColorGreen(hand.color), ColorBlue(hand.color));
            const std::string segment = text.substr(text.find("<path", text.find("<path") + 1));
            EXPECT_EQ(Attribute(segment, "stroke"), colour);
            const std::vector<double> ends = Numbers(Attribute(segment, "d"));
            ASSERT_EQ(ends.size(), 4u);
            EXPECT_EQ(ends[2], figure.clock.tips[0].x);
            EXPECT_EQ(ends[3], figure.clock.tips[0].y);
        }
    }
}

// One Inkscape layer a pen: the trace first, then one a colour of the hands in the order the
// hands use them (two hands share the first colour here), the disks' thin chain last; every
// mark of ink inside a layer, and no <polyline> anywhere.
TEST(ClockFigure, OneLayerAPenTraceFirst) {
    struct Case {
        int style;
        bool hands;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> handPens = {"2 hands #102030", "3 hands #405060",
                                               "4 hands #708090", "5 hands #a0b0c0"};
    std::vector<std::string> withHands = {"1 trace"};
    withHands.insert(withHands.end(), handPens.begin(), handPens.end());
    std::vector<std::string> withChain = withHands;
    withChain.push_back("6 chain");
    for (const Case& c :
         {Case{DISPLAY_HANDS, false, {"1 trace"}}, Case{DISPLAY_HANDS, true, withHands},
          Case{DISPLAY_PIES, true, withHands}, Case{DISPLAY_DISKS, true, withChain}}) {
        SCOPED_TRACE(c.style);
        Figure figure(3, c.style);
        const Color pens[] = {MakeColor(0x10, 0x20, 0x30), MakeColor(0x40, 0x50, 0x60),
                              MakeColor(0x10, 0x20, 0x30), MakeColor(0x70, 0x80, 0x90),
                              MakeColor(0xa0, 0xb0, 0xc0)};
        for (int i = 0; i < 5; ++i)
            figure.clock.hands[i].color = pens[i];
        const std::string text = figure.Text({c.hands, 0.25});
        EXPECT_NE(RootElement(text).find(
                      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""),
                  std::string::npos);
        std::vector<std::string> labels;
        for (std::size_t at = text.find("<g "); at != std::string::npos;
             at = text.find("<g ", at + 1)) {
            const std::string group = text.substr(at, text.find('>', at) - at);
            EXPECT_EQ(Attribute(group, "inkscape:groupmode"), "layer");
            EXPECT_EQ(Attribute(group, "transform"), "scale(1,-1)");
            labels.push_back(Attribute(group, "inkscape:label"));
            // The layer holds ink and ends before the next one starts.
            const std::size_t end = text.find("</g>", at);
            EXPECT_LT(end, text.find("<g ", at + 1));
            const std::string inside = text.substr(at, end - at);
            EXPECT_GT(Count(inside, "<path") + Count(inside, "<circle"), 0);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(Count(text, "<polyline"), 0);
        // Nothing is drawn outside a layer.
        const std::size_t lastLayerEnd = text.rfind("</g>");
        EXPECT_EQ(text.find("<path", lastLayerEnd), std::string::npos);
        EXPECT_GT(text.find("<path"), text.find("<g "));
    }
}

// A pie's arc runs counter-clockwise in the world from its starting direction for a positive
// rate, from the tip for any other: the angle the hand has swept, the long way past half a turn.
TEST(ClockFigure, PieArcsFollowTheSweptAngle) {
    struct Case {
        double rate;
        int steps;  // 0.06 clock time each
        const char* flags;
    };
    for (const Case& c : {Case{1.0, 20, "0 0 1"}, Case{1.0, 70, "0 1 1"}, Case{-1.0, 20, "0 0 1"},
                          Case{-1.0, 70, "0 1 1"}}) {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(c.steps);
        Figure figure(0, DISPLAY_PIES);
        TarvelClock& clock = figure.clock;
        clock.SetHandCount(1);
        clock.SetRate(0, c.rate);
        clock.SetLength(0, 2.0);
        clock.SetPhase(0, 0.5);
        clock.Reset();
        for (int i = 0; i < c.steps; ++i)
            clock.Step();
        const std::string text = figure.Text({true, 0.25});
        const std::string pie = text.substr(text.rfind("<path"));
        const std::string d = Attribute(pie, "d");
        EXPECT_NE(d.find(std::string(" ") + c.flags + " "), std::string::npos) << d;
        const std::vector<double> n = Numbers(d);
        ASSERT_EQ(n.size(), 11u) << d;
        const double startX = 2.0 * std::cos(0.5);
        const double startY = 2.0 * std::sin(0.5);
        const double fromX = c.rate > 0 ? startX : clock.tips[0].x;
        const double toY = c.rate > 0 ? clock.tips[0].y : startY;
        EXPECT_DOUBLE_EQ(n[2], fromX);
        EXPECT_DOUBLE_EQ(n[4], 2.0);  // radii
        EXPECT_DOUBLE_EQ(n[5], 2.0);
        EXPECT_DOUBLE_EQ(n[10], toY);
    }
}

// A view of no pixels has no page: nothing is written.
TEST(ClockFigure, ViewWithoutPixelsIsRefused) {
    Figure figure(10);
    figure.view.SetPixelSize(0, 480);
    MemoryFile file;
    EXPECT_FALSE(WriteClockFigure(file, figure.clock, figure.view, {}));
    EXPECT_TRUE(file.Bytes().empty());
}

// --- Files --------------------------------------------------------------------------------------

class ClockFigureFile : public TempFolderTest {};

TEST_F(ClockFigureFile, SavedFileHoldsTheDocument) {
    const Figure figure(300);
    const std::string path = Path("fig.svg");
    WriteWhole(path, "earlier");
    WarningCapture warnings;
    ASSERT_TRUE(SaveClockFigure(path, figure.clock, figure.view, {true, 0.25}));
    EXPECT_TRUE(warnings.entries.empty());
    EXPECT_EQ(ReadWhole(path), figure.Text({true, 0.25}));
    EXPECT_EQ(EntryCount(), 1u);
}

// A view zoomed so far that no page can hold it is refused with that reason, not as a file that
// could not be written.
TEST_F(ClockFigureFile, AViewNoPageCanShowIsRefusedWithItsReason) {
    Figure figure(300);
    figure.view.ZoomAtPixel(0, 0, 1e308);
    const std::string path = Path("fig.svg");
    WarningCapture warnings;
    EXPECT_FALSE(SaveClockFigure(path, figure.clock, figure.view, {}));
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].text,
              "Can't write file!\nThe view cannot be laid out on a page: it is zoomed beyond what "
              "a page can show.");
    EXPECT_EQ(EntryCount(), 0u);
}

// Margins that leave no room on the sheet are refused with that reason.
TEST_F(ClockFigureFile, MarginsThatLeaveNoRoomAreRefusedWithTheirReason) {
    const Figure figure(300);
    const std::string path = Path("fig.svg");
    FigureOptions options;
    options.page = FigurePage{150.0, 150.0, 80.0};
    WarningCapture warnings;
    EXPECT_FALSE(SaveClockFigure(path, figure.clock, figure.view, options));
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].text,
              "Can't write file!\nThe figure cannot be laid out on the page: the margins leave no "
              "room for it.");
    EXPECT_EQ(EntryCount(), 0u);
}

// A disk that fills part way: the earlier file stays whole, no temporary is left, and the
// warning names the file and the reason.
TEST_F(ClockFigureFile, WriteThatFailsKeepsTheEarlierFileAndSaysWhy) {
    const Figure figure(2000);
    const std::string path = Path("fig.svg");
    WriteWhole(path, "earlier");
    WarningCapture warnings;
    {
        FileSizeLimit limit(20000);  // the figure is larger
        ASSERT_TRUE(limit.Valid());
        EXPECT_FALSE(SaveClockFigure(path, figure.clock, figure.view, {}));
    }
    EXPECT_EQ(ReadWhole(path), "earlier");
    EXPECT_EQ(EntryCount(), 1u);
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].caption, path);
    EXPECT_EQ(warnings.entries[0].text, "Can't write file!\nFile too large");
}

// A folder the user may not write in, holding a read-only earlier figure: neither a new file nor
// the earlier one can be written, and the earlier one stays. The superuser may write anywhere,
// so it checks this as nobody.
TEST_F(ClockFigureFile, ReadOnlyFolderKeepsTheEarlierFileAndSaysWhy) {
    const Figure figure(300);
    const std::string earlier = Path("fig.svg");
    const std::string fresh = Path("new.svg");
    WriteWhole(earlier, "earlier");
    ASSERT_EQ(chmod(earlier.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);

    const auto check = [&] {
        WarningCapture warnings;
        const bool refused = !SaveClockFigure(earlier, figure.clock, figure.view, {}) &&
                             !SaveClockFigure(fresh, figure.clock, figure.view, {});
        const std::vector<WarningCapture::Entry> expected = {
            {earlier, "Can't write file!\nPermission denied", false},
            {fresh, "Can't write file!\nPermission denied", false}};
        return refused && warnings.entries == expected;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(check());
    } else {
        constexpr uid_t kNobody = 65534;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                setresuid(kNobody, kNobody, kNobody) != 0)
                _exit(2);
            _exit(check() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    EXPECT_EQ(ReadWhole(earlier), "earlier");
    EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
