// The kivra page's module: one document driven by the page through these functions, in the
// order kivra-batch drives its document, so that a page given the batch program's options
// shows the batch program's frame.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/fit_size.h"
#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/vary_fit_resize.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/screen_metrics.h"
#include "web/frame_rows.h"
#include "web/page_warnings.h"

namespace {

// The view's fit modes.
constexpr int kFitVaryBackground = 6000;  // the world fills the element, sprites scaled
constexpr int kFitClip = 6001;            // the whole canvas's world, cut off at the element
constexpr int kFitSqueeze = 6002;         // the whole canvas, scaled into the element

struct Page {
    std::unique_ptr<SpritePictureSet> pictures;
    std::unique_ptr<CKivraDoc> doc;
    int fitMode = kFitVaryBackground;
    int clientWidth = 0;  // the element's size
    int clientHeight = 0;
    int imageWidth = 0;  // the part of the element the picture covers
    int imageHeight = 0;
    FrameRows rows;
    std::string demoList;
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
EMSCRIPTEN_KEEPALIVE int kv_start(int width, int height, int demo, int seeded, unsigned seed) {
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
    ApplyVaryFitResize(*page.doc, width, height);
    page.fitMode = kFitVaryBackground;
    page.clientWidth = page.imageWidth = width;
    page.clientHeight = page.imageHeight = height;
    return 1;
}

// The demos as "id name menu text" lines.
EMSCRIPTEN_KEEPALIVE const char* kv_demos() {
    std::string& list = ThePage().demoList;
    list.clear();
    for (const DemoEntry& d : DemoWorlds()) {
        list += std::to_string(d.id) + ' ' + d.batchName + ' ' + d.menuText + '\n';
    }
    return list.c_str();
}

EMSCRIPTEN_KEEPALIVE void kv_step(int count) {
    if (CKivraDoc* doc = Doc()) {
        for (int n = 0; n < count; ++n)
            doc->Step();
    }
}

EMSCRIPTEN_KEEPALIVE void kv_set_fixed_dt(int fixed, double dt) {
    if (CKivraDoc* doc = Doc())
        doc->m_world.SetFixedTimeStep(fixed ? std::optional<double>(dt) : std::nullopt);
}

EMSCRIPTEN_KEEPALIVE void kv_set_run_speed(double speed) {
    if (CKivraDoc* doc = Doc())
        doc->m_world.SetRunSpeed(speed);
}

EMSCRIPTEN_KEEPALIVE double kv_run_speed() {
    CKivraDoc* doc = Doc();
    return doc ? doc->m_world.runSpeed : 0.0;
}

// The world's cursor point as "x y", in 17 significant digits, which read back as the same
// doubles: for tests.
EMSCRIPTEN_KEEPALIVE const char* kv_cursor_text() {
    static char text[2 * 32];
    const CKivraDoc* doc = Doc();
    if (!doc)
        return "";
    std::snprintf(text, sizeof text, "%.17g %.17g", doc->m_world.cursor.x, doc->m_world.cursor.y);
    return text;
}

EMSCRIPTEN_KEEPALIVE void kv_set_cursor(double x, double y) {
    if (CKivraDoc* doc = Doc())
        doc->m_world.cursor = Vector2(x, y);
}

// The mouse at element pixel (x, y) sets the world's cursor point as the view does.
EMSCRIPTEN_KEEPALIVE void kv_set_cursor_pixel(int x, int y) {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc)
        return;
    if (page.fitMode == kFitSqueeze && page.imageWidth > 0 && page.imageHeight > 0) {
        const double sx = static_cast<double>(doc->m_pCanvas->Width()) / page.imageWidth;
        const double sy = static_cast<double>(doc->m_pCanvas->Height()) / page.imageHeight;
        x = static_cast<int>(sx * x);
        y = static_cast<int>(sy * y);
    }
    double wx = 0.0;
    double wy = 0.0;
    doc->m_window.PixelToWorld(x, y, wx, wy);
    doc->m_world.cursor = Vector2(wx, wy);
}

EMSCRIPTEN_KEEPALIVE void kv_set_running(int running) {
    if (CKivraDoc* doc = Doc())
        doc->SetRunning(running != 0);
}

EMSCRIPTEN_KEEPALIVE int kv_running() {
    CKivraDoc* doc = Doc();
    return doc && doc->m_bRunning;
}

EMSCRIPTEN_KEEPALIVE int kv_demo() {
    CKivraDoc* doc = Doc();
    return doc ? doc->m_nDemo : 0;
}

// The element is cx x cy now: the world refitted as the view's resize refits it.
EMSCRIPTEN_KEEPALIVE void kv_resize(int cx, int cy) {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc)
        return;
    page.clientWidth = cx;
    page.clientHeight = cy;
    switch (page.fitMode) {
        case kFitVaryBackground:
            ApplyVaryFitResize(*doc, cx, cy);
            page.imageWidth = cx;
            page.imageHeight = cy;
            break;
        case kFitClip:
            doc->m_world.RestartTiming();
            page.imageWidth = cx;
            page.imageHeight = cy;
            break;
        default:
            doc->m_world.RestartTiming();
            FitSize(doc->m_pCanvas->Width(), doc->m_pCanvas->Height(), cx, cy, page.imageWidth,
                    page.imageHeight, FIT_INSIDE);
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void kv_set_fit(int mode) {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc || mode < kFitVaryBackground || mode > kFitSqueeze)
        return;
    page.fitMode = mode;
    if (mode == kFitVaryBackground)
        doc->m_window.SetPixelSize(page.clientWidth, page.clientHeight);
    else
        doc->m_window.SetPixelSize(doc->m_pCanvas->Width(), doc->m_pCanvas->Height());
    kv_resize(page.clientWidth, page.clientHeight);
}

EMSCRIPTEN_KEEPALIVE int kv_fit() {
    return ThePage().fitMode;
}

// The new critters get the sprite scale and fit of the current mode.
EMSCRIPTEN_KEEPALIVE void kv_set_demo(int id) {
    Page& page = ThePage();
    if (CKivraDoc* doc = Doc()) {
        doc->SetUpDemo(id);
        kv_resize(page.clientWidth, page.clientHeight);
    }
}

EMSCRIPTEN_KEEPALIVE int kv_load_background(const char* path) {
    CKivraDoc* doc = Doc();
    return doc && doc->LoadBackground(path);
}

EMSCRIPTEN_KEEPALIVE int kv_save_screen_bitmap(const char* path) {
    CKivraDoc* doc = Doc();
    return doc && doc->SaveScreenBitmap(path);
}

EMSCRIPTEN_KEEPALIVE int kv_score() {
    CKivraDoc* doc = Doc();
    if (!doc || !doc->m_pCritters->Focus())
        return 0;
    return doc->m_pCritters->Focus()->score;
}

// What the element shows: the canvas part the world uses, or the whole canvas when it is
// squeezed into the element (the page scales it).
EMSCRIPTEN_KEEPALIVE int kv_frame(int whole) {
    Page& page = ThePage();
    CKivraDoc* doc = Doc();
    if (!doc)
        return 0;
    const Bitmap& canvas = *doc->m_pCanvas->Picture();
    const bool all = whole || page.fitMode == kFitSqueeze;
    page.rows.Update(canvas, all ? canvas.Width() : page.clientWidth,
                     all ? canvas.Height() : page.clientHeight);
    return page.rows.Count();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_frame_pixels() {
    return ThePage().rows.Pixels();
}
EMSCRIPTEN_KEEPALIVE int kv_frame_width() {
    return ThePage().rows.Width();
}
EMSCRIPTEN_KEEPALIVE int kv_frame_height() {
    return ThePage().rows.Height();
}
EMSCRIPTEN_KEEPALIVE int kv_frame_top() {
    return ThePage().rows.Top();
}
EMSCRIPTEN_KEEPALIVE int kv_image_width() {
    return ThePage().imageWidth;
}
EMSCRIPTEN_KEEPALIVE int kv_image_height() {
    return ThePage().imageHeight;
}

}  // extern "C"

int main() {
    return 0;
}
