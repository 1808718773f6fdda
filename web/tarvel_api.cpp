// The tarvel page's module: one session driven by the page through these functions, as
// tarvel-batch drives its session action by action, so that a page given the batch program's
// options shows the batch program's frame.

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/world_window.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/presets.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/clock_text.h"
#include "tarvel/session/parameter_fields.h"
#include "tarvel/session/tarvel_session.h"
#include "web/api_guard.h"
#include "web/frame_rows.h"
#include "web/page_warnings.h"
#include "web/tarvel_page.h"

namespace {

struct Page {
    std::unique_ptr<TarvelSession> session;
    FrameRows rows;
    // The parts the ticks changed since the copy was brought up to date, trusted while the
    // canvas is the one seen last and its count of outside changes (a Clear, its drawing context
    // handed out) stands where it was after the last tick or frame.
    ChangedParts changed;
    const Bitmap* seenPicture = nullptr;
    std::uint64_t seenChanges = 0;
    std::string text;  // the last text handed to the page
};

Page& ThePage() {
    static Page page;
    return page;
}

void NoteOutsideChanges(Page& page, const TarvelSession& s) {
    if (s.canvas.Picture() != page.seenPicture || s.canvas.Changes() != page.seenChanges)
        page.changed.All();
}

void NoteSeen(Page& page, const TarvelSession& s) {
    page.seenPicture = s.canvas.Picture();
    page.seenChanges = s.canvas.Changes();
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

TarvelSession* PageSession() {
    return Session();
}

const char* KeepPageText(std::string text) {
    return Keep(std::move(text));
}

namespace {

constexpr const char* kLinkHeader = "tarvel-link 1";

struct LinkClock {
    double timeStep = 0.0;
    int handCount = 0;
    int style = 0;
    int erase = 0;
    int keepAspect = 0;
    double centerX = 0.0;
    double centerY = 0.0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    std::vector<Hand> hands;
    std::vector<PenUpSpan> penUpSpans;
};

// After the records, a clock that lifts its pen: "pen-up <count>" and then <start> <end> for
// each span; the spans as the clock takes them (ArePenUpSpans), nothing after them.
bool ReadLinkSpans(std::istringstream& in, std::vector<PenUpSpan>& spans) {
    std::string label;
    int count = 0;
    in >> label >> count;
    if (!in || label != "pen-up" || count < 1 || count > kMaxPenUpSpans)
        return false;
    for (int i = 0; i < count; ++i) {
        PenUpSpan span;
        in >> span.start >> span.end;
        if (!in)
            return false;
        spans.push_back(span);
    }
    return ArePenUpSpans(spans);
}

// The words of a link's clock, or nothing when the text is not one in every part: its header,
// its labels, finite numbers, counts within the clock's bounds and one record for each.
std::optional<LinkClock> ReadLinkClock(const char* text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    std::string header;
    std::getline(in, header);
    if (header != kLinkHeader)
        return std::nullopt;
    LinkClock link;
    int records = 0;
    std::string step, hands, style, erase, aspect, view;
    in >> step >> link.timeStep >> hands >> link.handCount >> records >> style >> link.style >>
        erase >> link.erase >> aspect >> link.keepAspect >> view >> link.centerX >> link.centerY >>
        link.halfWidth >> link.halfHeight;
    if (!in || step != "step" || hands != "hands" || style != "style" || erase != "erase" ||
        aspect != "aspect" || view != "view" || records < 1 ||
        records > TarvelClock::kMaxHandCapacity || link.handCount < 1 || link.handCount > records ||
        !FindDisplayStyle(link.style) || (link.erase != 0 && link.erase != 1) ||
        (link.keepAspect != 0 && link.keepAspect != 1) || !std::isfinite(link.timeStep) ||
        !std::isfinite(link.centerX) || !std::isfinite(link.centerY) || !(link.halfWidth > 0.0) ||
        !(link.halfHeight > 0.0) || !std::isfinite(link.halfWidth) ||
        !std::isfinite(link.halfHeight))
        return std::nullopt;
    link.hands.resize(static_cast<std::size_t>(records));
    for (Hand& h : link.hands) {
        unsigned long color = 0;
        in >> color >> h.length >> h.rate >> h.phase;
        if (!in || color > 0xFFFFFFFFul || !std::isfinite(h.length) || !std::isfinite(h.rate) ||
            !std::isfinite(h.phase))
            return std::nullopt;
        h.color = static_cast<Color>(color);
    }
    in >> std::ws;
    if (!in.eof() && !ReadLinkSpans(in, link.penUpSpans))
        return std::nullopt;
    in >> std::ws;
    if (!in.eof())
        return std::nullopt;
    return link;
}

}  // namespace

extern "C" {

// A new session whose screen (the canvas) is screenWidth x screenHeight and window width x
// height, seeded (from the time when not `seeded`): tarvel-batch's start when both are its size.
// False when the canvas cannot be had.
EMSCRIPTEN_KEEPALIVE int tv_start(int screenWidth, int screenHeight, int width, int height,
                                  int seeded, unsigned seed) try {
    Page& page = ThePage();
    InstallPageWarnings();
    ClearFatalRequest();
    page.session.reset();
    page.changed.All();
    page.seenPicture = nullptr;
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
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE void tv_tick(int count) try {
    Page& page = ThePage();
    if (TarvelSession* s = Session()) {
        for (int n = 0; n < count && !FatalRequested(); ++n) {
            NoteOutsideChanges(page, *s);
            // A tick cut short by a throw has changed rows no one knows.
            page.seenPicture = nullptr;
            s->Tick();
            if (const std::vector<PixelRect>* boxes = s->ChangedBoxes()) {
                for (const PixelRect& box : *boxes)
                    page.changed.Add(box);
            } else {
                page.changed.All();
            }
            NoteSeen(page, *s);
        }
    }
} catch (...) {
    ApiFailed();
}

// The bare model operations, as tarvel-batch's actions make them.
EMSCRIPTEN_KEEPALIVE void tv_preset(int type) try {
    if (TarvelSession* s = Session())
        s->clock.ApplyPreset(type);
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_randomize(int flags) try {
    if (TarvelSession* s = Session())
        s->clock.Randomize(flags);
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_permute() try {
    if (TarvelSession* s = Session())
        s->clock.Permute();
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE int tv_set_hands(int count) try {
    TarvelSession* s = Session();
    return s && s->clock.SetHandCount(count);
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE void tv_set_time_step(double v) try {
    if (TarvelSession* s = Session())
        s->clock.SetTimeStep(v);
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_set_style(int style) try {
    if (TarvelSession* s = Session())
        s->clock.SetDisplayStyle(style);
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_set_erase(int on) try {
    if (TarvelSession* s = Session())
        s->clock.eraseOldImages = on;
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_set_keep_aspect(int on) try {
    if (TarvelSession* s = Session())
        s->view.SetKeepAspect(on);
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_fit() try {
    if (TarvelSession* s = Session())
        s->clock.FitView(s->view);
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_zoom(int px, int py, double factor) try {
    if (TarvelSession* s = Session())
        s->view.ZoomAtPixel(px, py, factor);
} catch (...) {
    ApiFailed();
}

// The commands as the desktop program's menus and dialogs make them: each one change of the
// history, the view refitted where the program refits it.
EMSCRIPTEN_KEEPALIVE void tv_command_preset(int type) try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, PresetChangeName(type));
        s->clock.ApplyPreset(type);
        s->clock.FitView(s->view);
    }
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_command_randomize(int flags) try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Randomize");
        s->clock.Randomize(flags);
        s->clock.FitView(s->view);
    }
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_command_permute() try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Rearrange");
        s->clock.Permute();
    }
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE int tv_command_add_hands(int delta) try {
    TarvelSession* s = Session();
    if (!s)
        return 0;
    const ClockChange change(*s, "Hand Count");
    return s->clock.AddHands(delta);
} catch (...) {
    return ApiFailed(0);
}
// A click: the point becomes the centre, the old picture is at the wrong scale now.
EMSCRIPTEN_KEEPALIVE void tv_command_zoom(int px, int py, double factor) try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Zoom");
        s->view.ZoomAtPixel(px, py, factor);
        s->canvas.Clear();
    }
} catch (...) {
    ApiFailed();
}
// The View dialog's choices: each one change of the history, the old picture cleared (it was
// drawn in the old way).
EMSCRIPTEN_KEEPALIVE void tv_command_style(int style) try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Display");
        s->clock.SetDisplayStyle(style);
        s->canvas.Clear();
    }
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_command_erase(int on) try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Erase Old Images");
        s->clock.eraseOldImages = on;
        s->canvas.Clear();
    }
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE void tv_command_keep_aspect(int on) try {
    if (TarvelSession* s = Session()) {
        const ClockChange change(*s, "Preserve Circles");
        s->view.SetKeepAspect(on);
        s->canvas.Clear();
    }
} catch (...) {
    ApiFailed();
}
EMSCRIPTEN_KEEPALIVE int tv_undo() try {
    TarvelSession* s = Session();
    return s && s->Undo();
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_redo() try {
    TarvelSession* s = Session();
    return s && s->Redo();
} catch (...) {
    return ApiFailed(0);
}
// The window's client is w x h: the scales follow it, the world rectangle stays.
EMSCRIPTEN_KEEPALIVE void tv_resize(int w, int h) try {
    if (TarvelSession* s = Session())
        s->view.SetPixelSize(w, h);
} catch (...) {
    ApiFailed();
}

// The canvas made screenWidth x screenHeight, as the desktop's session makes it on a screen
// that size, for a window that outgrew it: the clock and its history as they were, the whole
// figure drawn again on the next tick. False after the warning, with the canvas as it was.
EMSCRIPTEN_KEEPALIVE int tv_grow_canvas(int screenWidth, int screenHeight) try {
    TarvelSession* s = Session();
    if (!s)
        return 0;
    const ScreenMetrics before = GetScreenMetrics();
    ScreenMetrics m = before;
    m.screenWidth = screenWidth;
    m.screenHeight = screenHeight;
    SetScreenMetrics(m);
    if (!s->canvas.ResizeToScreen()) {
        SetScreenMetrics(before);
        return 0;
    }
    s->InvalidateCanvas();
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// The pens' width in pixels, as the desktop window sets it from the screen's density: a new
// width repaints the whole picture.
EMSCRIPTEN_KEEPALIVE void tv_set_pen_scale(int scale) try {
    TarvelSession* s = Session();
    if (!s || scale < 1 || s->clock.penScale == scale)
        return;
    s->clock.penScale = scale;
    s->canvas.Clear();
    s->InvalidateCanvas();
} catch (...) {
    ApiFailed();
}

// The display styles as "id key name" lines, in the View dialog's order.
EMSCRIPTEN_KEEPALIVE const char* tv_styles() try {
    static const std::string list = [] {
        std::string text;
        for (const DisplayStyleEntry& style : DisplayStyles())
            text += std::to_string(style.id) + ' ' + style.key + ' ' + style.name + '\n';
        return text;
    }();
    return list.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

EMSCRIPTEN_KEEPALIVE int tv_style() try {
    TarvelSession* s = Session();
    return s ? s->clock.displayStyle : 0;
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_erase() try {
    TarvelSession* s = Session();
    return s ? s->clock.eraseOldImages : 0;
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_keep_aspect() try {
    TarvelSession* s = Session();
    return s ? s->view.keepAspect : 0;
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_hand_count() try {
    TarvelSession* s = Session();
    return s ? s->clock.handCount : 0;
} catch (...) {
    return ApiFailed(0);
}

// A Parameters field applied with its text, as the dialog applies it.
EMSCRIPTEN_KEEPALIVE void tv_apply_field(int field, const char* typed) try {
    if (TarvelSession* s = Session())
        ApplyParameterField(*s, field, typed);
} catch (...) {
    ApiFailed();
}

// A field's text as the dialog shows it.
EMSCRIPTEN_KEEPALIVE const char* tv_field_text(int field) try {
    const TarvelSession* s = Session();
    return s ? Keep(ParameterFieldText(s->clock, field)) : "";
} catch (...) {
    return ApiFailed<const char*>("");
}

// Open: the file read, then the view fitted, as one change.
EMSCRIPTEN_KEEPALIVE int tv_open(const char* path) try {
    TarvelSession* s = Session();
    if (!s)
        return 0;
    const ClockChange change(*s, "Open");
    const int read = s->clock.Load(path);
    s->clock.FitView(s->view);
    return read;
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_load(const char* path) try {
    TarvelSession* s = Session();
    return s && s->clock.Load(path);
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_save(const char* path) try {
    TarvelSession* s = Session();
    return s && s->clock.Save(path);
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE const char* tv_clock_text() try {
    TarvelSession* s = Session();
    return s ? Keep(ClockFileText(s->clock)) : "";
} catch (...) {
    return ApiFailed<const char*>("");
}
// The view as "centreX centreY halfWidth halfHeight", in 17 significant digits, which read back
// as the same doubles: what a test compares with tarvel-batch's state.
EMSCRIPTEN_KEEPALIVE const char* tv_view_text() try {
    TarvelSession* s = Session();
    if (!s)
        return "";
    const WorldWindow& v = s->view;
    char text[4 * 32];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", v.center.x, v.center.y, v.halfWidth,
                  v.halfHeight);
    return Keep(text);
} catch (...) {
    return ApiFailed<const char*>("");
}
// A link's clock: the whole clock as the page shows it, every number in 17 significant digits,
// which read back as the same doubles, so that a link opens to the same picture:
//
//   tarvel-link 1
//   step <time step>
//   hands <active count> <records>
//   style <id> erase <0|1> aspect <0|1>
//   view <centre x> <centre y> <half width> <half height>
//   then for every record, active and inactive: <colour> <length> <rate> <phase>
//   and, when the clock lifts its pen, pen-up <count>, then <start> <end> for each span
EMSCRIPTEN_KEEPALIVE const char* tv_link_text() try {
    TarvelSession* s = Session();
    if (!s)
        return "";
    const TarvelClock& c = s->clock;
    const WorldWindow& v = s->view;
    std::string text;
    char line[160];
    std::snprintf(line, sizeof line, "%s\nstep %.17g\nhands %d %d\nstyle %d erase %d aspect %d\n",
                  kLinkHeader, c.timeStep, c.handCount, c.capacity(), c.displayStyle,
                  c.eraseOldImages ? 1 : 0, v.keepAspect ? 1 : 0);
    text += line;
    std::snprintf(line, sizeof line, "view %.17g %.17g %.17g %.17g\n", v.center.x, v.center.y,
                  v.halfWidth, v.halfHeight);
    text += line;
    for (const Hand& h : c.hands) {
        std::snprintf(line, sizeof line, "%u %.17g %.17g %.17g\n", static_cast<unsigned>(h.color),
                      h.length, h.rate, h.phase);
        text += line;
    }
    if (!c.penUpSpans.empty()) {
        text += "pen-up " + std::to_string(c.penUpSpans.size()) + "\n";
        for (const PenUpSpan& span : c.penUpSpans) {
            std::snprintf(line, sizeof line, "%.17g %.17g\n", span.start, span.end);
            text += line;
        }
    }
    return Keep(std::move(text));
} catch (...) {
    return ApiFailed<const char*>("");
}

// Opens a link's clock (tv_link_text's form) as one change: 1 applied; 0 no such clock (nothing
// changed); -1 a clock that would need too long a trace (refused after the warning).
EMSCRIPTEN_KEEPALIVE int tv_open_link(const char* text) try {
    TarvelSession* s = Session();
    if (!s)
        return 0;
    std::optional<LinkClock> link = ReadLinkClock(text);
    if (!link)
        return 0;
    const ClockChange change(*s, "Open Link");
    TarvelClock& c = s->clock;
    const bool kept = c.ChangeAsOne([&] {
        if (!c.SetHandCount(static_cast<int>(link->hands.size())))
            return;
        c.SetTimeStep(link->timeStep);
        for (std::size_t j = 0; j < link->hands.size(); ++j) {
            const int i = static_cast<int>(j);
            c.SetLength(i, link->hands[j].length);
            c.SetRate(i, link->hands[j].rate);
            c.SetPhase(i, link->hands[j].phase);
            c.hands[j].color = link->hands[j].color;
        }
        c.SetHandCount(link->handCount);
        c.SetPenUpSpans(std::move(link->penUpSpans));
    });
    if (!kept)
        return -1;
    c.SetDisplayStyle(link->style);
    c.eraseOldImages = link->erase;
    WorldWindow& v = s->view;
    v.center = Vector2(link->centerX, link->centerY);
    v.halfWidth = link->halfWidth;
    v.halfHeight = link->halfHeight;
    v.SetKeepAspect(link->keepAspect);
    s->canvas.Clear();
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// Whether the text starts as a parameter file does (what an older link holds).
EMSCRIPTEN_KEEPALIVE int tv_is_clock_text(const char* text) try {
    return IsClockText(text);
} catch (...) {
    return ApiFailed(0);
}

// 0: applied; 1: too long, or values needing too long a trace; 2: not a clock (the warning has
// been shown).
EMSCRIPTEN_KEEPALIVE int tv_paste_text(const char* text) try {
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
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int tv_frame(int width, int height) try {
    Page& page = ThePage();
    TarvelSession* s = Session();
    if (!s || !s->canvas.Picture())
        return 0;
    NoteOutsideChanges(page, *s);
    page.rows.Update(*s->canvas.Picture(), width, height, page.changed);
    page.changed.None();
    NoteSeen(page, *s);
    return page.rows.Count();
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tv_frame_pixels() try {
    return ThePage().rows.Pixels();
} catch (...) {
    return ApiFailed<const std::uint8_t*>(nullptr);
}
EMSCRIPTEN_KEEPALIVE int tv_frame_width() try { return ThePage().rows.Width(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_frame_height() try { return ThePage().rows.Height(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int tv_frame_top() try { return ThePage().rows.Top(); } catch (...) {
    return ApiFailed(0);
}

}  // extern "C"

// The module is a process with the usual file mask: the file writer gives a new file 0666 less
// the mask, and the module's file system starts with one that leaves no permission at all.
int main() {
    umask(022);
    SetApiFailureCaption("tarvel");
    return 0;
}
