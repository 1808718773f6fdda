// A tick repaints only what changed: the trace grows in a layer of its own and the figures' old
// boxes are copied back from it (with erasing off, the trace's pixels in them alone). These tests
// hold every tick to the frame as the run loop paints it whole (project, clear when erasing, draw,
// step) on a canvas of its own: the same pixels, the same drawing state, the same window positions,
// for every style, erasing on and off, through trace completion, zooms, resizes, Reset and the
// other changes made to the session from outside between ticks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/screen_canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pen_brush.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/hand.h"
#include "tarvel/session/tarvel_session.h"
#include "tests/support/counting_allocator.h"

namespace {

constexpr Color kRed = MakeColor(200, 30, 40);

ScreenMetrics ScreenOf(int width, int height) {
    ScreenMetrics m;
    m.screenWidth = width;
    m.screenHeight = height;
    return m;
}

// The run loop's whole frame, on its own canvas.
struct WholeFrames {
    WholeFrames(const TarvelSession& s) : clock(s.clock), view(s.view), canvas(kBlack) {}

    void Tick() {
        clock.Project(view);
        if (clock.eraseOldImages)
            canvas.Clear();
        clock.Draw(canvas.DC(), view);
        clock.Step();
    }

    TarvelClock clock;
    WorldWindow view;
    ScreenCanvas canvas;
};

bool SamePoint(const PlotPoint& a, const PlotPoint& b) {
    return a == b;
}

// "" when the session matches the whole frames; otherwise what differs first.
std::string Difference(const TarvelSession& s, const WholeFrames& w) {
    const Bitmap& a = *s.canvas.Picture();
    const Bitmap& b = *w.canvas.Picture();
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Row32(y), b.Row32(y), sizeof(Color) * a.Width()) == 0)
            continue;
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Row32(y)[x] != b.Row32(y)[x])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    if (!(s.canvas.DC().SaveState() == w.canvas.DC().SaveState()))
        return "drawing state";
    if (s.clock.markCount() != w.clock.markCount())
        return "mark count";
    for (int i = 0; i < s.clock.markCount(); ++i) {
        if (!SamePoint(s.clock.marks[i], w.clock.marks[i]))
            return "mark " + std::to_string(i);
    }
    if (!SamePoint(s.clock.origin, w.clock.origin) || s.clock.tips != w.clock.tips ||
        s.clock.time != w.clock.time)
        return "chain";
    return "";
}

std::vector<Color> PixelsOf(const Bitmap& b) {
    std::vector<Color> pixels;
    for (int y = 0; y < b.Height(); ++y)
        pixels.insert(pixels.end(), b.Row32(y), b.Row32(y) + b.Width());
    return pixels;
}

// "" when every pixel that differs from before lies in one of the boxes; otherwise the first
// that does not.
std::string ChangedOutside(const std::vector<Color>& before, const Bitmap& after,
                           const std::vector<PixelRect>& boxes) {
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            if (before[static_cast<std::size_t>(y) * after.Width() + x] == after.Row32(y)[x])
                continue;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const PixelRect& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (!inside)
                return "changed outside the boxes told: pixel " + std::to_string(x) + "," +
                       std::to_string(y);
        }
    }
    return "";
}

// A change made between ticks. It acts on the session as the program would and repeats on
// the whole frames' canvas whatever it does to the session's canvas; the clock and the view
// are then copied over.
struct Event {
    const char* name;
    std::function<void(TarvelSession& s, ScreenCanvas& whole)> apply;
};

void Clear(TarvelSession& s, ScreenCanvas& whole) {
    s.canvas.Clear();
    whole.Clear();
}

