/*
 * Pins down how many steps of the shared random sequence each draw takes and in what order, since
 * a seed gives the same hands again only while both stay the same. The tests seed the sequence,
 * draw, and compare the result with raw steps from the same seed or with fixed values. The counter
 * in the generator's state shows how many steps were taken since seeding.
 */
#include "tarvel/clock/clock_random.h"

#include <gtest/gtest.h>

#include "common/random.h"
#include "platform/gfx/color.h"
#include "tarvel/clock/hand.h"

namespace {

// The generator step that follows `seed`, taken on a fresh copy of the sequence.
std::uint32_t FirstStepAfter(std::uint32_t seed) {
    SeedRandom(seed);
    return NextRandom();
}

TEST(ClockRandom, EachDrawTakesExactlyOneStep) {
    const std::uint32_t seeds[] = {1946, 7, 0x80000001u, 123456789};
    for (std::uint32_t seed : seeds) {
        const std::uint32_t step = FirstStepAfter(seed);

        SeedRandom(seed);
        EXPECT_EQ(RandomBelow(7), step % 7u);
        EXPECT_EQ(GetRandomState().counter, 1u);

        SeedRandom(seed);
        // The largest bound an unsigned 32-bit value can give; every step but 4294967295 itself
        // comes back unchanged.
        EXPECT_EQ(RandomBelow(4294967295u), step % 4294967295u);

        SeedRandom(seed);
        EXPECT_EQ(RandomUnit(), step * 2.3283064370807974e-10);
        EXPECT_EQ(GetRandomState().counter, 1u);

        SeedRandom(seed);
        // The lowest bit decides, so an odd step gives 1.0 and an even one -1.0.
        EXPECT_EQ(RandomSign(), (step & 1u) ? 1.0 : -1.0);
        EXPECT_EQ(GetRandomState().counter, 1u);
    }
}

// A remainder by zero is undefined, so zero needs its own path; it leaves the sequence untouched
// for the draws that follow.
TEST(ClockRandom, RandomBelowZeroTakesNoStep) {
    SeedRandom(1946);
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(GetRandomState().counter, 0u);
    EXPECT_EQ(GetRandomState().state, 1946u);
}

TEST(RandomizeHand, DrawsColourThenLengthThenPhase) {
    SeedRandom(1946);
    Hand hand;
    // No flag below asks for a rate, so this value must survive.
    hand.rate = 3.0;
    hand.RandomizeHand(RANDOM_COLORS | RANDOM_LENGTHS | RANDOM_PHASES);
    // Green is the bright channel; red is switched off, blue drawn, then green's brightness.
    EXPECT_EQ(hand.color, MakeColor(0, 181, 160));
    EXPECT_NEAR(hand.length, 1.51257, 0.000005);
    EXPECT_NEAR(hand.phase, 4.81086, 0.000005);
    EXPECT_EQ(hand.rate, 3.0);
    // Bright channel, red switch, blue switch and value, green: five steps; then two.
    EXPECT_EQ(GetRandomState().counter, 7u);
}

TEST(RandomizeHand, RateTakesTheSignBeforeTheMagnitude) {
    for (std::uint32_t seed : {1946u, 99u, 31337u}) {
        SeedRandom(seed);
        // The sign takes the first step and the magnitude the second: an odd first step and a
        // second with remainder 6 give 7. Magnitudes run from 1 to 20, so the rate is never zero.
        const std::uint32_t signStep = NextRandom();
        const std::uint32_t magnitudeStep = NextRandom();
        const double expected =
            static_cast<int>(magnitudeStep % 20u + 1) * ((signStep & 1u) ? 1.0 : -1.0);

        SeedRandom(seed);
        Hand hand;
        hand.RandomizeHand(RANDOM_RATES | RANDOM_HAND_COUNT);
        EXPECT_EQ(hand.rate, expected);
        EXPECT_EQ(hand.color, 0u);
        EXPECT_EQ(hand.length, 0.0);
        EXPECT_EQ(GetRandomState().counter, 2u);
    }
}

TEST(RandomizeHand, HandCountFlagAloneDrawsNothing) {
    SeedRandom(1946);
    Hand hand;
    hand.RandomizeHand(RANDOM_HAND_COUNT);
    EXPECT_EQ(hand, Hand{});
    EXPECT_EQ(GetRandomState().counter, 0u);
}

}  // namespace
