#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "bench/bench_inputs.h"

// The timed workloads. Each has the same name in both namespaces: `ours` draws with the
// project's raster layer, `qt` does the same pixel work with Qt's raster engine (QPainter on a
// QImage of Format_RGB32, nearest-pixel scaling, sprites as premultiplied images with
// transparent backgrounds, xor as RasterOp_SourceXorDestination). The model work of a frame
// (the world passes, the clock's project and step) is the project's own on both sides.

namespace ours {
void Memcpy(benchmark::State& state);
void Memset(benchmark::State& state);
void BlockCopy(benchmark::State& state);
void StretchXgaToCanvas(benchmark::State& state);
void StretchCanvasTo720(benchmark::State& state);
void StretchTileToCanvas(benchmark::State& state);
void ChaseSprites(benchmark::State& state);
void XorDisks(benchmark::State& state);
void XorPies(benchmark::State& state);
void LongTrace(benchmark::State& state);
void ShortTrace(benchmark::State& state);
void HandSegments(benchmark::State& state);
void ChaseFramePixels(benchmark::State& state);
void DemoStep(benchmark::State& state, int demoId);
void DemoModel(benchmark::State& state, int demoId);
void ClockTick(benchmark::State& state, ClockKind kind);
// The repaint of what moved (repaint_workloads.cpp): a memcpy of a width x height canvas; a
// document Step at that size (dirty boxes; also over a background picture) and the same step
// made to repaint the whole world region; a clock tick (hands, erasing on, canvas size, a complete
// trace of that many marks) through the session's trace layer, and the same tick painted whole.
void MemcpyOf(benchmark::State& state, int width, int height);
void RepaintStep(benchmark::State& state, int demoId, int width, int height);
void RepaintStepOverPicture(benchmark::State& state, int demoId, int width, int height);
void WholeStep(benchmark::State& state, int demoId, int width, int height);
void LayeredTick(benchmark::State& state, int marks);
void WholeTick(benchmark::State& state, int marks);
// The same session's tick with erasing off (hands, a complete trace of that many marks).
void EraseOffTick(benchmark::State& state, int marks);
// The session's tick of a clock of that many hands in a display style (erasing on).
void ManyHandsTick(benchmark::State& state, int hands, int style);
}  // namespace ours

namespace qt {
// One thread for Qt's pool, before any painting.
void SetUp();
// Runs a workload in that one thread of the pool and waits for it. Qt's raster engine hands
// the spans of big fills to the pool and waits, unless it already runs in a pool thread: there
// it paints them itself, so the whole workload is done by one thread without hand-overs.
void OnPoolThread(const std::function<void()>& body);
void BlockCopy(benchmark::State& state);
void StretchXgaToCanvas(benchmark::State& state);
void StretchCanvasTo720(benchmark::State& state);
void StretchTileToCanvas(benchmark::State& state);
void ChaseSprites(benchmark::State& state);
void XorDisks(benchmark::State& state);
void XorPies(benchmark::State& state);
void LongTrace(benchmark::State& state);
void ShortTrace(benchmark::State& state);
void HandSegments(benchmark::State& state);
void ChaseFramePixels(benchmark::State& state);
void DemoStep(benchmark::State& state, int demoId);
void ClockTick(benchmark::State& state, ClockKind kind);
}  // namespace qt
