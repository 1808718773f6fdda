// The history's memory over a long run: ten minutes of running at 1000 steps a second (600 000
// steps of dt 0.001) for every demo with the history's default bound, on a small canvas so the
// figure is the model's. Prints, per demo, the most bytes the history held at any step, what it
// holds at the end, the kept span, the checkpoints, the process's peak resident size and the
// time the run took.
//
// Then the cost of a step as the history fills: a Chase step (at the desktop program's rate of
// tiny time steps, so the bytes bound is reached long before the seconds) with the history full
// against one with it just restarted and one keeping none. Medians of interleaved rounds.
//
//   bench_world_history [--step]      (--step: the step figures alone)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/bench_document.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/demo_worlds.h"

namespace {

constexpr int kSteps = 600000;  // 10 minutes at 1000 steps per second
constexpr double kDt = 0.001;

constexpr double kTinyDt = 0.00001;
constexpr int kRoundSteps = 640;
constexpr int kRounds = 15;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds a step over kRoundSteps steps.
double TimeSteps(CKivraDoc& doc) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRoundSteps; ++i)
        doc.Step();
    const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - start;
    return d.count() / kRoundSteps;
}

void StepWithHistoryFull(const SpritePictureSet& pictures) {
    const int id = 603;  // Chase
    BenchDocument full(id, 5, pictures, 1024, 723);
    BenchDocument empty(id, 5, pictures, 1024, 723);
    BenchDocument none(id, 5, pictures, 1024, 723);
    for (BenchDocument* b : {&full, &empty, &none})
        b->doc.m_world.SetFixedTimeStep(kTinyDt);
    full.doc.m_bKeepHistory = true;
    empty.doc.m_bKeepHistory = true;
    const WorldHistorySettings bound;
    const auto start = std::chrono::steady_clock::now();
    // Full: the bytes bound reached, and then steps enough for many evictions.
    while (full.doc.m_history.Bytes() + (std::size_t{1} << 20) < bound.maxBytes)
        full.doc.Step();
    for (int i = 0; i < 4096; ++i)
        full.doc.Step();
    const double fillSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> fullUs, emptyUs, noneUs;
    for (int r = 0; r < kRounds; ++r) {
        empty.doc.m_history.Restart(empty.doc);
        fullUs.push_back(TimeSteps(full.doc));
        emptyUs.push_back(TimeSteps(empty.doc));
        noneUs.push_back(TimeSteps(none.doc));
    }
    const double f = Median(fullUs);
    const double e = Median(emptyUs);
    std::printf(
        "\nChase step 1024x723, dt %g, history full (%zu checkpoints, %zu bytes, filled in "
        "%.1f s) / just restarted / none, median of %d rounds of %d steps:\n",
        kTinyDt, full.doc.m_history.CheckpointCount(), full.doc.m_history.Bytes(), fillSeconds,
        kRounds, kRoundSteps);
    std::printf("  full %.2f us, empty %.2f us, none %.2f us\n", f, e, Median(noneUs));
    std::printf("  %-44s %8.3f <= %-5.3g %s\n", "step, history full / empty", f / e, 1.05,
                f / e <= 1.05 ? "PASS" : "MISS");
}

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    UseBenchScreen(320, 240);
    RegisterKivraResources();
    const SpritePictureSet pictures;
    if (argc > 1 && std::string_view(argv[1]) == "--step") {
        StepWithHistoryFull(pictures);
        return 0;
    }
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
    StepWithHistoryFull(pictures);
    return 0;
}
