// How a kivra world's step and load times grow with its critters: worlds made by repeating a
// demo side by side (the density kept, links within each copy), from 24 to 100,000 critters.
//
//   bench_scaling [--quick] [MIX...]      (all mixes unless named)
//
// Per world: the load time (the world file's text read into a document, as File > Open does
// after reading the file), the step time with drawing at 1920 x 1080 through the grid, the
// same step with the passes over all pairs (up to 10,000 critters), the heap the loaded world
// takes per critter, and the growth exponent of the step time from the size before. Two
// mixes: "chase", the chase demo (every critter searches its prey, predators and nearest
// neighbour each step), "wander", the same count of wanderers that look at nobody, and
// "cluster", the chase mix with a few of its critters moved far off (a hundred times the
// world's width), so that nearly all of them crowd a small part of the positions' spread.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/document/world_file.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/screen_metrics.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

struct Mix {
    const char* name;
    bool wanderers;  // wanderers in the chase critters' places
    int farOff;      // critters moved far from the others
};
constexpr Mix kMixes[] = {{"chase", false, 0}, {"wander", true, 0}, {"cluster", false, 8}};

// A demo's world repeated `copies` times over a square of copies, each copy 8 x 6 units.
std::unique_ptr<CritterList> Repeated(int demo, int count, const SpritePictures& pictures,
                                      World& world, const Mix& mix) {
    auto big = std::make_unique<CritterList>();
    const int perCopy = 24;
    const int copies = (count + perCopy - 1) / perCopy;
    const int side = static_cast<int>(std::ceil(std::sqrt(copies)));
    world.bounds = RealRect(-4, -3, -4 + 8.0 * side, -3 + 6.0 * side);
    std::vector<ScoreEntry> scores;
    for (int r = 0; r < copies && big->Count() < count; ++r) {
        World small(RealRect(-4, -3, 4, 3), 0.01, 1.0, 0);
        SeedRandom(static_cast<std::uint32_t>(1000 + r));
        DemoWorld built = BuildDemoWorld(demo, small, pictures);
        const Vector2 shift(8.0 * (r % side), 6.0 * (r / side));
        const int base = big->Count();
        for (const ScoreEntry& e : built.critters->Scores().Entries())
            scores.push_back({e.a + base, e.b + base, e.value});
        while (built.critters->Count() > 0 && big->Count() < count) {
            std::unique_ptr<Critter> c = built.critters->Remove(0);
            if (mix.wanderers) {
                auto w = std::make_unique<WanderCritter>();
                w->position = c->position;
                w->velocity = c->velocity;
                w->SetImage(c->image);
                c = std::move(w);
            }
            c->position += shift;
            big->Add(std::move(c));
        }
        // Links to the critters of a copy cut off at the end would outlive them.
        for (int i = base; i < big->Count(); ++i) {
            Critter& c = *(*big)(i);
            const CritterKind& kind = KindOf(c);
            for (std::size_t l = 0; l < kind.links.size(); ++l)
                std::erase_if(kind.Links(c, l), [&](Critter* o) { return o->list != big.get(); });
        }
        world.wrap = small.wrap;
    }
    for (const ScoreEntry& e : scores)
        if (e.a < big->Count() && e.b < big->Count())
            big->SetScore(e.a, e.b, e.value);
    const RealRect near = world.bounds;
    const double far = 100.0 * (near.Width());
    for (int k = 0; k < mix.farOff && k < big->Count(); ++k) {
        Critter& c = *(*big)(big->Count() - 1 - k);
        c.position = Vector2(near.lo.x + far * (1 + k % 2), near.lo.y + far * (k / 2 % 2));
    }
    if (mix.farOff > 0)
        world.bounds = RealRect(near.lo.x, near.lo.y, near.lo.x + 2.5 * far, near.lo.y + 1.5 * far);
    return big;
}

struct Figures {
    double loadSeconds = 0;
    double stepMs = 0;
    double allPairsMs = -1;
    double bytesPerCritter = 0;
};

double StepMs(CKivraDoc& doc, int steps) {
    doc.Step();  // the first step paints the whole canvas
    const Clock::time_point t = Clock::now();
    for (int i = 0; i < steps; ++i)
        doc.Step();
    return 1000.0 * SecondsSince(t) / steps;
}

Figures Measure(int demo, int count, const Mix& mix, const SpritePictureSet& pictures, bool quick) {
    Figures f;
    std::string text;
    {
        CKivraDoc maker(pictures.Pictures());
        maker.ReplaceCritters(Repeated(demo, count, maker.Pictures(), maker.m_world, mix));
        maker.m_pCritters->SetWorld(maker.m_world);
        maker.m_world.SetFixedTimeStep(0.01);
        text = WorldFileText(maker);
    }
    auto doc = std::make_unique<CKivraDoc>(pictures.Pictures());
    std::string error;
    const std::size_t before = HeapInUse();
    const Clock::time_point t = Clock::now();
    if (!LoadWorldText(*doc, text, "scaling.json", error)) {
        std::fprintf(stderr, "bench_scaling: %s\n", error.c_str());
        return f;
    }
    f.loadSeconds = SecondsSince(t);
    f.bytesPerCritter = (double(HeapInUse()) - double(before)) / count;
    ApplyFitResize(*doc, FIT_VARY_BACKGROUND, kWidth, kHeight);
    doc->m_world.SetFixedTimeStep(0.01);
    doc->m_bRunning = true;
    const int steps = std::max(3, std::min(200, (quick ? 200000 : 2000000) / count));
    f.stepMs = StepMs(*doc, steps);
    if (count <= 10000) {
        doc->m_pCritters->SetPairSearch(CritterList::PairSearch::kAllPairs);
        f.allPairsMs = StepMs(*doc, std::max(2, steps / 10));
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::vector<std::string> only;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--quick") == 0)
            quick = true;
        else
            only.emplace_back(argv[a]);
    }
    RegisterKivraResources();
    SetScreenMetrics(CanvasMetrics(kWidth, kHeight));
    const SpritePictureSet pictures;
    const int counts[] = {24, 100, 1000, 10000, 100000};
    std::printf("kivra worlds by size: step with drawing at %d x %d, grid and all pairs\n", kWidth,
                kHeight);
    std::printf("%-7s %8s %10s %11s %14s %9s %10s %9s\n", "mix", "critters", "load s", "step ms",
                "all-pairs ms", "steps/s", "heap B/crt", "exponent");
    for (const Mix& mix : kMixes) {
        if (!only.empty() && std::find(only.begin(), only.end(), mix.name) == only.end())
            continue;
        double lastMs = 0;
        int lastCount = 0;
        for (int count : counts) {
            const Figures f = Measure(DEMO_CHASE, count, mix, pictures, quick);
            char allPairs[32] = "-";
            if (f.allPairsMs >= 0)
                std::snprintf(allPairs, sizeof allPairs, "%.3f", f.allPairsMs);
            char exponent[32] = "-";
            if (lastCount > 0 && lastMs > 0)
                std::snprintf(exponent, sizeof exponent, "%.2f",
                              std::log(f.stepMs / lastMs) / std::log(double(count) / lastCount));
            std::printf("%-7s %8d %10.3f %11.3f %14s %9.0f %10.0f %9s\n", mix.name, count,
                        f.loadSeconds, f.stepMs, allPairs, 1000.0 / f.stepMs, f.bytesPerCritter,
                        exponent);
            std::fflush(stdout);
            lastMs = f.stepMs;
            lastCount = count;
        }
    }
    return 0;
}
