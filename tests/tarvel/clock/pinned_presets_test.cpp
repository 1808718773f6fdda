// Each preset's numbers pinned across builds: the clock after a fixed run and the picture of
// its last frame, as hashes of their exact bits. A two-runs-agree test cannot see a change that
// both runs share (a preset's rate, the tip sums, a raster routine); these literals do.
//
// When a change to the numbers is intended, run this test program with KT_PRINT_PINNED=1 in
// the environment, e.g.
//   KT_PRINT_PINNED=1 build/debug/tests/tarvel/clock/test_tarvel_clock
//       --gtest_filter='*PinnedPreset*'
// and replace kPinned with the rows it prints; a failing case also prints its own row.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/random.h"
#include "common/screen_canvas.h"
#include "common/world_window.h"
#include "platform/sys/screen_metrics.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/presets.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/fnv1a.h"

namespace {

struct PinnedPreset {
    int preset;
    std::uint64_t state;
    std::uint64_t frame;
};

constexpr PinnedPreset kPinned[] = {
    {0, 0x49fdc1697d794736ull, 0x581789c3583d64f5ull},
    {1, 0x2aa7fc1173da673full, 0x45cdf66219d8db79ull},
    {2, 0x2c64af41e8eedbfcull, 0xedc42c5d6eb030d2ull},
    {3, 0x7369c7f962ad51b6ull, 0x015f116e068c7c51ull},
    {4, 0x6b725f910e6d6a9cull, 0x9ce10c2e5a9aa6d6ull},
    {5, 0x14d6ef96dd66249full, 0xddd16c42ff846a1dull},
    {6, 0xd7b7396a658ec14eull, 0x63a16846b1143521ull},
};

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr std::uint32_t kSeed = 3;
constexpr int kTicks = 200;
// The presets take turns with the styles, so that every style's drawing is pinned.
constexpr int kStyles[] = {DISPLAY_DISKS, DISPLAY_PIES, DISPLAY_HANDS};

void AddPoint(Fnv1a& h, const PlotPoint& p) {
    h.Add(p.windowX);
    h.Add(p.windowY);
    h.Add(p.x);
    h.Add(p.y);
}

std::uint64_t HashClock(const TarvelClock& clock) {
    Fnv1a h;
    h.Add(clock.time);
    h.Add(clock.timeStep);
    h.Add(clock.handCount);
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[static_cast<std::size_t>(i)];
        h.Add(hand.color);
        h.Add(hand.rate);
        h.Add(hand.length);
        h.Add(hand.phase);
        AddPoint(h, clock.tips[static_cast<std::size_t>(i)]);
    }
    AddPoint(h, clock.origin);
    h.Add(clock.markCapacity);
    h.Add(clock.markCount());
    for (const PlotPoint& mark : clock.marks)
        AddPoint(h, mark);
    const RandomState random = GetRandomState();
    h.Add(random.state);
    h.Add(random.counter);
    return h.Value();
}

std::string Row(int preset, std::uint64_t state, std::uint64_t frame) {
    char row[96];
    std::snprintf(row, sizeof row, "{%d, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},", preset, state,
                  frame);
    return row;
}

ScreenMetrics ScreenOfSize(int width, int height) {
    ScreenMetrics m = GetScreenMetrics();
    m.screenWidth = width;
    m.screenHeight = height;
    return m;
}

class PinnedPresetTest : public testing::TestWithParam<int> {};

// As tarvel-batch runs --seed S --preset P --fit --style ... --steps N on a W x H window.
TEST_P(PinnedPresetTest, ClockAndLastFrameKeepTheirBits) {
    const int preset = GetParam();
    SeedRandom(kSeed);
    TarvelClock clock(5);
    const ScopedScreenMetrics screen(ScreenOfSize(kWidth, kHeight));
    ScreenCanvas canvas(kBlack);
    ASSERT_NE(canvas.Picture(), nullptr);
    WorldWindow view(10.0, 8.0, 640, 480);
    view.SetKeepAspect(1);
    view.SetPixelSize(kWidth, kHeight);
    clock.ApplyPreset(preset);
    clock.FitView(view);
    clock.SetDisplayStyle(kStyles[preset % 3]);
    for (int n = 0; n < kTicks; ++n) {
        clock.Project(view);
        canvas.Clear();
        clock.Draw(canvas.DC(), view);
        clock.Step();
    }
    const std::uint64_t state = HashClock(clock);
    const std::uint64_t frame = HashPixels(*canvas.Picture());
    const std::string row = Row(preset, state, frame);
    if (std::getenv("KT_PRINT_PINNED") != nullptr)
        std::printf("%s\n", row.c_str());

    const PinnedPreset* pinned = nullptr;
    for (const PinnedPreset& p : kPinned) {
        if (p.preset == preset)
            pinned = &p;
    }
    ASSERT_NE(pinned, nullptr) << "no pinned row for this preset; add\n" << row;
    EXPECT_EQ(state, pinned->state) << "the clock changed; if that is intended, pin\n" << row;
    EXPECT_EQ(frame, pinned->frame) << "the frame changed; if that is intended, pin\n" << row;
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, PinnedPresetTest, testing::Range(0, kPresetCount));

}  // namespace
