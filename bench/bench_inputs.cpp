/*
 * Builds the data that the drawing workloads share. A BenchClock is configured for its kind, then
 * projected and stepped until its trace is full, and Inputs copies trace points and hand segments
 * out of two such clocks. Inputs, Pictures and FrozenChase each build their object on the first
 * call and keep it for the life of the process, so a first call belongs before a timed loop.
 */
#include "bench/bench_inputs.h"

#include <cmath>

#include "bench/bench_document.h"
#include "common/random.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/demo_worlds.h"
#include "tarvel/clock/display_style.h"

namespace {

constexpr std::uint32_t kClockSeed = 19970506;
constexpr std::uint32_t kWorldSeed = 600604;
constexpr int kTwelveGonPreset = 6;

std::vector<PixelPoint> TracePoints(const TarvelClock& clock) {
    std::vector<PixelPoint> points;
    for (int i = 0; i < clock.markCount(); ++i)
        points.push_back({clock.marks[i].windowX, clock.marks[i].windowY});
    return points;
}

std::vector<XorFigure> MakeFigures() {
    constexpr Color kColors[] = {MakeColor(255, 0, 0), MakeColor(0, 200, 0), MakeColor(0, 0, 255),
                                 MakeColor(200, 0, 180), MakeColor(0, 160, 255)};
    constexpr int kSpans[] = {90, 180, 270, 45, 300};
    std::vector<XorFigure> figures;
    const int cx = kCanvasWidth / 2;
    const int cy = kCanvasHeight / 2;
    for (int i = 0; i < 5; ++i) {
        const int r = 100 * (i + 1);
        const double a = kSpans[i] * 3.141592653589793 / 180.0;
        // The end point lies spanDegrees counter-clockwise from the start point; y is subtracted
        // because pixel rows grow downwards. The first figure, 90 degrees at radius 100 around
        // (960, 540), ends at (960, 440), straight above the centre.
        const PixelPoint end{cx + static_cast<int>(std::lround(r * std::cos(a))),
                             cy - static_cast<int>(std::lround(r * std::sin(a)))};
        figures.push_back({cx, cy, r, kColors[i], kSpans[i], {cx + r, cy}, end});
    }
    return figures;
}

}  // namespace

BenchClock::BenchClock(ClockKind kind) {
    SeedRandom(kClockSeed);
    clock = std::make_unique<TarvelClock>(5);
    clock->FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(kCanvasWidth, kCanvasHeight);
    switch (kind) {
        case ClockKind::kDefaultDisks:
            break;
        case ClockKind::kDefaultPies:
            clock->SetDisplayStyle(DISPLAY_PIES);
            break;
        case ClockKind::kDefaultHands:
            clock->SetDisplayStyle(DISPLAY_HANDS);
            break;
        case ClockKind::kTwelveGon20:
            clock->SetHandCount(20);
            clock->ApplyPreset(kTwelveGonPreset);
            clock->FitView(view);
            break;
        case ClockKind::kTwentyEraseOff:
            clock->SetHandCount(20);
            clock->FitView(view);
            clock->eraseOldImages = 0;
            break;
    }
    CompleteTrace();
}

void BenchClock::CompleteTrace() {
    // The full trace is the loop's one exit, so it relies on Step to go on adding marks.
    while (clock->markCount() < clock->markCapacity) {
        clock->Project(view);
        clock->Step();
    }
    // The last Step came after the last Project, so one more projection brings the window
    // coordinates up to date for the code that reads them.
    clock->Project(view);
}

std::unique_ptr<Bitmap> PatternBitmap(int w, int h) {
    std::unique_ptr<Bitmap> b = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y) {
        Pixel32* row = b->Row32(y);
        for (int x = 0; x < w; ++x)
            row[x] = MakePixel32(x * 7 + y, x ^ y, x * 3 + y * 5);
    }
    return b;
}

const SpritePictureSet& Pictures() {
    static const SpritePictureSet* pictures = [] {
        // Registration comes before the set is constructed, as in the other benchmark programs.
        RegisterKivraResources();
        UseBenchScreen();
        return new SpritePictureSet;
    }();
    return *pictures;
}

BenchDocument& FrozenChase() {
    static BenchDocument* doc = [] {
        return new BenchDocument(DEMO_CHASE, kWorldSeed, Pictures());
    }();
    return *doc;
}

RasterInputs& Inputs() {
    static RasterInputs* inputs = [] {
        UseBenchScreen();
        auto in = new RasterInputs;
        in->canvas = PatternBitmap(kCanvasWidth, kCanvasHeight);
        in->picture = PatternBitmap(kCanvasWidth, kCanvasHeight);
        in->xga = PatternBitmap(1024, 768);
        in->tile = PatternBitmap(64, 64);
        in->hd720 = PatternBitmap(1280, 720);
        in->figures = MakeFigures();
        // The temporary clock lives to the end of this statement, and TracePoints returns copies,
        // so nothing refers to it afterwards.
        in->longTrace = TracePoints(*BenchClock(ClockKind::kTwelveGon20).clock);
        const BenchClock standard(ClockKind::kDefaultDisks);
        in->shortTrace = TracePoints(*standard.clock);
        PixelPoint from{standard.clock->origin.windowX, standard.clock->origin.windowY};
        for (int i = 0; i < standard.clock->handCount; ++i) {
            const PixelPoint to{standard.clock->tips[i].windowX, standard.clock->tips[i].windowY};
            in->hands.push_back({from, to, standard.clock->hands[i].color});
            // The hands form a chain: each begins at the tip of the one before, the first at the
            // origin. HandSegments relies on this and calls MoveTo just once per pass.
            from = to;
        }
        return in;
    }();
    return *inputs;
}
