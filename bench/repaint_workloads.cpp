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
std::unique_ptr<TarvelSession> SessionWithTrace(int marks, int erase = 1) {
    UseBenchScreen();
    auto s = std::make_unique<TarvelSession>(kTickSeed, kCanvasWidth, kCanvasHeight);
    s->clock.SetDisplayStyle(DISPLAY_HANDS);
    s->clock.eraseOldImages = erase;
    s->clock.SetRate(s->clock.handCount - 1, kSlowRate);
    s->clock.Reset();
    s->clock.FitView(s->view);
    s->clock.markCapacity = marks;
    while (s->clock.markCount() < marks)
        s->clock.Step();
    s->Tick();
    return s;
}

// Sessions per trace length (whole ticks, layered ticks, erasing off), so that no kind of
// tick disturbs another's.
enum class TickKind { kWhole, kLayered, kEraseOff };
TarvelSession& Session(int marks, TickKind kind) {
    static std::map<std::pair<int, TickKind>, std::unique_ptr<TarvelSession>> sessions;
    std::unique_ptr<TarvelSession>& s = sessions[{marks, kind}];
    if (!s)
        s = SessionWithTrace(marks, kind == TickKind::kEraseOff ? 0 : 1);
    return *s;
}

// The program's clock with `hands` hands in a style, erasing on, its trace complete.
std::unique_ptr<TarvelSession> ManyHandsSession(int hands, int style) {
    UseBenchScreen();
    auto s = std::make_unique<TarvelSession>(kTickSeed, kCanvasWidth, kCanvasHeight);
    s->clock.SetHandCount(hands);
    s->clock.SetDisplayStyle(style);
    s->clock.FitView(s->view);
    while (s->clock.markCount() < s->clock.markCapacity)
        s->clock.Step();
    s->Tick();
    return s;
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
    TarvelSession& s = Session(marks, TickKind::kLayered);
    for (auto _ : state) {
        s.Tick();
        benchmark::ClobberMemory();
    }
}

// The frame as the design paints it: project every mark, clear, draw the whole trace and the
// hands, step.
void WholeTick(benchmark::State& state, int marks) {
    TarvelSession& s = Session(marks, TickKind::kWhole);
    Dc& dc = s.canvas.DC();
    for (auto _ : state) {
        s.clock.Project(s.view);
        s.canvas.Clear();
        s.clock.Draw(dc, s.view);
        s.clock.Step();
        benchmark::ClobberMemory();
    }
}

// With erasing off the frames pile up on the canvas: each tick adds to what the ticks before
// drew.
void EraseOffTick(benchmark::State& state, int marks) {
    TarvelSession& s = Session(marks, TickKind::kEraseOff);
    for (auto _ : state) {
        s.Tick();
        benchmark::ClobberMemory();
    }
}

void ManyHandsTick(benchmark::State& state, int hands, int style) {
    static std::map<std::pair<int, int>, std::unique_ptr<TarvelSession>> sessions;
    std::unique_ptr<TarvelSession>& s = sessions[{hands, style}];
    if (!s)
        s = ManyHandsSession(hands, style);
    for (auto _ : state) {
        s->Tick();
        benchmark::ClobberMemory();
    }
}

}  // namespace ours
