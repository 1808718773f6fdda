// The world step as a whole: reproducible to the bit from a seed, and free of allocation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/random.h"
#include "critter_test_support.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "tests/support/counting_allocator.h"

namespace {

// FNV-1a over the bytes of every value that makes up the world's state.
class StateHash {
  public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ ^= b;
            hash_ *= 1099511628211ull;
        }
    }
    void Add(const Vector2& v) {
        Add(v.x);
        Add(v.y);
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t HashWorld(const CritterList& list) {
    StateHash h;
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        h.Add(c.position);
        h.Add(c.velocity);
        h.Add(c.heading);
        h.Add(c.acceleration);
        h.Add(c.speed);
        h.Add(c.score);
    }
    RandomState random = GetRandomState();
    h.Add(random.state);
    h.Add(random.counter);
    WanderSteering steering = GetWanderSteering();
    h.Add(steering.steering);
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

INSTANTIATE_TEST_SUITE_P(Demos, WorldStep,
                         testing::Values(DEMO_MIXED, DEMO_GRAVITY, DEMO_PENDULUM, DEMO_CHASE,
                                         DEMO_HOMEWORK));

}  // namespace
