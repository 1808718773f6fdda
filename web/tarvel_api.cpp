// The tarvel page's module: one session driven by the page through these functions, as
// tarvel-batch drives its session action by action, so that a page given the batch program's
// options shows the batch program's frame.

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "common/world_window.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/presets.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/clock_text.h"
#include "tarvel/session/parameter_fields.h"
#include "tarvel/session/tarvel_session.h"
#include "web/frame_rows.h"
#include "web/page_warnings.h"

namespace {

struct Page {
    std::unique_ptr<TarvelSession> session;
    FrameRows rows;
    std::string text;  // the last text handed to the page
};

Page& ThePage() {
    static Page page;
    return page;
}

TarvelSession* Session() {
    return ThePage().session.get();
}

const char* Keep(std::string text) {
    std::string& kept = ThePage().text;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

extern "C" {

// A new session whose screen (the canvas) is screenWidth x screenHeight and window width x
// height, seeded (from the time when not `seeded`): tarvel-batch's start when both are its size.
// False when the canvas cannot be had.
EMSCRIPTEN_KEEPALIVE int tv_start(int screenWidth, int screenHeight, int width, int height,
                                  int seeded, unsigned seed) {
    Page& page = ThePage();
    InstallPageWarnings();
    ClearFatalRequest();
    page.session.reset();
    ScreenMetrics m = GetScreenMetrics();
    m.screenWidth = screenWidth;
    m.screenHeight = screenHeight;
    SetScreenMetrics(m);
    page.session = std::make_unique<TarvelSession>(
        seeded ? std::optional<std::uint32_t>(seed) : std::nullopt, width, height);
    if (!page.session->canvas.Picture() || FatalRequested()) {
        page.session.reset();
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE void tv_tick(int count) {
    if (TarvelSession* s = Session()) {
        for (int n = 0; n < count && !FatalRequested(); ++n)
            s->Tick();
    }
}

// The bare model operations, as tarvel-batch's actions make them.
EMSCRIPTEN_KEEPALIVE void tv_preset(int type) {
    if (TarvelSession* s = Session())
        s->clock.ApplyPreset(type);
}
EMSCRIPTEN_KEEPALIVE void tv_randomize(int flags) {
    if (TarvelSession* s = Session())
        s->clock.Randomize(flags);
}
EMSCRIPTEN_KEEPALIVE void tv_permute() {
    if (TarvelSession* s = Session())
        s->clock.Permute();
}
EMSCRIPTEN_KEEPALIVE int tv_set_hands(int count) {
    TarvelSession* s = Session();
    return s && s->clock.SetHandCount(count);
}
EMSCRIPTEN_KEEPALIVE void tv_set_time_step(double v) {
    if (TarvelSession* s = Session())
        s->clock.SetTimeStep(v);
}
EMSCRIPTEN_KEEPALIVE void tv_set_style(int style) {
    if (TarvelSession* s = Session())
        s->clock.SetDisplayStyle(style);
}
EMSCRIPTEN_KEEPALIVE void tv_set_erase(int on) {
    if (TarvelSession* s = Session())
        s->clock.eraseOldImages = on;
}
EMSCRIPTEN_KEEPALIVE void tv_set_keep_aspect(int on) {
    if (TarvelSession* s = Session())
        s->view.SetKeepAspect(on);
}
EMSCRIPTEN_KEEPALIVE void tv_fit() {
    if (TarvelSession* s = Session())
        s->clock.FitView(s->view);
}
EMSCRIPTEN_KEEPALIVE void tv_zoom(int px, int py, double factor) {
    if (TarvelSession* s = Session())
        s->view.ZoomAtPixel(px, py, factor);
}

// The commands as the desktop program's menus and dialogs make them: each one change of the
// history, the view refitted where the program refits it.
EMSCRIPTEN_KEEPALIVE void tv_command_preset(int type) {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, PresetChangeName(type));
        s->clock.ApplyPreset(type);
        s->clock.FitView(s->view);
    }
}
EMSCRIPTEN_KEEPALIVE void tv_command_randomize(int flags) {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Randomize");
        s->clock.Randomize(flags);
        s->clock.FitView(s->view);
    }
}
EMSCRIPTEN_KEEPALIVE void tv_command_permute() {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Rearrange");
        s->clock.Permute();
    }
}
EMSCRIPTEN_KEEPALIVE int tv_command_add_hands(int delta) {
    TarvelSession* s = Session();
    if (!s)
        return 0;
    const ClockChange change(*s, "Hand Count");
    return s->clock.AddHands(delta);
}
// A click: the point becomes the centre, the old picture is at the wrong scale now.
EMSCRIPTEN_KEEPALIVE void tv_command_zoom(int px, int py, double factor) {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Zoom");
        s->view.ZoomAtPixel(px, py, factor);
        s->canvas.Clear();
    }
}
// The View dialog's choices: each one change of the history, the old picture cleared (it was
// drawn in the old way).
EMSCRIPTEN_KEEPALIVE void tv_command_style(int style) {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Display");
        s->clock.SetDisplayStyle(style);
        s->canvas.Clear();
    }
}
EMSCRIPTEN_KEEPALIVE void tv_command_erase(int on) {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Erase Old Images");
        s->clock.eraseOldImages = on;
        s->canvas.Clear();
    }
}
EMSCRIPTEN_KEEPALIVE void tv_command_keep_aspect(int on) {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Preserve Circles");
        s->view.SetKeepAspect(on);
        s->canvas.Clear();
    }
}
EMSCRIPTEN_KEEPALIVE int tv_undo() {
    TarvelSession* s = Session();
    return s && s->Undo();
}
EMSCRIPTEN_KEEPALIVE int tv_redo() {
    TarvelSession* s = Session();
    return s && s->Redo();
}
// The window's client is w x h: the scales follow it, the world rectangle stays.
EMSCRIPTEN_KEEPALIVE void tv_resize(int w, int h) {
    if (TarvelSession* s = Session())
        s->view.SetPixelSize(w, h);
}

