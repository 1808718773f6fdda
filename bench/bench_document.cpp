#include "bench/bench_document.h"

#include <climits>

#include "common/random.h"
#include "kivra/document/vary_fit_resize.h"
#include "kivra/sprites/sprite_pictures.h"
#include "platform/sys/screen_metrics.h"

void UseBenchScreen() {
    ScreenMetrics metrics;
    metrics.screenWidth = kCanvasWidth;
    metrics.screenHeight = kCanvasHeight;
    metrics.fullScreenClientWidth = kCanvasWidth;
    metrics.fullScreenClientHeight = kCanvasHeight + metrics.menuBarHeight;
    SetScreenMetrics(metrics);
}

BenchDocument::BenchDocument(int demoId, std::uint32_t seed, const SpritePictureSet& pictures)
    : doc(pictures.Pictures()) {
    SeedRandom(seed);
    doc.SetUpDemo(demoId);
    ApplyVaryFitResize(doc, kCanvasWidth, kCanvasHeight);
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
