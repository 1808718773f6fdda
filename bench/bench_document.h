#pragma once

#include <cstdint>

#include "kivra/document/kivra_doc.h"

class SpritePictureSet;

// The benchmarks' canvas: what the full-screen canvases of both programs are on a 1920 x 1080
// screen.
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;

// Screen metrics under which a kivra document's canvas and the clock's canvas are exactly
// kCanvasWidth x kCanvasHeight (or width x height). Call before making either.
void UseBenchScreen();
void UseBenchScreen(int width, int height);

// A kivra document run as kivra-batch runs one: a new document, the generator seeded, the demo
// set up, the view's first resize at the canvas size ("Vary Background Size To Fit Window":
// world pixel size = canvas size, sprites at scale 1).
//
// The time step is fixed (kBenchDt) so that runs repeat: the step timer still ticks every step
// but never completes a measurement.
class BenchDocument {
  public:
    static constexpr double kBenchDt = 0.01;

    BenchDocument(int demoId, std::uint32_t seed, const SpritePictureSet& pictures);
    // The same on a width x height canvas (the screen metrics are set to that size while the
    // document is made, and put back to the benchmarks' screen afterwards).
    BenchDocument(int demoId, std::uint32_t seed, const SpritePictureSet& pictures, int width,
                  int height);

    // One whole step: CKivraDoc::Step.
    void Step() { doc.Step(); }
    // The world passes of a step alone: UpdateSeparations, HandleContacts, StepAll, the
    // world's Tick (the document runs them privately; these are the same calls).
    void StepModel();
    // The picture of a step alone: the background stretched over the world's part of the
    // canvas (FIT_STRETCH), then every active critter's sprite.
    void DrawFrame();

    MemoryBitmap& Canvas() { return *doc.m_pCanvas; }
    const WorldWindow& Window() const { return doc.m_window; }
    CritterList& Critters() { return *doc.m_pCritters; }

    CKivraDoc doc;
};
