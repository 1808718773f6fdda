#include "bench/bench_document.h"

#include <climits>

#include "common/random.h"
#include "kivra/document/view_fit.h"
#include "kivra/sprites/sprite_pictures.h"
#include "platform/sys/screen_metrics.h"

void UseBenchScreen() {
    UseBenchScreen(kCanvasWidth, kCanvasHeight);
}

void UseBenchScreen(int width, int height) {
    ScreenMetrics metrics;
    metrics.screenWidth = width;
    metrics.screenHeight = height;
    metrics.fullScreenClientWidth = width;
    metrics.fullScreenClientHeight = height + metrics.menuBarHeight;
    SetScreenMetrics(metrics);
}

namespace {

// The document's canvas and background are made at the screen size of their construction.
const SpritePictureSet& OnScreenOf(int width, int height, const SpritePictureSet& pictures) {
    // Called from the member initializer, this sets the metrics before doc is built; a call in the
    // constructor's body would come too late.
    UseBenchScreen(width, height);
    return pictures;
}

}  // namespace

BenchDocument::BenchDocument(int demoId, std::uint32_t seed, const SpritePictureSet& pictures)
    : BenchDocument(demoId, seed, pictures, kCanvasWidth, kCanvasHeight) {}

BenchDocument::BenchDocument(int demoId, std::uint32_t seed, const SpritePictureSet& pictures,
                             int width, int height)
    : doc(OnScreenOf(width, height, pictures).Pictures()) {
    UseBenchScreen();
    SeedRandom(seed);
    doc.SetUpDemo(demoId);
    ApplyFitResize(doc, FIT_VARY_BACKGROUND, width, height);
    doc.m_world.dt = kBenchDt;
    doc.m_world.timer.period = INT_MAX;
}

void BenchDocument::StepModel() {
    doc.m_pCritters->UpdateSeparations();
    doc.m_pCritters->HandleContacts();
    doc.m_pCritters->StepAll();
    doc.m_world.Tick();
}

void BenchDocument::DrawFrame() {
    const PixelRect region{0, 0, doc.m_window.pixelWidth, doc.m_window.pixelHeight};
    doc.m_pBackground->DrawStretched(*doc.m_pCanvas, region, FIT_STRETCH);
    doc.m_pCritters->DrawAll(*doc.m_pCanvas, doc.m_window);
}
