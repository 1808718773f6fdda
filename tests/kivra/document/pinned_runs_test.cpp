// Each demo world's numbers pinned across builds: the state after a fixed run and the picture
// of its last frame, as hashes of their exact bits. A two-runs-agree test cannot see a change
// that both runs share (a force law, a step pass, a sprite stretch); these literals do.
//
// When a change to the numbers is intended, run this test program with KT_PRINT_PINNED=1 in
// the environment, e.g.
//   KT_PRINT_PINNED=1 build/debug/tests/kivra/document/test_kivra_document
//       --gtest_filter='*PinnedRun*'
// and replace kPinned with the rows it prints; a failing case also prints its own row.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/random.h"
#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/world/wander_critter.h"
#include "tests/kivra/demo_params.h"
#include "tests/support/fnv1a.h"

namespace {

struct PinnedRun {
    std::string_view demo;  // batch name
    std::uint64_t state;
    std::uint64_t frame;
};

constexpr PinnedRun kPinned[] = {
    {"mixed", 0x21cd00fb23259efdull, 0x496ef71e31e73c32ull},
    {"gravity", 0x789fce63ef1b55c8ull, 0x93371ab8f932bdb2ull},
    {"pendulum", 0x43443e0b4ae65af2ull, 0x6c3ae586199b7b8cull},
    {"chase", 0x47bf02476dcadaffull, 0x7d88fab220bd5b8eull},
    {"homework", 0x2d1ff44b764c1737ull, 0x0681e36f6a6dbc02ull},
};

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr std::uint32_t kSeed = 7;
constexpr double kDt = 0.01;
constexpr int kSteps = 150;

void AddVector(Fnv1a& h, const Vector2& v) {
    h.Add(v.x);
    h.Add(v.y);
}

// Every critter field a step changes, the shared generator and the wanderers' steering.
std::uint64_t HashState(const CKivraDoc& doc) {
    Fnv1a h;
    const CritterList& list = *doc.m_pCritters;
    h.Add(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        AddVector(h, c.position);
        AddVector(h, c.velocity);
        AddVector(h, c.heading);
        AddVector(h, c.acceleration);
        h.Add(c.speed);
        h.Add(c.score);
        h.Add(c.screenX);
        h.Add(c.screenY);
    }
    const RandomState random = GetRandomState();
    h.Add(random.state);
    h.Add(random.counter);
    const WanderSteering steering = GetWanderSteering();
    AddVector(h, steering.steering);
    h.Add(steering.clock);
    return h.Value();
}

std::string Row(std::string_view demo, std::uint64_t state, std::uint64_t frame) {
    char row[128];
    std::snprintf(row, sizeof row, "    {\"%.*s\", 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},",
                  static_cast<int>(demo.size()), demo.data(), state, frame);
    return row;
}

class PinnedRunTest : public testing::TestWithParam<int> {};

// As kivra-batch runs a world with --seed, --dt and --size, with the mouse moving on an
// ellipse so that the cursor critters move too.
TEST_P(PinnedRunTest, StateAndLastFrameKeepTheirBits) {
    const DemoEntry& demo = *FindDemo(GetParam());
    ResetRandom();
    ResetWanderSteering();
    ScopedCanvasSize canvasSize(kWidth, kHeight);
    CKivraDoc doc(SharedPictures().Pictures());
    SeedRandom(kSeed);
    doc.SetUpDemo(demo.id);
    ApplyFitResize(doc, FIT_VARY_BACKGROUND, kWidth, kHeight);
    doc.m_world.SetFixedTimeStep(kDt);
    for (int step = 0; step < kSteps; ++step) {
        doc.m_world.cursor = Vector2(3.0 * std::cos(step * 0.05), 2.0 * std::sin(step * 0.07));
        doc.Step();
    }
    ASSERT_NE(doc.m_pCanvas->Picture(), nullptr);
    const std::uint64_t state = HashState(doc);
    const std::uint64_t frame = HashPixels(*doc.m_pCanvas->Picture());
    const std::string row = Row(demo.batchName, state, frame);
    if (std::getenv("KT_PRINT_PINNED") != nullptr)
        std::printf("%s\n", row.c_str());

    const PinnedRun* pinned = nullptr;
    for (const PinnedRun& p : kPinned) {
        if (p.demo == demo.batchName)
            pinned = &p;
    }
    ASSERT_NE(pinned, nullptr) << "no pinned row for this demo; add\n" << row;
    EXPECT_EQ(state, pinned->state) << "the state changed; if that is intended, pin\n" << row;
    EXPECT_EQ(frame, pinned->frame) << "the frame changed; if that is intended, pin\n" << row;
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, PinnedRunTest, testing::ValuesIn(DemoIds()), DemoIdName);

}  // namespace