const Event kEvents[] = {
    {"Nothing", [](TarvelSession&, ScreenCanvas&) {}},
    // The main window: a zoom click, a resize, the Reset command.
    {"ZoomIn",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.view.ZoomAtPixel(30, 20, 0.6666666666666666);
         Clear(s, w);
     }},
    {"ZoomOutWithoutClear",
     [](TarvelSession& s, ScreenCanvas&) { s.view.ZoomAtPixel(70, 50, 1.5); }},
    {"ZoomBeyondThePixelRange",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.view.Zoom(s.clock.tips[0].x, s.clock.tips[0].y, 1e-5);
         Clear(s, w);
     }},
    {"Resize", [](TarvelSession& s, ScreenCanvas&) { s.view.SetPixelSize(71, 53); }},
    {"Reset",
     [](TarvelSession& s, ScreenCanvas& w) {
         Clear(s, w);
         s.clock.Reset();
         s.clock.FitView(s.view);
     }},
    {"ResetAlone", [](TarvelSession& s, ScreenCanvas&) { s.clock.Reset(); }},
    // The View dialog: each change clears the canvas, a click on the checked button too.
    {"NextStyle",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.clock.SetDisplayStyle(s.clock.displayStyle == DISPLAY_DISKS ? DISPLAY_HANDS
                                                                       : DISPLAY_DISKS);
         Clear(s, w);
     }},
    {"SameStyleAgain", [](TarvelSession& s, ScreenCanvas& w) { Clear(s, w); }},
    {"EraseToggled",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.clock.eraseOldImages = !s.clock.eraseOldImages;
         Clear(s, w);
     }},
    // View > Smooth Trace, with its clear and without one.
    {"SmoothTraceToggled",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.clock.smoothTrace = !s.clock.smoothTrace;
         Clear(s, w);
     }},
    {"SmoothTraceWithoutClear",
     [](TarvelSession& s, ScreenCanvas&) { s.clock.smoothTrace = !s.clock.smoothTrace; }},
    {"KeepAspectToggled",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.view.SetKeepAspect(!s.view.keepAspect);
         Clear(s, w);
     }},
    // The Quick Zap and Parameters dialogs.
    {"Randomize",
     [](TarvelSession& s, ScreenCanvas&) {
         s.clock.Randomize(RANDOM_HAND_COUNT | RANDOM_LENGTHS | RANDOM_RATES);
         s.clock.FitView(s.view);
     }},
    {"Permute", [](TarvelSession& s, ScreenCanvas&) { s.clock.Permute(); }},
    {"MoreHands",
     [](TarvelSession& s, ScreenCanvas&) {
         s.clock.SetHandCount(9);
         s.clock.Reset();
         s.clock.FitView(s.view);
     }},
    // A long chain of short hands, all its figures on a few pixels; then looked at closely,
    // some of it beyond the pixel range.
    {"ManyShortHands",
     [](TarvelSession& s, ScreenCanvas&) {
         s.clock.SetHandCount(400);
         s.clock.FitView(s.view);
     }},
    {"ManyShortHandsCloseUp",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.clock.SetHandCount(400);
         s.view.Zoom(s.clock.tips[200].x, s.clock.tips[200].y, 0.002);
         Clear(s, w);
     }},
    {"Preset", [](TarvelSession& s, ScreenCanvas&) { s.clock.ApplyPreset(4); }},
    {"LengthWithoutReset", [](TarvelSession& s, ScreenCanvas&) { s.clock.SetLength(0, 2.5); }},
    // A clock put back whole (undo): the same storage and count, another trace.
    {"OtherClockOfTheSameCount",
     [](TarvelSession& s, ScreenCanvas&) {
         TarvelClock other = s.clock;
         other.SetLength(0, other.hands[0].length * 0.5);
         other.Reset();
         while (other.markCount() < s.clock.markCount())
             other.Step();
         other.Project(s.view);
         s.clock = other;
     }},
    // The trace cut where it is (as when its storage runs out), and opened again.
    {"TraceCut",
     [](TarvelSession& s, ScreenCanvas&) { s.clock.markCapacity = s.clock.markCount(); }},
    {"TraceReopened", [](TarvelSession& s, ScreenCanvas&) { s.clock.markCapacity += 30; }},
    // The marks projected through another view, as an export of the figure would.
    {"ProjectedElsewhere",
     [](TarvelSession& s, ScreenCanvas&) {
         WorldWindow other(3.0, 2.0, 50, 40);
         s.clock.Project(other);
     }},
    {"CanvasDrawnOn",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.canvas.DC().FillRect({5, 6, 40, 30}, kRed);
         w.DC().FillRect({5, 6, 40, 30}, kRed);
     }},
    {"CanvasColour",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.canvas.color = kRed;
         w.color = kRed;
     }},
    // A canvas of the trace's own colour: the layer's two colours are then one.
    {"WhiteCanvas",
     [](TarvelSession& s, ScreenCanvas& w) {
         s.canvas.color = kWhite;
         w.color = kWhite;
     }},
    // A drawing of several strokes: the pen lifted over a few segments, and no more.
    {"PenLifted",
     [](TarvelSession& s, ScreenCanvas&) {
         const double t = s.clock.timeStep;
         s.clock.SetPenUpSpans({{3.5 * t, 9.5 * t}, {20.5 * t, 21.5 * t}});
     }},
    {"PenDownEverywhere", [](TarvelSession& s, ScreenCanvas&) { s.clock.SetPenUpSpans({}); }},
    {"MarkMovedInPlace",
     [](TarvelSession& s, ScreenCanvas&) {
         s.clock.marks[s.clock.markCount() / 2].x += 0.5;
         s.InvalidateCanvas();
     }},
};

