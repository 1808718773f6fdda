// The history's memory over a long run: ten minutes of running at 1000 steps a second (600 000
// steps of dt 0.001) for every demo with the history's default bound, on a small canvas so the
// figure is the model's. Prints, per demo, the most bytes the history held at any step, what it
// holds at the end, the kept span, the checkpoints, the process's peak resident size and the
// time the run took.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/bench_document.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/demo_worlds.h"

namespace {

constexpr int kSteps = 600000;  // 10 minutes at 1000 steps per second
constexpr double kDt = 0.001;

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    UseBenchScreen(320, 240);
    RegisterKivraResources();
    const SpritePictureSet pictures;
    const WorldHistorySettings bound;
    std::printf("history over %d steps of dt %g (bound: %g s or %zu MiB, checkpoint every %d)\n",
                kSteps, kDt, bound.maxSeconds, bound.maxBytes >> 20, bound.checkpointInterval);
    std::printf("%-10s %12s %12s %10s %8s %10s %8s\n", "demo", "peak bytes", "end bytes", "kept s",
                "ckpts", "RSS KiB", "s");
    for (const DemoEntry& demo : DemoWorlds()) {
        BenchDocument bench(demo.id, 5, pictures, 320, 240);
        CKivraDoc& doc = bench.doc;
        doc.m_world.SetFixedTimeStep(kDt);
        doc.m_bKeepHistory = true;
        std::size_t peak = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            doc.Step();
            peak = std::max(peak, doc.m_history.Bytes());
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-10s %12zu %12zu %10.3f %8zu %10ld %8.2f\n", demo.batchName, peak,
                    doc.m_history.Bytes(), doc.m_history.Seconds(), doc.m_history.CheckpointCount(),
                    PeakRssKiB(), seconds);
    }
    return 0;
}
