// The kivra page's module: one document driven by the page through these functions, in the
// order kivra-batch drives its document, so that a page given the batch program's options
// shows the batch program's frame.

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/browser_decoded_png.h"
#include "common/movie_recording.h"
#include "common/picture_text.h"
#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/document/world_file.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"
#include "web/api_guard.h"
#include "web/frame_rows.h"
#include "web/kivra_page.h"
#include "web/page_warnings.h"

namespace {

void SetUpPageDoc(KivraPage& page, std::unique_ptr<CKivraDoc> doc, int fitMode) {
    page.recorder.reset();  // it films the document that goes
    page.doc = std::move(doc);
    page.fitMode = FindFitMode(fitMode) ? fitMode : FIT_VARY_BACKGROUND;
    page.editing = false;
    page.selection.clear();
    page.drag = KivraPage::Drag::kNone;
}

// A document of the fixed canvas size the screen metrics give, or null after the allocation
// warning.
std::unique_ptr<CKivraDoc> NewDoc(KivraPage& page) {
    if (!page.pictures)
        page.pictures = std::make_unique<SpritePictureSet>();
    auto doc = std::make_unique<CKivraDoc>(page.pictures->Pictures());
    if (!doc->m_pCanvas->Picture() || !doc->m_pBackground->Picture())
        return nullptr;
    return doc;
}

// A fresh start of the process's state, as each run of kivra-batch has it.
bool BeginStart(KivraPage& page, int width, int height) {
    InstallPageWarnings();
    page.recorder.reset();
    page.doc.reset();
    SetScreenMetrics(CanvasMetrics(width, height));
    ResetRandom();
    ResetWanderSteering();
    RegisterKivraResources();
    return true;
}

void FinishStart(KivraPage& page, int width, int height) {
    page.image = *ApplyFitResize(*page.doc, page.fitMode, width, height);
    page.clientWidth = width;
    page.clientHeight = height;
}

}  // namespace

KivraPage& TheKivraPage() {
    static KivraPage page;
    return page;
}

CKivraDoc* KivraPageDoc() {
    return TheKivraPage().doc.get();
}

void RefitKivraPage(int cx, int cy) {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = page.doc.get();
    if (!doc)
        return;
    page.clientWidth = cx;
    page.clientHeight = cy;
    if (const std::optional<ImageArea> area = ApplyFitResize(*doc, page.fitMode, cx, cy))
        page.image = *area;
}

