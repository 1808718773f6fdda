// Peak resident size of the two memory targets, each measured as the growth of VmHWM in
// /proc/self/status, in a process of its own so nothing else has raised the peak before.
// Prints "name value" lines for bench_frames.
//
// First a clock whose trace could hold tens of millions of marks records a few thousand:
// its storage must follow the marks recorded, not the capacity. Then ten kivra documents
// are opened and stepped as kivra-batch runs one.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_document.h"
#include "common/random.h"
#include "common/world_window.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/demo_worlds.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

constexpr int kDocuments = 10;
constexpr int kDocumentSteps = 20;
constexpr int kClockSteps = 5000;
constexpr double kSlowRate = 3e-6;  // one turn takes 35 million steps of 0.06

// A "Vm...:  N kB" field of /proc/self/status, in KiB; -1 when missing.
long StatusKib(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

void ProbeClock() {
    const long hwm = StatusKib("VmHWM");
    const long peak = StatusKib("VmPeak");
    SeedRandom(1);
    TarvelClock clock(5);
    WorldWindow view(10.0, 8.0, kCanvasWidth, kCanvasHeight);
    clock.SetRate(0, kSlowRate);
    clock.Reset();
    clock.FitView(view);
    for (int i = 0; i < kClockSteps; ++i) {
        clock.Project(view);
        clock.Step();
    }
    std::printf("clock_mark_capacity %d\nclock_marks %d\nmark_bytes %zu\n", clock.markCapacity,
                clock.markCount(), sizeof(PlotPoint));
    std::printf("clock_hwm_growth_kib %ld\nclock_vm_growth_kib %ld\n", StatusKib("VmHWM") - hwm,
                StatusKib("VmPeak") - peak);
}

void ProbeDocuments() {
    RegisterKivraResources();
    const SpritePictureSet pictures;
    const long before = StatusKib("VmHWM");
    std::vector<std::unique_ptr<BenchDocument>> documents;
    for (int i = 0; i < kDocuments; ++i) {
        documents.push_back(std::make_unique<BenchDocument>(
            DEMO_HOMEWORK, static_cast<std::uint32_t>(i + 1), pictures));
    }
    for (int step = 0; step < kDocumentSteps; ++step) {
        for (auto& d : documents)
            d->Step();
    }
    std::printf("documents %d\ncanvas_bytes %zu\ndoc_hwm_before_kib %ld\ndoc_hwm_after_kib %ld\n",
                kDocuments, static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * 4, before,
                StatusKib("VmHWM"));
}

}  // namespace

int main() {
    UseBenchScreen();
    ProbeClock();
    ProbeDocuments();
    return 0;
}
