// The tarvel page's read-outs and commands about the figure: the status line, Export Figure and
// Clock Speed, as the desktop program's status bar, dialog and arrows make them.

#include <emscripten/emscripten.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/world_window.h"

#include "tarvel/clock/figure_info.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"
#include "web/api_guard.h"
#include "web/tarvel_page.h"

namespace {

// The Clock Speed arrows' factors on the time step, as the desktop's.
constexpr double kSpeedUp = 1.5;
constexpr double kSlowDown = 0.6666666666666666;

// The view as a two-finger gesture found it; none outside one.
std::optional<WorldWindow>& GestureStart() {
    static std::optional<WorldWindow> start;
    return start;
}

}  // namespace

extern "C" {

// The status bar's words: the figure's ("Period 3.142 (52 ticks), 4-fold symmetry, ...") and,
// on a second line, the trace's.
EMSCRIPTEN_KEEPALIVE const char* tv_figure_status() try {
    const TarvelSession* s = PageSession();
    if (!s)
        return "";
    const FigureInfo info = AnalyzeFigure(s->clock);
    return KeepPageText(DescribeFigure(info) + '\n' + DescribeTrace(info));
} catch (...) {
    return ApiFailed("");
}

// Export Figure: the SVG document of the figure as the view shows it, with the dialog's
// choices. False after the writer's warning.
EMSCRIPTEN_KEEPALIVE int tv_export_figure(const char* path, int hands,
                                          double millimetresPerPixel) try {
    TarvelSession* s = PageSession();
    if (!s)
        return 0;
    s->figureOptions.hands = hands != 0;
    if (millimetresPerPixel >= FigureOptions::kMinMillimetresPerPixel &&
        millimetresPerPixel <= FigureOptions::kMaxMillimetresPerPixel)
        s->figureOptions.millimetresPerPixel = millimetresPerPixel;
    return s->ExportFigure(path);
} catch (...) {
    return ApiFailed(0);
}

// Clock Speed: a longer time step (faster) or a shorter one, one change of the history.
EMSCRIPTEN_KEEPALIVE void tv_command_clock_speed(int faster) try {
    TarvelSession* s = PageSession();
    if (!s)
        return;
    const ClockChange change(*s, "Clock Speed");
    s->clock.SetTimeStep(s->clock.timeStep * (faster ? kSpeedUp : kSlowDown));
} catch (...) {
    ApiFailed();
}

// A two-finger gesture on the picture: from the view at its start, the world point under the
// fingers' first midpoint (x0, y0) follows them to (x1, y1) and the view shrinks by `factor`
// (their first distance over their distance now: spread fingers zoom in). The whole gesture is
// one change of the history, made at its end; a gesture without movement makes none.
EMSCRIPTEN_KEEPALIVE void tv_gesture_begin() try {
    if (const TarvelSession* s = PageSession())
        GestureStart() = s->view;
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_gesture_move(int x0, int y0, int x1, int y1, double factor) try {
    TarvelSession* s = PageSession();
    const std::optional<WorldWindow>& start = GestureStart();
    if (!s || !start || !(factor > 0.0) || !std::isfinite(factor))
        return;
    WorldWindow v = *start;
    const Vector2 held = start->PixelToWorld(x0, y0);
    v.Zoom(start->center.x, start->center.y, factor);
    const Vector2 under = v.PixelToWorld(x1, y1);
    v.Zoom(v.center.x + held.x - under.x, v.center.y + held.y - under.y, 1.0);
    s->view = v;
    s->canvas.Clear();
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_gesture_end() try {
    TarvelSession* s = PageSession();
    std::optional<WorldWindow>& start = GestureStart();
    if (s && start) {
        const WorldWindow now = s->view;
        s->view = *start;
        if (now.center.x != start->center.x || now.center.y != start->center.y ||
            now.halfWidth != start->halfWidth || now.halfHeight != start->halfHeight) {
            const ClockChange change(*s, "Zoom");
            s->view = now;
        }
    }
    start.reset();
} catch (...) {
    ApiFailed();
}

}  // extern "C"