// The pens' width in pixels, as the desktop window sets it from the screen's density: a new
// width repaints the whole picture.
EMSCRIPTEN_KEEPALIVE void tv_set_pen_scale(int scale) {
    TarvelSession* s = Session();
    if (!s || scale < 1 || s->clock.penScale == scale)
        return;
    s->clock.penScale = scale;
    s->canvas.Clear();
    s->InvalidateCanvas();
}

// The display styles as "id key name" lines, in the View dialog's order.
EMSCRIPTEN_KEEPALIVE const char* tv_styles() {
    static const std::string list = [] {
        std::string text;
        for (const DisplayStyleEntry& style : DisplayStyles())
            text += std::to_string(style.id) + ' ' + style.key + ' ' + style.name + '\n';
        return text;
    }();
    return list.c_str();
}

EMSCRIPTEN_KEEPALIVE int tv_style() {
    TarvelSession* s = Session();
    return s ? s->clock.displayStyle : 0;
}
EMSCRIPTEN_KEEPALIVE int tv_erase() {
    TarvelSession* s = Session();
    return s ? s->clock.eraseOldImages : 0;
}
EMSCRIPTEN_KEEPALIVE int tv_keep_aspect() {
    TarvelSession* s = Session();
    return s ? s->view.keepAspect : 0;
}
EMSCRIPTEN_KEEPALIVE int tv_hand_count() {
    TarvelSession* s = Session();
    return s ? s->clock.handCount : 0;
}

// A Parameters field applied with its text, as the dialog applies it.
EMSCRIPTEN_KEEPALIVE void tv_apply_field(int field, const char* typed) {
    if (TarvelSession* s = Session())
        ApplyParameterField(*s, field, typed);
}

// A field's text as the dialog shows it.
EMSCRIPTEN_KEEPALIVE const char* tv_field_text(int field) {
    const TarvelSession* s = Session();
    return s ? Keep(ParameterFieldText(s->clock, field)) : "";
}

// Open: the file read, then the view fitted, as one change.
EMSCRIPTEN_KEEPALIVE int tv_open(const char* path) {
    TarvelSession* s = Session();
    if (!s)
        return 0;
    const ClockChange change(*s, "Open");
    const int read = s->clock.Load(path);
    s->clock.FitView(s->view);
    return read;
}
EMSCRIPTEN_KEEPALIVE int tv_load(const char* path) {
    TarvelSession* s = Session();
    return s && s->clock.Load(path);
}
EMSCRIPTEN_KEEPALIVE int tv_save(const char* path) {
    TarvelSession* s = Session();
    return s && s->clock.Save(path);
}
EMSCRIPTEN_KEEPALIVE const char* tv_clock_text() {
    TarvelSession* s = Session();
    return s ? Keep(ClockFileText(s->clock)) : "";
}
// The view as "centreX centreY halfWidth halfHeight", in 17 significant digits, which read back
// as the same doubles: what a test compares with tarvel-batch's state.
EMSCRIPTEN_KEEPALIVE const char* tv_view_text() {
    TarvelSession* s = Session();
    if (!s)
        return "";
    const WorldWindow& v = s->view;
    char text[4 * 32];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", v.center.x, v.center.y, v.halfWidth,
                  v.halfHeight);
    return Keep(text);
}
// 0: applied; 1: too long, or values needing too long a trace; 2: not a clock (the warning has
// been shown).
EMSCRIPTEN_KEEPALIVE int tv_paste_text(const char* text) {
    TarvelSession* s = Session();
    if (!s)
        return 2;
    switch (PasteClockText(*s, text)) {
        case ClockTextResult::kApplied:
            return 0;
        case ClockTextResult::kTooLong:
        case ClockTextResult::kRefused:
            return 1;
        default:
            return 2;
    }
}

EMSCRIPTEN_KEEPALIVE int tv_frame(int width, int height) {
    Page& page = ThePage();
    TarvelSession* s = Session();
    if (!s || !s->canvas.Picture())
        return 0;
    page.rows.Update(*s->canvas.Picture(), width, height);
    return page.rows.Count();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tv_frame_pixels() {
    return ThePage().rows.Pixels();
}
EMSCRIPTEN_KEEPALIVE int tv_frame_width() {
    return ThePage().rows.Width();
}
EMSCRIPTEN_KEEPALIVE int tv_frame_height() {
    return ThePage().rows.Height();
}
EMSCRIPTEN_KEEPALIVE int tv_frame_top() {
    return ThePage().rows.Top();
}

}  // extern "C"

// The module is a process with the usual file mask: the file writer gives a new file 0666 less
// the mask, and the module's file system starts with one that leaves no permission at all.
int main() {
    umask(022);
    return 0;
}
