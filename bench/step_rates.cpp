// Microseconds per kivra step and per tarvel tick for the worlds and clocks the browser pages
// are timed on, set up as the pages set them up. The same source runs natively and as
// WebAssembly (node or a browser page), so that bench/web_rates.mjs can put the figures side
// by side.
//
//   bench_step_rates [--quick] [--size WxH] [NAME]
//
// NAME: only the kivra demo or the tarvel clock of that name (for a profiler's run). --size:
// both canvases at that size instead of the pages' benchmark sizes.
//
// Each kivra world is also timed in parts, on twin documents run alongside: the world passes
// alone (AdvanceModel and the world's tick) and the sprites alone (every sprite drawn again
// over a frozen frame); the rest of a step is the background restored under the sprites.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/screen_metrics.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/session/tarvel_session.h"

namespace {

// The pages' benchmark sizes (--size sets both canvases) and settings.
int kivraWidth = 1024;
int kivraHeight = 723;
constexpr std::uint32_t kKivraSeed = 7;
constexpr double kKivraDt = 0.01;
constexpr int kKivraWarmSteps = 200;
int tarvelWidth = 1024;
int tarvelHeight = 768;
constexpr std::uint32_t kTarvelSeed = 3;
constexpr int kTarvelWarmTicks = 3000;

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start, int count) {
    const std::chrono::duration<double, std::micro> d = Clock::now() - start;
    return d.count() / count;
}

// The best of `rounds` runs of `count` calls of f, in microseconds a call: the least
// disturbed run.
template <typename F>
double BestOf(int rounds, int count, F&& f) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const Clock::time_point t = Clock::now();
        for (int n = 0; n < count; ++n)
            f();
        best = std::min(best, MicrosecondsSince(t, count));
    }
    return best;
}

// A kivra document as the page starts one for a link with demo, seed, dt and steps.
std::unique_ptr<CKivraDoc> KivraDocument(int demo, const SpritePictureSet& pictures) {
    SetScreenMetrics(CanvasMetrics(kivraWidth, kivraHeight));  // the kivra page's canvas
    ResetRandom();
    ResetWanderSteering();
    auto doc = std::make_unique<CKivraDoc>(pictures.Pictures());
    SeedRandom(kKivraSeed);
    doc->SetUpDemo(demo);
    ApplyFitResize(*doc, FIT_VARY_BACKGROUND, kivraWidth, kivraHeight);
    doc->m_world.SetFixedTimeStep(kKivraDt);
    for (int n = 0; n < kKivraWarmSteps; ++n)
        doc->Step();
    return doc;
}

struct KivraFigures {
    double step = 0.0;
    double model = 0.0;
    double sprites = 0.0;
};

KivraFigures TimeKivra(int demo, const SpritePictureSet& pictures, int rounds, int steps) {
    KivraFigures f;
    {
        const std::unique_ptr<CKivraDoc> doc = KivraDocument(demo, pictures);
        f.step = BestOf(rounds, steps, [&] { doc->Step(); });
    }
    {
        const std::unique_ptr<CKivraDoc> doc = KivraDocument(demo, pictures);
        f.model = BestOf(rounds, steps, [&] {
            doc->AdvanceModel(doc->m_world.dt);
            doc->m_world.Tick();
        });
    }
    {
        const std::unique_ptr<CKivraDoc> doc = KivraDocument(demo, pictures);
        f.sprites = BestOf(rounds, steps,
                           [&] { doc->m_pCritters->DrawAll(*doc->m_pCanvas, doc->m_window); });
    }
    return f;
}

struct TarvelCase {
    const char* name;
    int hands;   // 0: the session's own count
    int preset;  // -1: none
    bool fit;
};

double TimeTarvel(const TarvelCase& c, int rounds, int ticks) {
    ScreenMetrics m = GetScreenMetrics();
    m.screenWidth = tarvelWidth;
    m.screenHeight = tarvelHeight;
    SetScreenMetrics(m);
    TarvelSession session(kTarvelSeed, tarvelWidth, tarvelHeight);
    if (c.hands > 0)
        session.clock.SetHandCount(c.hands);
    if (c.preset >= 0)
        session.clock.ApplyPreset(c.preset);
    if (c.fit)
        session.clock.FitView(session.view);
    for (int n = 0; n < kTarvelWarmTicks; ++n)
        session.Tick();
    return BestOf(rounds, ticks, [&] { session.Tick(); });
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        int w = 0;
        int h = 0;
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            kivraWidth = tarvelWidth = w;
            kivraHeight = tarvelHeight = h;
            ++i;
        } else {
            only = argv[i];
        }
    }
    const auto wanted = [&](const char* name) { return !only || std::strcmp(only, name) == 0; };
    const int rounds = quick ? 1 : 5;
    const int steps = quick ? 200 : 2000;
    const int ticks = quick ? 500 : 5000;

    RegisterKivraResources();
    const SpritePictureSet pictures;
    std::printf(
        "kivra step, %dx%d, seed %u, dt %g, after %d steps: us a step "
        "(world passes, sprites, rest)\n",
        kivraWidth, kivraHeight, kKivraSeed, kKivraDt, kKivraWarmSteps);
    for (const DemoEntry& d : DemoWorlds()) {
        if (!wanted(d.batchName))
            continue;
        const KivraFigures f = TimeKivra(d.id, pictures, rounds, steps);
        std::printf("kivra %-12s %8.2f  %8.2f %8.2f %8.2f\n", d.batchName, f.step, f.model,
                    f.sprites, std::max(0.0, f.step - f.model - f.sprites));
    }

    std::printf("tarvel tick, %dx%d, seed %u, after %d ticks: us a tick\n", tarvelWidth,
                tarvelHeight, kTarvelSeed, kTarvelWarmTicks);
    const TarvelCase cases[] = {
        {"default", 0, -1, false},
        {"twelve-gon-20", 20, 6, true},
    };
    for (const TarvelCase& c : cases) {
        if (!wanted(c.name))
            continue;
        std::printf("tarvel %-12s %8.2f\n", c.name, TimeTarvel(c, rounds, ticks));
    }
    return 0;
}