extern "C" {

// A new document with a width x height canvas, the generator seeded (from the time when not
// `seeded`), the demo set up and the world fitted to the canvas: kivra-batch's start. False
// when the canvas cannot be had (the warning says so).
EMSCRIPTEN_KEEPALIVE int kv_start(int width, int height, int demo, int seeded, unsigned seed) try {
    KivraPage& page = TheKivraPage();
    BeginStart(page, width, height);
    std::unique_ptr<CKivraDoc> doc = NewDoc(page);
    if (!doc)
        return 0;
    if (seeded)
        SeedRandom(seed);
    else
        SeedRandomFromTime();
    doc->SetUpDemo(demo);
    SetUpPageDoc(page, std::move(doc), FIT_VARY_BACKGROUND);
    FinishStart(page, width, height);
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// kivra-batch's start from a world file at path, in the module's file system: the world as the
// file has it, fitted to the canvas. False after the warning that names the file and the cause.
EMSCRIPTEN_KEEPALIVE int kv_start_world(int width, int height, const char* path) try {
    KivraPage& page = TheKivraPage();
    BeginStart(page, width, height);
    std::unique_ptr<CKivraDoc> doc = NewDoc(page);
    if (!doc)
        return 0;
    std::string error;
    const bool read = ReadWorldFile(*doc, path, error);
    ForgetBrowserDecodedPngs();
    if (!read) {
        ShowWarning(kWorldFileCaption, error);
        return 0;
    }
    SetUpPageDoc(page, std::move(doc), FIT_VARY_BACKGROUND);
    FinishStart(page, width, height);
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// The Open command: the world file at path in a new document that takes the place of the
// shown one, with its view settings, the kept history on. A file that is not a world leaves
// the shown one, after the warning.
EMSCRIPTEN_KEEPALIVE int kv_open_world(const char* path) try {
    KivraPage& page = TheKivraPage();
    if (!page.doc)
        return 0;
    std::unique_ptr<CKivraDoc> doc = NewDoc(page);
    if (!doc)
        return 0;
    std::string error;
    const bool read = ReadWorldFile(*doc, path, error);
    ForgetBrowserDecodedPngs();
    if (!read) {
        ShowWarning(kWorldFileCaption, error);
        return 0;
    }
    doc->m_bKeepHistory = page.doc->m_bKeepHistory;
    const int fitMode = doc->m_nFitMode;
    SetUpPageDoc(page, std::move(doc), fitMode);
    RefitKivraPage(page.clientWidth, page.clientHeight);
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// The Save command into path: the world file, with the background picture inside when embed
// is set or the world came so. False after the warning.
EMSCRIPTEN_KEEPALIVE int kv_save_world(const char* path, int embed, int tracking) try {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = page.doc.get();
    if (!doc)
        return 0;
    doc->m_nFitMode = page.fitMode;
    doc->m_bTracking = tracking != 0;
    std::string error;
    const WorldFileOptions options{embed != 0 || doc->m_bEmbedBackground, path};
    if (!WriteWorldFile(*doc, path, error, options)) {
        ShowWarning(kWorldFileCaption, error);
        return 0;
    }
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// The PNG file a world file at path embeds as its background: its size, the bytes at
// kv_world_png_bytes; 0 when it embeds none (or is no world: opening it will say so).
EMSCRIPTEN_KEEPALIVE int kv_world_png(const char* path) try {
    KivraPage& page = TheKivraPage();
    page.png.clear();
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > kMaxWorldFileBytes)
        return 0;
    WorldSnapshot snapshot;
    std::string error;
    page.backgroundPath.clear();
    if (ParseWorldText(text, path, snapshot, error)) {
        page.png = std::move(snapshot.backgroundPng);
        if (page.png.empty())
            page.backgroundPath = snapshot.backgroundPath;
    }
    return static_cast<int>(page.png.size());
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_world_png_bytes() try {
    return TheKivraPage().png.data();
} catch (...) {
    return ApiFailed<const std::uint8_t*>(nullptr);
}

// The browser's decoding of a PNG file of count bytes: width x height RGBA bytes (straight
// alpha), for the readers of world files and pictures.
EMSCRIPTEN_KEEPALIVE int kv_keep_decoded_png(const std::uint8_t* png, int count,
                                             const std::uint8_t* rgba, int width, int height) try {
    std::unique_ptr<Bitmap> picture = Bitmap::Create(width, height, 32);
    if (!picture)
        return 0;
    for (int y = 0; y < height; ++y) {
        Pixel32* row = picture->Row32(y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            row[x] = (Pixel32{p[3]} << 24) | (Pixel32{p[0]} << 16) | (Pixel32{p[1]} << 8) | p[2];
        }
    }
    KeepBrowserDecodedPng(std::vector<std::uint8_t>(png, png + count), std::move(picture));
    return 1;
} catch (...) {
    return ApiFailed(0);
}

// The browser's decoder refused the PNG file of count bytes, for cause (its own words): the
// readers give the cause as the desktop's readers give their decoder's.
EMSCRIPTEN_KEEPALIVE void kv_keep_png_trouble(const std::uint8_t* png, int count,
                                              const char* cause) try {
    KeepBrowserPngTrouble(std::vector<std::uint8_t>(png, png + count),
                          std::string("PNG decoder: the browser cannot decode it: ") + cause);
} catch (...) {
    ApiFailed();
}

// Whether the file at path is a picture kivra saved with its world (1), another picture (0),
// or no picture at all (-1): a dropped picture without a world is a background.
EMSCRIPTEN_KEEPALIVE int kv_holds_world(const char* path) try {
    const std::optional<bool> holds = HoldsWorld(path);
    return holds ? (*holds ? 1 : 0) : -1;
} catch (...) {
    return ApiFailed(0);
}

// The background a world file names by path (relative to its folder, or absolute), after
// kv_world_png: "" for none or an embedded one.
EMSCRIPTEN_KEEPALIVE const char* kv_world_background_path() try {
    return TheKivraPage().backgroundPath.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// The world's pixel size: the part of the canvas Save Screen Bitmap writes.
EMSCRIPTEN_KEEPALIVE int kv_world_width() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc ? doc->WorldRegion().Width() : 0;
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_world_height() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc ? doc->WorldRegion().Height() : 0;
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int kv_critter_count() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc ? doc->CritterCount() : 0;
} catch (...) {
    return ApiFailed(0);
}

// Whether the world opened last asked for tracking (its view setting).
EMSCRIPTEN_KEEPALIVE int kv_world_tracking() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc && doc->m_bTracking;
} catch (...) {
    return ApiFailed(0);
}

// Whether the background is a loaded picture (one a world file may embed).
EMSCRIPTEN_KEEPALIVE int kv_has_background_picture() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc && doc->HasBackgroundPicture();
} catch (...) {
    return ApiFailed(0);
}

// Steps keep the past for Step Back and the timeline, as the desktop's documents do.
EMSCRIPTEN_KEEPALIVE void kv_keep_history(int keep) try {
    if (CKivraDoc* doc = KivraPageDoc())
        doc->m_bKeepHistory = keep != 0;
} catch (...) {
    ApiFailed();
}

// The demos as "id name menu text" lines.
EMSCRIPTEN_KEEPALIVE const char* kv_demos() try {
    std::string& list = TheKivraPage().text;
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
    std::string& list = TheKivraPage().text;
    list.clear();
    for (const FitModeEntry& mode : FitModes())
        list += std::to_string(mode.id) + ' ' + mode.name + ' ' + mode.pageText + '\n';
    return list.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

EMSCRIPTEN_KEEPALIVE void kv_step(int count) try {
    if (CKivraDoc* doc = KivraPageDoc()) {
        for (int n = 0; n < count; ++n)
            doc->Step();
    }
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_set_fixed_dt(int fixed, double dt) try {
    if (CKivraDoc* doc = KivraPageDoc())
        doc->m_world.SetFixedTimeStep(fixed ? std::optional<double>(dt) : std::nullopt);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_set_run_speed(double speed) try {
    if (CKivraDoc* doc = KivraPageDoc())
        doc->m_world.SetRunSpeed(speed);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE double kv_run_speed() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc ? doc->m_world.runSpeed : 0.0;
} catch (...) {
    return ApiFailed(0.0);
}

// The world's cursor point as "x y", in 17 significant digits, which read back as the same
// doubles: for tests.
EMSCRIPTEN_KEEPALIVE const char* kv_cursor_text() try {
    static char text[2 * 32];
    const CKivraDoc* doc = KivraPageDoc();
    if (!doc)
        return "";
    std::snprintf(text, sizeof text, "%.17g %.17g", doc->m_world.cursor.x, doc->m_world.cursor.y);
    return text;
} catch (...) {
    return ApiFailed<const char*>("");
}

EMSCRIPTEN_KEEPALIVE void kv_set_cursor(double x, double y) try {
    if (CKivraDoc* doc = KivraPageDoc())
        doc->m_world.cursor = Vector2(x, y);
} catch (...) {
    ApiFailed();
}

// The mouse at element pixel (x, y) sets the world's cursor point as the view does.
EMSCRIPTEN_KEEPALIVE void kv_set_cursor_pixel(int x, int y) try {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = KivraPageDoc();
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

// Edit mode keeps the world still until it leaves.
EMSCRIPTEN_KEEPALIVE void kv_set_running(int running) try {
    if (CKivraDoc* doc = KivraPageDoc(); doc && !TheKivraPage().editing)
        doc->SetRunning(running != 0);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE int kv_running() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc && doc->m_bRunning;
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int kv_demo() try {
    CKivraDoc* doc = KivraPageDoc();
    return doc ? doc->m_nDemo : 0;
} catch (...) {
    return ApiFailed(0);
}

// The element is cx x cy now: the world refitted as the view's resize refits it.
EMSCRIPTEN_KEEPALIVE void kv_resize(int cx, int cy) try { RefitKivraPage(cx, cy); } catch (...) {
    ApiFailed();
}

// The Fit command: an id of no mode is ignored.
// The canvas made width x height, as the desktop's document makes it on a screen that size,
// for a window that outgrew it: the world, the history and the view as they were, the world
// refitted to the element's new cx x cy and painted (also while paused). False after the
// allocation box, with the canvas as it was.
EMSCRIPTEN_KEEPALIVE int kv_grow_canvas(int width, int height, int cx, int cy) try {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = page.doc.get();
    if (!doc)
        return 0;
    const ScreenMetrics before = GetScreenMetrics();
    SetScreenMetrics(CanvasMetrics(width, height));
    if (!doc->ResizeToScreen()) {
        SetScreenMetrics(before);
        return 0;
    }
    RefitKivraPage(cx, cy);
    doc->Redraw();
    return 1;
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE void kv_set_fit(int mode) try {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = KivraPageDoc();
    if (!doc || !FindFitMode(mode))
        return;
    page.fitMode = mode;
    if (ApplyFitCommand(*doc, mode, page.clientWidth, page.clientHeight))
        kv_resize(page.clientWidth, page.clientHeight);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE int kv_fit() try { return TheKivraPage().fitMode; } catch (...) {
    return ApiFailed(0);
}

// The mode after the current one in menu order (the F key).
EMSCRIPTEN_KEEPALIVE int kv_next_fit() try {
    return NextFitMode(TheKivraPage().fitMode);
} catch (...) {
    return ApiFailed(0);
}

// Whether the whole canvas is stretched into the image area (the page then scales the element).
EMSCRIPTEN_KEEPALIVE int kv_fit_stretches() try {
    return FitStretches(TheKivraPage().fitMode);
} catch (...) {
    return ApiFailed(0);
}

// The new critters get the sprite scale and fit of the current mode. As a link sets it up:
// nothing to undo.
EMSCRIPTEN_KEEPALIVE void kv_set_demo(int id) try {
    KivraPage& page = TheKivraPage();
    if (CKivraDoc* doc = KivraPageDoc()) {
        doc->SetUpDemo(id);
        RefitKivraPage(page.clientWidth, page.clientHeight);
    }
} catch (...) {
    ApiFailed();
}

// The Demo command: the demo set up afresh (the shown one again too), one step of undo.
EMSCRIPTEN_KEEPALIVE void kv_choose_demo(int id) try {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = KivraPageDoc();
    if (!doc || page.editing)
        return;
    doc->ChooseDemo(id);
    RefitKivraPage(page.clientWidth, page.clientHeight);
} catch (...) {
    ApiFailed();
}

// --- Step, Step Back and the timeline, while paused --------------------------------------

EMSCRIPTEN_KEEPALIVE void kv_step_once() try {
    CKivraDoc* doc = KivraPageDoc();
    if (doc && !doc->m_bRunning && !TheKivraPage().editing)
        doc->StepOnce();
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_step_back() try {
    CKivraDoc* doc = KivraPageDoc();
    if (!doc || doc->m_bRunning || TheKivraPage().editing)
        return;
    WorldHistory& history = doc->m_history;
    if (!history.Empty() && history.Current() > history.FirstStep())
        history.SeekTo(*doc, history.Current() - 1);
} catch (...) {
    ApiFailed();
}

// The timeline dragged to a kept step: the world pauses there.
EMSCRIPTEN_KEEPALIVE void kv_seek(double step) try {
    CKivraDoc* doc = KivraPageDoc();
    if (!doc || doc->m_history.Empty() || TheKivraPage().editing)
        return;
    doc->SetRunning(false);
    const auto target = static_cast<std::int64_t>(step);
    if (target != doc->m_history.Current())
        doc->m_history.SeekTo(*doc, target);
} catch (...) {
    ApiFailed();
}

// The kept steps and the shown one as "first last current steps seconds", the step count
// and world time being what the timeline's label shows; first > last when nothing is kept.
EMSCRIPTEN_KEEPALIVE const char* kv_timeline() try {
    static char text[5 * 32];
    const CKivraDoc* doc = KivraPageDoc();
    if (!doc)
        return "";
    const WorldHistory& h = doc->m_history;
    std::snprintf(text, sizeof text, "%lld %lld %lld %lld %.3f",
                  static_cast<long long>(h.Empty() ? 1 : h.FirstStep()),
                  static_cast<long long>(h.Empty() ? 0 : h.LastStep()),
                  static_cast<long long>(h.Current()), static_cast<long long>(doc->m_nStepCount),
                  doc->m_dWorldTime);
    return text;
} catch (...) {
    return ApiFailed<const char*>("");
}

// --- Record Animation ----------------------------------------------------------------

// Starts a film of frames frames, every steps apart, at fps, of the world's part of the canvas,
// into path (its name says the format), as the desktop's Record Animation does: the first frame
// is the picture as it stands. False after the warning.
EMSCRIPTEN_KEEPALIVE int kv_record_start(const char* path, int frames, int every, int fps) try {
    CKivraDoc* doc = KivraPageDoc();
    TheKivraPage().recorder.reset();
    if (!doc || frames < 1 || frames > kMaxMovieFrames || every < 1 || every > kMaxMovieEvery)
        return 0;
    const MemoryBitmap& canvas = *doc->m_pCanvas;
    // The film keeps the world it starts from.
    const std::string source = WorldSourceText(*doc, path);
    TheKivraPage().recorder = MovieRecorder::Start(
        path, {frames, every, fps}, [&canvas] { return canvas.Picture(); }, doc->WorldRegion(),
        [doc] {
            doc->Step();
            return true;
        },
        PictureText{kKivraWorldKeyword, source});
    return TheKivraPage().recorder != nullptr;
} catch (...) {
    return ApiFailed(0);
}

// Up to maxSteps steps toward the next frame, or that frame: the frames taken so far, or -1
// when the film failed (after the warning). The last frame completes the file.
EMSCRIPTEN_KEEPALIVE int kv_record_advance(int maxSteps) try {
    MovieRecorder* recorder = TheKivraPage().recorder.get();
    if (!recorder)
        return -1;
    if (recorder->Advance(maxSteps) == MovieRecorder::State::kFailed) {
        TheKivraPage().recorder.reset();
        return -1;
    }
    const int taken = recorder->FramesTaken();
    if (recorder->Current() == MovieRecorder::State::kDone)
        TheKivraPage().recorder.reset();
    return taken;
} catch (...) {
    TheKivraPage().recorder.reset();
    return ApiFailed(-1);
}

// Cancel: no file is left behind.
EMSCRIPTEN_KEEPALIVE void kv_record_cancel() try { TheKivraPage().recorder.reset(); } catch (...) {
    ApiFailed();
}

// --- Undo and Redo ----------------------------------------------------------------------

// "undo name\nredo name": the changes Undo and Redo would take, empty for none.
EMSCRIPTEN_KEEPALIVE const char* kv_undo_names() try {
    std::string& text = TheKivraPage().text;
    const CKivraDoc* doc = KivraPageDoc();
    text = doc ? doc->m_undo.UndoName() + '\n' + doc->m_undo.RedoName() : std::string("\n");
    return text.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

EMSCRIPTEN_KEEPALIVE int kv_load_background(const char* path) try {
    CKivraDoc* doc = KivraPageDoc();
    const bool loaded = doc && doc->LoadBackground(path);
    ForgetBrowserDecodedPngs();
    return loaded;
} catch (...) {
    return ApiFailed(0);
}

// Save Screen Bitmap as a BMP file (the page writes PNG files itself).
EMSCRIPTEN_KEEPALIVE int kv_save_screen_bitmap(const char* path) try {
    CKivraDoc* doc = KivraPageDoc();
    return doc && doc->SaveScreenBitmap(path, PictureFormat::kBmp);
} catch (...) {
    return ApiFailed(0);
}

EMSCRIPTEN_KEEPALIVE int kv_score() try {
    CKivraDoc* doc = KivraPageDoc();
    if (!doc || !doc->m_pCritters->Focus())
        return 0;
    return doc->m_pCritters->Focus()->score;
} catch (...) {
    return ApiFailed(0);
}

// What the element shows: the canvas part the world uses, or the whole canvas when it is
// squeezed into the element (the page scales it).
EMSCRIPTEN_KEEPALIVE int kv_frame(int whole) try {
    KivraPage& page = TheKivraPage();
    CKivraDoc* doc = KivraPageDoc();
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
    return TheKivraPage().rows.Pixels();
} catch (...) {
    return ApiFailed<const std::uint8_t*>(nullptr);
}
EMSCRIPTEN_KEEPALIVE int kv_frame_width() try { return TheKivraPage().rows.Width(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_frame_height() try {
    return TheKivraPage().rows.Height();
} catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_frame_top() try { return TheKivraPage().rows.Top(); } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_image_width() try { return TheKivraPage().image.width; } catch (...) {
    return ApiFailed(0);
}
EMSCRIPTEN_KEEPALIVE int kv_image_height() try { return TheKivraPage().image.height; } catch (...) {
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
