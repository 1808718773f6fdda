/*
 * Pins the generator's exact output, so that a seed keeps giving the same numbers. The generator
 * keeps one global state word and a step counter: seeding sets the word and zeroes the counter, a
 * step rewrites the word and adds one to the counter, and the floating-point draws are built on
 * those steps. Because that state is shared, a test replays a draw by seeding again with the same
 * number.
 */
#include "common/random.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sys/clock.h"

namespace {

// Every test starts from the generator's start-up state.
class RandomTest : public testing::Test {
  protected:
    void SetUp() override { SeedRandom(1946); }
};

// Step one by hand: 1946 is 0x79A; or-ed with its left rotation 0xF34 it is 0xFBE, and xor with
// the right rotation 0x3CD gives 0xC73, which is 3187. The counter is still 0 there, so it first
// shows in step two.
TEST_F(RandomTest, FirstStepsFromTheStartStateAreTheKnownSequence) {
    EXPECT_EQ(NextRandom(), 3187u);
    EXPECT_EQ(NextRandom(), 2147490511u);
    EXPECT_EQ(NextRandom(), 1073754810u);
    EXPECT_EQ(GetRandomState().counter, 3u);
}

// Random01 takes three steps and scales only the last: 1073754810 comes out as about 0.25.
TEST_F(RandomTest, FirstRandom01IsTheThirdStepScaled) {
    EXPECT_EQ(Random01(), 0.25000302359694687);
}

TEST_F(RandomTest, ResetReturnsToTheStartUpState) {
    SeedRandom(12345);
    NextRandom();
    ResetRandom();
    EXPECT_EQ(GetRandomState().state, 1946u);
    EXPECT_EQ(GetRandomState().counter, 0u);
    EXPECT_EQ(NextRandom(), 3187u);
}

TEST_F(RandomTest, SeedZeroAdvancesInsteadOfSeeding) {
    // A seed of 0 gives the same result as NextRandom, so the counter goes to 1 rather than back
    // to 0.
    EXPECT_EQ(SeedRandom(0), 3187u);
    EXPECT_EQ(GetRandomState().counter, 1u);
    EXPECT_EQ(SeedRandom(1946), 1946u);
    EXPECT_EQ(GetRandomState().state, 1946u);
    EXPECT_EQ(GetRandomState().counter, 0u);
    EXPECT_EQ(NextRandom(), 3187u);
}

TEST_F(RandomTest, StepIsTheCellularAutomatonRuleXoredWithTheCounter) {
    // Bit i becomes (bit i-1 OR bit i) XOR bit i+1 on a ring of 32, XOR bit i of the counter.
    for (std::uint32_t seed : {1u, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        SeedRandom(seed);
        std::uint32_t x = seed;
        for (std::uint32_t k = 0; k < 40; ++k) {
            std::uint32_t expected = 0;
            for (int i = 0; i < 32; ++i) {
                auto bit = [&](int j) { return (x >> ((j + 32) % 32)) & 1u; };
                std::uint32_t b = ((bit(i - 1) | bit(i)) ^ bit(i + 1)) ^ ((k >> i) & 1u);
                expected |= b << i;
            }
            ASSERT_EQ(NextRandom(), expected) << "seed " << seed << " step " << k;
            x = expected;
        }
    }
}

TEST_F(RandomTest, Random01EndsAreExactlyZeroAndOne) {
    // The largest step value maps to exactly 1.0 and zero to 0.0.
    EXPECT_EQ(4294967295.0 * 2.3283064370807974e-10, 1.0);
    for (int i = 0; i < 20000; ++i) {
        double u = Random01();
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
    }
}

TEST_F(RandomTest, DerivedDrawsUseOneRandom01Each) {
    SeedRandom(77);
    double u = Random01();
    SeedRandom(77);
    EXPECT_EQ(RandomSigned(), 2.0 * u - 1.0);
    SeedRandom(77);
    // The bounds may be given in falling order: the width is then -7, so u = 0 gives 10 and u = 1
    // gives 3.
    EXPECT_EQ(RandomRange(10.0, 3.0), 10.0 + u * (3.0 - 10.0));
    EXPECT_EQ(GetRandomState().counter, 3u);
}

TEST_F(RandomTest, UnitPairIsAUnitVectorFromTheFirstAcceptedDraw) {
    for (std::uint32_t seed = 1; seed < 300; ++seed) {
        SeedRandom(seed);
        // Replay the rejection loop by hand: x then y, redrawn while outside [1e-7, 1].
        double x = 0, y = 0, s = 0;
        do {
            x = RandomSigned();
            y = RandomSigned();
            s = x * x + y * y;
        } while (s > 1.0 || s < 0.0000001);
        double f = 1.0 / std::sqrt(s);
        std::uint32_t counter = GetRandomState().counter;

        // The second pass starts from the same seed, so an equal counter means that
        // RandomDirection made the same number of tries, at six steps a try.
        SeedRandom(seed);
        Vector2 d = RandomDirection();
        ASSERT_EQ(d.x, x * f);
        ASSERT_EQ(d.y, y * f);
        ASSERT_EQ(GetRandomState().counter, counter);
        ASSERT_NEAR(d.Length(), 1.0, 1e-12);
    }
}

TEST_F(RandomTest, SeedFromTimeUsesCalendarSecondsTruncatedTo32Bits) {
    ManualClock clock;
    clock.calendarSeconds = 0x1'0000'1234LL;
    SeedRandomFromTime();
    EXPECT_EQ(GetRandomState().state, 0x1234u);
    EXPECT_EQ(GetRandomState().counter, 0u);

    // A time of 0 cannot seed; the generator advances instead.
    SeedRandom(1946);
    clock.calendarSeconds = 0;
    SeedRandomFromTime();
    EXPECT_EQ(GetRandomState().state, 3187u);
}

}  // namespace
