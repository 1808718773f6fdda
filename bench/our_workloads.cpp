// The workloads drawn with the project's own raster layer.

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_document.h"
#include "bench/workloads.h"
#include "common/screen_canvas.h"
#include "kivra/sprites/sprite_pictures.h"
#include "platform/gfx/blit.h"
#include "platform/gfx/dc.h"

namespace ours {
namespace {

// The canvas bytes: rows of a 32-bit bitmap are unpadded, so the whole picture is one block.
std::size_t CanvasBytes() {
    // Widened before multiplying, so the product is formed in size_t: 1920 * 1080 * 4 = 8294400.
    return static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * sizeof(Pixel32);
}

void Polyline(Dc& dc, const std::vector<PixelPoint>& points) {
    // Needs at least one point. The loop's first LineTo goes to the starting point itself, and the
    // one after the loop closes the figure, so three points take four LineTo calls.
    dc.MoveTo(points[0].x, points[0].y);
    for (const PixelPoint& p : points)
        dc.LineTo(p.x, p.y);
    dc.LineTo(points[0].x, points[0].y);
}

void Trace(benchmark::State& state, const std::vector<PixelPoint>& points) {
    Dc dc(Inputs().canvas.get());
    dc.SelectPen(SolidPen(2, kWhite));
    for (auto _ : state) {
        Polyline(dc, points);
        // Makes the compiler treat the written pixels as read, so that it cannot drop the stores
        // of a pass; the other loops end the same way for that reason.
        benchmark::ClobberMemory();
    }
}

// The xor figures with a null pen and each figure's brush.
template <class DrawFigure>
void XorFigures(benchmark::State& state, DrawFigure draw) {
    Dc dc(Inputs().canvas.get());
    // Drawing the same figures a second time in xor mode restores the pixels, so the canvas
    // alternates between two pictures however many passes are run.
    dc.SetMixMode(MixMode::Xor);
    dc.SelectPen(kNullPen);
    for (auto _ : state) {
        for (const XorFigure& f : Inputs().figures) {
            dc.SelectBrush(SolidBrush(f.color));
            draw(dc, f);
        }
        benchmark::ClobberMemory();
    }
}

// Documents of the step workloads, one per demo, made at first use from a fixed seed.
BenchDocument& Document(int demoId) {
    static std::map<int, std::unique_ptr<BenchDocument>> documents;
    // For a new id the map inserts a null pointer; through the reference the new document is
    // stored in the map itself. DemoStep and DemoModel share these documents, so each run goes on
    // from the state the last one left.
    std::unique_ptr<BenchDocument>& doc = documents[demoId];
    if (!doc) {
        doc =
            std::make_unique<BenchDocument>(demoId, static_cast<std::uint32_t>(demoId), Pictures());
    }
    return *doc;
}

}  // namespace

void Memcpy(benchmark::State& state) {
    RasterInputs& in = Inputs();
    for (auto _ : state) {
        std::memcpy(in.canvas->Scanline(0), in.picture->Scanline(0), CanvasBytes());
        benchmark::ClobberMemory();
    }
}

void Memset(benchmark::State& state) {
    RasterInputs& in = Inputs();
    for (auto _ : state) {
        std::memset(in.canvas->Scanline(0), 0xFF, CanvasBytes());
        benchmark::ClobberMemory();
    }
}

void BlockCopy(benchmark::State& state) {
    RasterInputs& in = Inputs();
    for (auto _ : state) {
        BitBlt(*in.canvas, 0, 0, kCanvasWidth, kCanvasHeight, *in.picture, 0, 0, RasterOp::Copy);
        benchmark::ClobberMemory();
    }
}

void StretchXgaToCanvas(benchmark::State& state) {
    RasterInputs& in = Inputs();
    for (auto _ : state) {
        StretchBlt(*in.canvas, 0, 0, kCanvasWidth, kCanvasHeight, *in.xga, 0, 0, 1024, 768,
                   RasterOp::Copy);
        benchmark::ClobberMemory();
    }
}

void StretchCanvasTo720(benchmark::State& state) {
    RasterInputs& in = Inputs();
    for (auto _ : state) {
        StretchBlt(*in.hd720, 0, 0, 1280, 720, *in.picture, 0, 0, kCanvasWidth, kCanvasHeight,
                   RasterOp::Copy);
        benchmark::ClobberMemory();
    }
}

void StretchTileToCanvas(benchmark::State& state) {
    RasterInputs& in = Inputs();
    for (auto _ : state) {
        StretchBlt(*in.canvas, 0, 0, kCanvasWidth, kCanvasHeight, *in.tile, 0, 0, 64, 64,
                   RasterOp::Copy);
        benchmark::ClobberMemory();
    }
}

void ChaseSprites(benchmark::State& state) {
    BenchDocument& doc = FrozenChase();
    for (auto _ : state) {
        doc.Critters().DrawAll(doc.Canvas(), doc.Window());
        benchmark::ClobberMemory();
    }
}

void XorDisks(benchmark::State& state) {
    XorFigures(state, [](Dc& dc, const XorFigure& f) {
        // The box around the centre: radius 500 at (960, 540) spans 460 to 1460 across and 40 to
        // 1040 down, so even the largest disk stays inside the canvas.
        dc.Ellipse(f.cx - f.radius, f.cy - f.radius, f.cx + f.radius, f.cy + f.radius);
    });
}

void XorPies(benchmark::State& state) {
    XorFigures(state, [](Dc& dc, const XorFigure& f) {
        dc.Pie(f.cx - f.radius, f.cy - f.radius, f.cx + f.radius, f.cy + f.radius, f.start.x,
               f.start.y, f.end.x, f.end.y);
    });
}

void LongTrace(benchmark::State& state) {
    Trace(state, Inputs().longTrace);
}

void ShortTrace(benchmark::State& state) {
    Trace(state, Inputs().shortTrace);
}

void HandSegments(benchmark::State& state) {
    Dc dc(Inputs().canvas.get());
    for (auto _ : state) {
        dc.MoveTo(Inputs().hands[0].from.x, Inputs().hands[0].from.y);
        for (const Segment& s : Inputs().hands) {
            // The pen changes between segments, since each hand has its own colour, while the
            // current position carries over from the last LineTo.
            dc.SelectPen(SolidPen(3, s.color));
            dc.LineTo(s.to.x, s.to.y);
        }
        benchmark::ClobberMemory();
    }
}

void ChaseFramePixels(benchmark::State& state) {
    BenchDocument& doc = FrozenChase();
    for (auto _ : state) {
        doc.DrawFrame();
        benchmark::ClobberMemory();
    }
}

void DemoStep(benchmark::State& state, int demoId) {
    BenchDocument& doc = Document(demoId);
    for (auto _ : state) {
        doc.Step();
        benchmark::ClobberMemory();
    }
}

void DemoModel(benchmark::State& state, int demoId) {
    BenchDocument& doc = Document(demoId);
    for (auto _ : state) {
        doc.StepModel();
        benchmark::ClobberMemory();
    }
}

// One tick of the run loop: project, clear when erasing, draw, step.
void ClockTick(benchmark::State& state, ClockKind kind) {
    // Static, so one canvas serves the clock kinds and repeated calls; it is made at the first
    // call, with the metrics then in force.
    static ScreenCanvas canvas(kBlack);
    // A new clock for each call, with its trace completed before timing starts, so runs do not
    // build on each other.
    BenchClock c(kind);
    TarvelClock& clock = *c.clock;
    for (auto _ : state) {
        clock.Project(c.view);
        // Off for kTwentyEraseOff, whose images therefore pile up on the canvas.
        if (clock.eraseOldImages)
            canvas.Clear();
        clock.Draw(canvas.DC(), c.view);
        // Step comes last, so Draw shows the positions Project has just worked out.
        clock.Step();
        benchmark::ClobberMemory();
    }
}

}  // namespace ours
