// The steps and ticks that repaint only what moved, beside the whole repaint they replace and
// beside a memcpy of their canvas.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "bench/bench_document.h"
#include "bench/workloads.h"
#include "platform/gfx/color.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/session/tarvel_session.h"

namespace ours {
namespace {

// Documents of the repaint workloads, one per demo and canvas size, made at first use from a
// fixed seed.
BenchDocument& Document(int demoId, int width, int height) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<BenchDocument>> documents;
    std::unique_ptr<BenchDocument>& doc = documents[{demoId, width, height}];
    if (!doc) {
        doc = std::make_unique<BenchDocument>(demoId, static_cast<std::uint32_t>(demoId),
                                              Pictures(), width, height);
        doc->Step();  // the first step paints the whole frame
    }
    return *doc;
}

// The trace's slowest hand: its rate makes the trace longer than any workload asks for.
constexpr double kSlowRate = 0.00001;
constexpr std::uint32_t kTickSeed = 12;

// A session as the program makes it at the canvas size, in the hands style with erasing on,
// whose trace is complete at exactly `marks` marks: the last hand turned slow, Reset, the
// trace cut at that length and then recorded (the model's steps alone), and one tick to paint
// the whole frame.
std::unique_ptr<TarvelSession> SessionWithTrace(int marks) {
    UseBenchScreen();
    auto s = std::make_unique<TarvelSession>(kTickSeed, kCanvasWidth, kCanvasHeight);
    s->clock.SetDisplayStyle(DISPLAY_HANDS);
    s->clock.eraseOldImages = 1;
    s->clock.SetRate(s->clock.handCount - 1, kSlowRate);
    s->clock.Reset();
    s->clock.FitView(s->view);
    s->clock.markCapacity = marks;
    while (s->clock.markCount() < marks)
        s->clock.Step();
    s->Tick();
    return s;
}

// Two sessions per trace length, so that the whole ticks never disturb the layered ones.
TarvelSession& Session(int marks, bool layered) {
    static std::map<std::pair<int, bool>, std::unique_ptr<TarvelSession>> sessions;
    std::unique_ptr<TarvelSession>& s = sessions[{marks, layered}];
    if (!s)
        s = SessionWithTrace(marks);
    return *s;
}

}  // namespace

void MemcpyOf(benchmark::State& state, int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * sizeof(Color);
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes, 0xA5);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void RepaintStep(benchmark::State& state, int demoId, int width, int height) {
    BenchDocument& doc = Document(demoId, width, height);
    for (auto _ : state) {
        doc.Step();
        benchmark::ClobberMemory();
    }
}

// The same step over a background picture (a gradient, no two neighbouring rows alike), whose
// boxes are copied from the picture rather than filled with one colour.
void RepaintStepOverPicture(benchmark::State& state, int demoId, int width, int height) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<BenchDocument>> documents;
    std::unique_ptr<BenchDocument>& doc = documents[{demoId, width, height}];
    if (!doc) {
        doc = std::make_unique<BenchDocument>(demoId, static_cast<std::uint32_t>(demoId),
                                              Pictures(), width, height);
        MemoryBitmap& background = *doc->doc.m_pBackground;
        for (int y = 0; y < background.Height(); ++y) {
            const int shade = y * 255 / std::max(1, background.Height() - 1);
            background.FillRect({0, y, background.Width(), y + 1},
                                MakeColor(shade, 128, 255 - shade));
        }
        doc->doc.InvalidateCanvas();
        doc->Step();
    }
    for (auto _ : state) {
        doc->Step();
        benchmark::ClobberMemory();
    }
}

void WholeStep(benchmark::State& state, int demoId, int width, int height) {
    BenchDocument& doc = Document(demoId, width, height);
    for (auto _ : state) {
        doc.doc.InvalidateCanvas();
        doc.Step();
        benchmark::ClobberMemory();
    }
}

void LayeredTick(benchmark::State& state, int marks) {
    TarvelSession& s = Session(marks, true);
    for (auto _ : state) {
        s.Tick();
        benchmark::ClobberMemory();
    }
}

// The frame as the design paints it: project every mark, clear, draw the whole trace and the
// hands, step.
void WholeTick(benchmark::State& state, int marks) {
    TarvelSession& s = Session(marks, false);
    Dc& dc = s.canvas.DC();
    for (auto _ : state) {
        s.clock.Project(s.view);
        s.canvas.Clear();
        s.clock.Draw(dc, s.view);
        s.clock.Step();
        benchmark::ClobberMemory();
    }
}

}  // namespace ours
