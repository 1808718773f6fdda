// The world step as a whole: reproducible to the bit from a seed, and free of allocation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/random.h"
#include "critter_test_support.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "tests/kivra/demo_params.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/fnv1a.h"

namespace {

std::uint64_t HashWorld(const CritterList& list) {
    Fnv1a h;
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        for (const Vector2& v : {c.position, c.velocity, c.heading, c.acceleration}) {
            h.Add(v.x);
            h.Add(v.y);
        }
        h.Add(c.speed);
        h.Add(c.score);
    }
    RandomState random = GetRandomState();
    h.Add(random.state);
    h.Add(random.counter);
    WanderSteering steering = GetWanderSteering();
    h.Add(steering.steering.x);
    h.Add(steering.steering.y);
    h.Add(steering.clock);
    return h.Value();
}

// The cursor moves on an ellipse, so the cursor critters chase and get caught.
void MoveCursor(World& world, int step) {
    world.cursor = Vector2(3.0 * std::cos(step * 0.05), 2.0 * std::sin(step * 0.07));
}

// The passes of a document's step, with a fixed time step instead of the measured one.
void StepWorld(CritterList& list, World& world, int step) {
    MoveCursor(world, step);
    list.UpdateSeparations();
    list.HandleContacts();
    list.StepAll();
}

std::uint64_t RunDemo(int demo, std::uint32_t seed, int steps) {
    ResetWanderSteering();
    SeedRandom(seed);
    World world = TestWorld(0.02, 0);
    DemoWorld built = BuildDemoWorld(demo, world, SpritePictures{});
    for (int step = 0; step < steps; ++step)
        StepWorld(*built.critters, world, step);
    return HashWorld(*built.critters);
}

class WorldStep : public testing::TestWithParam<int> {};

TEST_P(WorldStep, ASeedAndAFixedDtGiveTheSameStateToTheLastBit) {
    const int demo = GetParam();
    std::uint64_t first = RunDemo(demo, 20240601, 600);
    // Another world in between must not leak into the next run.
    RunDemo(demo == DEMO_MIXED ? DEMO_HOMEWORK : DEMO_MIXED, 77, 100);
    std::uint64_t second = RunDemo(demo, 20240601, 600);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunDemo(demo, 20240602, 600));
    EXPECT_NE(first, RunDemo(demo, 20240601, 0));
}

TEST_P(WorldStep, AllocatesNothing) {
    ResetWanderSteering();
    SeedRandom(99);
    World world = TestWorld(0.02, 0);
    DemoWorld built = BuildDemoWorld(GetParam(), world, SpritePictures{});
    std::size_t allocations = 0;
    {
        CountAllocations count;
        for (int step = 0; step < 300; ++step) {
            StepWorld(*built.critters, world, step);
            world.Tick();
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(Demos, WorldStep, testing::ValuesIn(DemoIds()), DemoIdName);

}  // namespace
