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
// Then the timeline of a world of 10,000 critters (every kind, at random places over 200 x 150
// units) filled past its bytes bound: the history's bytes (the measurement rows beside its
// steps counted in them), the measurement log's own, and the heap both took.
//
//   bench_world_history [--step | --crowd]      (the step figures, or the crowd's, alone)

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/bench_document.h"
#include "common/random.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/world_edit.h"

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

void CrowdTimeline(const SpritePictureSet& pictures) {
    constexpr int kCritters = 10000;
    BenchDocument bench(603, 5, pictures, 320, 240);
    CKivraDoc& doc = bench.doc;
    CritterList& list = *doc.m_pCritters;
    SeedRandom(3);
    // About the chase demo's density: half a critter a square unit.
    doc.m_world.bounds = RealRect(-100, -75, 100, 75);
    const RealRect& b = doc.m_world.bounds;
    const auto kinds = CritterKinds();
    while (list.Count() < kCritters) {
        const Vector2 at(RandomRange(b.lo.x, b.hi.x), RandomRange(b.lo.y, b.hi.y));
        AddCritterAt(list, kinds[static_cast<std::size_t>(list.Count()) % kinds.size()], at,
                     doc.m_world, doc.Pictures(), 1.0, 1.0);
    }
    doc.m_world.SetFixedTimeStep(kTinyDt);
    doc.m_bKeepHistory = true;
    const WorldHistorySettings bound;
    const std::size_t heapBefore = mallinfo2().uordblks;
    std::size_t peak = 0;
    std::size_t heapPeak = 0;
    int steps = 0;
    int afterFull = 0;
    const auto start = std::chrono::steady_clock::now();
    // On until the oldest checkpoints have gone a few times.
    while (afterFull < 4 * bound.checkpointInterval) {
        doc.Step();
        ++steps;
        peak = std::max(peak, doc.m_history.Bytes());
        if (steps % bound.checkpointInterval == 0)
            heapPeak = std::max(heapPeak, mallinfo2().uordblks - heapBefore);
        if (doc.m_history.FirstStep() > 0)
            ++afterFull;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double mib = 1024.0 * 1024.0;
    std::printf("\n%d critters, dt %g, %d steps in %.1f s: %lld steps kept in %zu checkpoints\n",
                kCritters, kTinyDt, steps, seconds,
                static_cast<long long>(doc.m_history.LastStep() - doc.m_history.FirstStep()),
                doc.m_history.CheckpointCount());
    std::printf("  history (measurements counted) peak %.1f MiB, end %.1f MiB, bound %.0f MiB\n",
                peak / mib, doc.m_history.Bytes() / mib, bound.maxBytes / mib);
    std::printf(
        "  measurement log %.2f MiB (%zu rows); heap taken since the steps began: "
        "peak %.1f MiB\n",
        doc.m_measurements.Bytes() / mib, doc.m_measurements.Size(), heapPeak / mib);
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
    if (argc > 1 && std::string_view(argv[1]) == "--crowd") {
        CrowdTimeline(pictures);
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
    CrowdTimeline(pictures);
    return 0;
}
