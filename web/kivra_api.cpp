// The kivra page's module: one document driven by the page through these functions, in the
// order kivra-batch drives its document, so that a page given the batch program's options
// shows the batch program's frame.

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/screen_metrics.h"
#include "web/api_guard.h"
#include "web/frame_rows.h"
#include "web/page_warnings.h"

namespace {

struct Page {
    std::unique_ptr<SpritePictureSet> pictures;
    std::unique_ptr<CKivraDoc> doc;
    int fitMode = FIT_VARY_BACKGROUND;
    int clientWidth = 0;  // the element's size
    int clientHeight = 0;
    ImageArea image;  // the part of the element the picture covers
    FrameRows rows;
    std::string demoList;
    std::string fitModeList;
};

Page& ThePage() {
    static Page page;
    return page;
}

CKivraDoc* Doc() {
    return ThePage().doc.get();
}

}  // namespace

extern "C" {

// A new document with a width x height canvas, the generator seeded (from the time when not
// `seeded`), the demo set up and the world fitted to the canvas: kivra-batch's start. False
// when the canvas cannot be had (the warning says so).
EMSCRIPTEN_KEEPALIVE int kv_start(int width, int height, int demo, int seeded, unsigned seed) try {
    Page& page = ThePage();
    InstallPageWarnings();
    page.doc.reset();
    SetScreenMetrics(CanvasMetrics(width, height));
    ResetRandom();
    ResetWanderSteering();
    RegisterKivraResources();
    if (!page.pictures)
        page.pictures = std::make_unique<SpritePictureSet>();
    page.doc = std::make_unique<CKivraDoc>(page.pictures->Pictures());
    if (!page.doc->m_pCanvas->Picture() || !page.doc->m_pBackground->Picture()) {
        page.doc.reset();
        return 0;
    }
    if (seeded)
        SeedRandom(seed);
    else
        SeedRandomFromTime();
    page.doc->SetUpDemo(demo);
    page.fitMode = FIT_VARY_BACKGROUND;
    page.image = *ApplyFitResize(*page.doc, page.fitMode, width, height);
    page.clientWidth = width;
    page.clientHeight = height;
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// The demos as "id name menu text" lines.
EMSCRIPTEN_KEEPALIVE const char* kv_demos() try {
    std::string& list = ThePage().demoList;
    list.clear();
    for (const DemoEntry& d : DemoWorlds()) {
        list += std::to_string(d.id) + ' ' + d.batchName + ' ' + d.menuText + '\n';
    }
    return list.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// The fit modes as "id name page text" lines, in menu order.
EMSCRIPTEN_KEEPALIVE const char* kv_fit_modes() try {
    std::string& list = ThePage().fitModeList;
    list.clear();
    for (const FitModeEntry& mode : FitModes())
        list += std::to_string(mode.id) + ' ' + mode.name + ' ' + mode.pageText + '\n';
    return list.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

EMSCRIPTEN_KEEPALIVE void kv_step(int count) try {
    if (CKivraDoc* doc = Doc()) {
        for (int n = 0; n < count; ++n)
            doc->Step();
    }
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_set_fixed_dt(int fixed, double dt) try {
    if (CKivraDoc* doc = Doc())
        doc->m_world.SetFixedTimeStep(fixed ? std::optional<double>(dt) : std::nullopt);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_set_run_speed(double speed) try {
    if (CKivraDoc* doc = Doc())
        doc->m_world.SetRunSpeed(speed);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE double kv_run_speed() try {
    CKivraDoc* doc = Doc();
    return doc ? doc->m_world.runSpeed : 0.0;
} catch (...) {
    return ApiFailed(0.0);
}

// The world's cursor point as "x y", in 17 significant digits, which read back as the same
// doubles: for tests.
EMSCRIPTEN_KEEPALIVE const char* kv_cursor_text() try {
    static char text[2 * 32];
    const CKivraDoc* doc = Doc();
    if (!doc)
        return "";
    std::snprintf(text, sizeof text, "%.17g %.17g", doc->m_world.cursor.x, doc->m_world.cursor.y);
    return text;
} catch (...) {
    return ApiFailed<const char*>("");
}

EMSCRIPTEN_KEEPALIVE void kv_set_cursor(double x, double y) try {
    if (CKivraDoc* doc = Doc())
        doc->m_world.cursor = Vector2(x, y);
} catch (...) {
    ApiFailed();
}

// The mouse at element pixel (x, y) sets the world's cursor point as the view does.
EMSCRIPTEN_KEEPALIVE void kv_set_cursor_pixel(int x, int y) try {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc)
        return;
    const PixelPoint canvas = ClientToCanvasPixel(page.fitMode, page.image, *doc, {x, y});
    double wx = 0.0;
    double wy = 0.0;
    doc->m_window.PixelToWorld(canvas.x, canvas.y, wx, wy);
    doc->m_world.cursor = Vector2(wx, wy);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_set_running(int running) try {
    if (CKivraDoc* doc = Doc())
        doc->SetRunning(running != 0);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE int kv_running() try {
    CKivraDoc* doc = Doc();
    return doc && doc->m_bRunning;
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int kv_demo() try {
    CKivraDoc* doc = Doc();
    return doc ? doc->m_nDemo : 0;
} catch (...) {
    return ApiFailed(0);
}

// The element is cx x cy now: the world refitted as the view's resize refits it.
EMSCRIPTEN_KEEPALIVE void kv_resize(int cx, int cy) try {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc)
        return;
    page.clientWidth = cx;
    page.clientHeight = cy;
    if (const std::optional<ImageArea> area = ApplyFitResize(*doc, page.fitMode, cx, cy))
        page.image = *area;
} catch (...) {
    ApiFailed();
}

// The Fit command: an id of no mode is ignored.
EMSCRIPTEN_KEEPALIVE void kv_set_fit(int mode) try {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc || !FindFitMode(mode))
        return;
    page.fitMode = mode;
    if (ApplyFitCommand(*doc, mode, page.clientWidth, page.clientHeight))
        kv_resize(page.clientWidth, page.clientHeight);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE int kv_fit() try { return ThePage().fitMode; } catch (...) {
    return ApiFailed(0);
}

// The mode after the current one in menu order (the F key).
EMSCRIPTEN_KEEPALIVE int kv_next_fit() try { return NextFitMode(ThePage().fitMode); } catch (...) {
    return ApiFailed(0);
}

// Whether the whole canvas is stretched into the image area (the page then scales the element).
EMSCRIPTEN_KEEPALIVE int kv_fit_stretches() try {
    return FitStretches(ThePage().fitMode);
} catch (...) {
    return ApiFailed(0);
}

// The new critters get the sprite scale and fit of the current mode.
EMSCRIPTEN_KEEPALIVE void kv_set_demo(int id) try {
    Page& page = ThePage();
    if (CKivraDoc* doc = Doc()) {
        doc->SetUpDemo(id);
        kv_resize(page.clientWidth, page.clientHeight);
    }
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE int kv_load_background(const char* path) try {
    CKivraDoc* doc = Doc();
    return doc && doc->LoadBackground(path);
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int kv_save_screen_bitmap(const char* path) try {
    CKivraDoc* doc = Doc();
    return doc && doc->SaveScreenBitmap(path);
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int kv_score() try {
    CKivraDoc* doc = Doc();
    if (!doc || !doc->m_pCritters->Focus())
        return 0;
    return doc->m_pCritters->Focus()->score;
} catch (...) {
    return ApiFailed(0);
}

// What the element shows: the canvas part the world uses, or the whole canvas when it is
// squeezed into the element (the page scales it).
EMSCRIPTEN_KEEPALIVE int kv_frame(int whole) try {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc)
        return 0;
    const Bitmap& canvas = *doc->m_pCanvas->Picture();
    const bool all = whole || FitStretches(page.fitMode);
    page.rows.Update(canvas, all ? canvas.Width() : page.clientWidth,
                     all ? canvas.Height() : page.clientHeight);
    return page.rows.Count();
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_frame_pixels() try {
    return ThePage().rows.Pixels();
} catch (...) {
    return ApiFailed<const std::uint8_t*>(nullptr);
}
EMSCRIPTEN_KEEPALIVE int kv_frame_width() try { return ThePage().rows.Width(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_frame_height() try { return ThePage().rows.Height(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_frame_top() try { return ThePage().rows.Top(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_image_width() try { return ThePage().image.width; } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_image_height() try { return ThePage().image.height; } catch (...) {
    return ApiFailed(0);
}

}  // extern "C"

// The module is a process with the usual file mask: the file writer gives a new file 0666 less
// the mask, and the module's file system starts with one that leaves no permission at all.
int main() {
    umask(022);
    SetApiFailureCaption("kivra");
    return 0;
}
