#pragma once

#include <memory>
#include <vector>

#include "common/world_window.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pixel_rect.h"
#include "tarvel/clock/tarvel_clock.h"

class BenchDocument;
class SpritePictureSet;

// The clocks of the tick workloads, each made as the program makes its clock (seed, 5 hands,
// view fitted, circles kept round, the window's first resize at the canvas size), then changed
// as the dialogs would change it.
enum class ClockKind {
    kDefaultDisks,    // the clock as it starts
    kDefaultPies,     // ... in the pie style
    kDefaultHands,    // ... in the hands style
    kTwelveGon20,     // 20 hands, the "Twelve-Gon" preset (a trace of 1256 marks), refitted
    kTwentyEraseOff,  // 20 hands, refitted, "Erase Old Images" off
};

struct BenchClock {
    explicit BenchClock(ClockKind kind);

    // Runs the ticks' model half (project, step) until the trace is complete, so that every
    // timed tick draws the whole closed trace.
    void CompleteTrace();

    std::unique_ptr<TarvelClock> clock;
    WorldWindow view{10.0, 8.0, 640, 480};
};

// The figures of the raster-layer workloads, in canvas pixels.
struct XorFigure {
    int cx, cy, radius;
    Color color;
    int spanDegrees;        // for the pie: counter-clockwise from the +x ray
    PixelPoint start, end;  // the pie's start and end points
};

struct Segment {
    PixelPoint from, to;
    Color color;
};

// Everything the raster-layer workloads draw with, made once, the same for our layer and Qt.
struct RasterInputs {
    std::unique_ptr<Bitmap> canvas;      // kCanvasWidth x kCanvasHeight, the destination
    std::unique_ptr<Bitmap> picture;     // the same size, a source
    std::unique_ptr<Bitmap> xga;         // 1024 x 768 source
    std::unique_ptr<Bitmap> tile;        // 64 x 64 source
    std::unique_ptr<Bitmap> hd720;       // 1280 x 720 destination
    std::vector<XorFigure> figures;      // radii 100 ... 500 around the canvas centre
    std::vector<PixelPoint> longTrace;   // the Twelve-Gon's 1256 marks, closed
    std::vector<PixelPoint> shortTrace;  // the default clock's 104 marks, closed
    std::vector<Segment> hands;          // the default clock's five hands
};

// Made at first use. The sprite pictures and the frozen Chase document too: the sprite and
// world-frame workloads draw that one document, never stepped, so both layers draw the same
// 24 sprites at the same places.
RasterInputs& Inputs();
const SpritePictureSet& Pictures();
BenchDocument& FrozenChase();

// A picture in which neighbouring pixels differ, so no copy can take shortcuts.
std::unique_ptr<Bitmap> PatternBitmap(int w, int h);