struct Style {
    const char* name;
    int style;
};

// Every style of the table, and a value of none, which draws the trace alone.
std::vector<Style> AllStyles() {
    std::vector<Style> styles;
    for (const DisplayStyleEntry& style : DisplayStyles())
        styles.push_back({style.name, style.id});
    styles.push_back({"TraceAlone", 0});
    return styles;
}

class TickRepaint : public testing::TestWithParam<std::tuple<Style, int, Event>> {
  protected:
    WarningCapture warnings;
    ScopedScreenMetrics screen{ScreenOf(97, 71)};
};

// The event comes mid-trace and again after the trace has completed (the default clock's trace
// holds 104 marks); every tick before and after is compared, and where the tick tells the boxes
// it changed, every pixel it changed lies in them.
TEST_P(TickRepaint, EveryTickIsTheWholeFrame) {
    const auto& [style, erase, event] = GetParam();
    TarvelSession s(5, 90, 66);
    s.clock.SetDisplayStyle(style.style);
    s.clock.eraseOldImages = erase;
    WholeFrames whole(s);
    int tick = 0;
    int told = 0;  // ticks that told their boxes
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i, ++tick) {
            const std::vector<Color> before = PixelsOf(*s.canvas.Picture());
            s.Tick();
            whole.Tick();
            std::string difference = Difference(s, whole);
            told += s.ChangedBoxes() != nullptr;
            if (difference.empty() && s.ChangedBoxes())
                difference = ChangedOutside(before, *s.canvas.Picture(), *s.ChangedBoxes());
            if (!difference.empty()) {
                ADD_FAILURE() << "tick " << tick << ": " << difference;
                return false;
            }
        }
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (!run(pass == 0 ? 40 : 110))
            return;
        event.apply(s, whole.canvas);
        whole.clock = s.clock;
        whole.view = s.view;
    }
    run(150);
    EXPECT_GT(told, 0);
}

INSTANTIATE_TEST_SUITE_P(StylesEraseEvents, TickRepaint,
                         testing::Combine(testing::ValuesIn(AllStyles()), testing::Values(1, 0),
                                          testing::ValuesIn(kEvents)),
                         [](const testing::TestParamInfo<std::tuple<Style, int, Event>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Erasing_" : "_Keeping_") +
                                    std::get<2>(info.param).name;
                         });

// Once the layer exists and the trace is complete, a tick takes nothing from the heap, in any
// style, erasing on or off.
TEST(TickRepaintAllocation, CompleteTraceTicksAllocateNothing) {
    WarningCapture warnings;
    ScopedScreenMetrics screen(ScreenOf(97, 71));
    for (const Style& style : AllStyles()) {
        for (int erase : {1, 0}) {
            TarvelSession s(5, 90, 66);
            s.clock.SetDisplayStyle(style.style);
            s.clock.eraseOldImages = erase;
            for (int i = 0; i <= s.clock.markCapacity; ++i)
                s.Tick();
            std::size_t allocations = 0;
            {
                CountAllocations count;
                for (int i = 0; i < 50; ++i)
                    s.Tick();
                allocations = count.Count();
            }
            EXPECT_EQ(allocations, 0u) << style.name << (erase ? " erasing" : " keeping");
        }
    }
}

}  // namespace
