/*
 * Pins down how TarvelClock moves a chain of hands, records the path of the last tip as marks, and
 * takes or refuses changes to its settings. A test starts from NewClock, which seeds the shared
 * random generator so that the hands are the same on each run, then changes the clock and looks at
 * its public fields. Reset is the hinge: it puts time back to 0, works out how many marks one turn
 * of the slowest active hand needs, and starts the trace with one mark. Many tests call Step
 * beforehand, so that a Reset, or its absence, shows in time and in the mark count. A trace beyond
 * the bound makes the clock refuse the whole change, which ExpectSameClock verifies.
 */
#include "tarvel/clock/tarvel_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/presets.h"

namespace {

// Used to probe the clamps: NaN fails each ordered comparison, so a setter's clamp has to send it
// somewhere on purpose or by the order of its tests.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The clock the program makes at start, from a fixed seed.
TarvelClock NewClock(int count = 5) {
    // The generator is shared by the program, so it is seeded again for each clock. Without this
    // the hands would depend on which tests ran before.
    SeedRandom(1946);
    return TarvelClock(count);
}

// The parts of the clock an operation that is refused must leave alone.
void ExpectSameClock(const TarvelClock& a, const TarvelClock& b) {
    // Comparisons are exact, not within a tolerance: a refused change must restore the values, not
    // compute them again.
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.timeStep, b.timeStep);
    EXPECT_EQ(a.handCount, b.handCount);
    EXPECT_EQ(a.selectedHand, b.selectedHand);
    EXPECT_EQ(a.capacity(), b.capacity());
    EXPECT_EQ(a.hands, b.hands);
    EXPECT_EQ(a.tips, b.tips);
    EXPECT_EQ(a.markCapacity, b.markCapacity);
    EXPECT_EQ(a.markCount(), b.markCount());
    EXPECT_EQ(a.marks, b.marks);
    EXPECT_EQ(a.presetType, b.presetType);
}

TEST(TarvelClock, NewClockHasAlternatingRatesAndA104MarkTrace) {
    const TarvelClock clock = NewClock();
    EXPECT_EQ(clock.time, 0.0);
    EXPECT_EQ(clock.timeStep, 0.06);
    EXPECT_EQ(clock.handCount, 5);
    EXPECT_EQ(clock.selectedHand, 0);
    EXPECT_EQ(clock.capacity(), 20);
    ASSERT_EQ(clock.hands.size(), 20u);
    ASSERT_EQ(clock.tips.size(), 20u);
    // Hands come in pairs that turn at the same speed in opposite directions, and the speed rises
    // by 1 from pair to pair. Hand 19 closes the tenth pair, hence -10. The inactive records are
    // filled in as well, so they are ready when the hand count grows.
    const double rates[] = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(clock.hands[i].rate, rates[i]) << i;
    EXPECT_EQ(clock.hands[19].rate, -10.0);
    for (const Hand& hand : clock.hands) {
        EXPECT_GE(hand.length, 0.2);
        EXPECT_LE(hand.length, 3.0);
        EXPECT_GE(hand.phase, 0.0);
        EXPECT_LE(hand.phase, 6.2831852);
    }
    // Hand 0 is randomised first, with the draws of a fresh generator.
    EXPECT_EQ(clock.hands[0].color, MakeColor(0, 181, 160));
    // One turn of a hand of rate 1 takes 6.2831852, and divided by the time step 0.06 that is
    // 104.7, cut down to 104.
    EXPECT_EQ(clock.markCapacity, 104);
    EXPECT_EQ(clock.markCount(), 1);
    EXPECT_EQ(clock.displayStyle, DISPLAY_DISKS);
    EXPECT_EQ(clock.eraseOldImages, 1);
    EXPECT_EQ(clock.presetType, 0);
}

TEST(TarvelClock, TipsFollowTheChainFromTheOrigin) {
    TarvelClock clock = NewClock();
    for (int n = 0; n < 3; ++n)
        clock.Step();
    // Written as a sum because time grows by repeated addition, and 3 * 0.06 may round
    // differently.
    EXPECT_EQ(clock.time, 0.06 + 0.06 + 0.06);
    double x = 0.0, y = 0.0;
    // The tips are compared exactly, so the running sum here must add the hands in the clock's own
    // order, starting at the origin. Another grouping of the same terms could differ in the last
    // bit.
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& h = clock.hands[i];
        x += h.length * std::cos(h.rate * clock.time + h.phase);
        y += h.length * std::sin(h.rate * clock.time + h.phase);
        EXPECT_EQ(clock.tips[i].x, x) << i;
        EXPECT_EQ(clock.tips[i].y, y) << i;
    }
    // The last tip belongs to the last active hand, index handCount - 1, and not to the last of
    // the 20 records.
    EXPECT_EQ(&clock.LastTip(), &clock.tips[4]);
}

TEST(TarvelClock, TraceRecordsOneTurnOfTheSlowestHandThenCloses) {
    TarvelClock clock = NewClock();
    clock.Step();
    clock.Reset();
    EXPECT_EQ(clock.time, 0.0);
    ASSERT_EQ(clock.markCount(), 1);
    EXPECT_EQ(clock.marks[0].x, clock.LastTip().x);
    EXPECT_EQ(clock.marks[0].y, clock.LastTip().y);

    // Reset has already recorded the first mark, so capacity - 1 steps fill the trace.
    for (int n = 1; n < clock.markCapacity; ++n)
        clock.Step();
    EXPECT_EQ(clock.markCount(), clock.markCapacity);
    EXPECT_EQ(clock.marks.back().x, clock.LastTip().x);
    EXPECT_EQ(clock.marks.back().y, clock.LastTip().y);

    // From here on the trace is full: a step still advances the hands but adds no mark, so the
    // stored marks never pass the capacity.
    const double timeBefore = clock.time;
    clock.Step();
    EXPECT_EQ(clock.markCount(), clock.markCapacity);
    EXPECT_EQ(clock.marks.size(), static_cast<std::size_t>(clock.markCapacity));
    EXPECT_GT(clock.time, timeBefore);  // the hands go on moving
}

TEST(TarvelClock, MarkCapacityFollowsTheSlowestNonZeroRate) {
    struct Case {
        std::string name;
        std::function<void(TarvelClock&)> shape;
        int markCapacity;
    };
    // The count is 6.2831852 / slowest rate / time step, cut to a whole number. The Pentagon's
    // slowest rate is 1/5, so 6.2831852 / 0.2 / 0.06 = 523.6 gives 523. The sign of a rate does
    // not matter. With no non-zero rate the result is that of rate 1, so there is no division by
    // zero.
    const Case cases[] = {
        {"new clock", [](TarvelClock&) {}, 104},
        {"Line", [](TarvelClock& c) { c.ApplyPreset(0); }, 104},
        {"Pentagon", [](TarvelClock& c) { c.ApplyPreset(4); }, 523},
        {"Seven-Gon", [](TarvelClock& c) { c.ApplyPreset(5); }, 733},
        {"Twelve-Gon", [](TarvelClock& c) { c.ApplyPreset(6); }, 1256},
        {"slowest 0.5", [](TarvelClock& c) { c.SetRate(2, -0.5); }, 209},
        {"all rates zero",
         [](TarvelClock& c) {
             for (int i = 0; i < c.handCount; ++i)
                 c.SetRate(i, 0.0);
         },
         104},
        {"all rates zero, step 0.5",
         [](TarvelClock& c) {
             for (int i = 0; i < c.handCount; ++i)
                 c.SetRate(i, 0.0);
             c.SetTimeStep(0.5);
         },
         12},
        {"NaN rate skipped", [](TarvelClock& c) { c.hands[0].rate = kNaN; }, 104},
        {"inactive slow hand ignored", [](TarvelClock& c) { c.SetRate(5, 0.01); }, 104},
        {"time step 6", [](TarvelClock& c) { c.SetTimeStep(6.0); }, 1},
    };
    for (const Case& c : cases) {
        TarvelClock clock = NewClock();
        c.shape(clock);
        clock.Reset();
        EXPECT_EQ(clock.markCapacity, c.markCapacity) << c.name;
        EXPECT_EQ(clock.markCount(), 1) << c.name;
    }
}

TEST(TarvelClock, SetTimeStepClampsAndResets) {
    const struct {
        double value;
        double stored;
    } cases[] = {{0, 0.003},    {7, 6.0},    {0.003, 0.003}, {0.5, 0.5},
                 {kNaN, 0.003}, {kInf, 6.0}, {-kInf, 0.003}, {-1, 0.003}};
    // The stored range is 0.003 to 6. Infinities go to the nearer end and NaN to the lower one.
    for (const auto& c : cases) {
        TarvelClock clock = NewClock();
        clock.Step();
        clock.SetTimeStep(c.value);
        EXPECT_EQ(clock.timeStep, c.stored) << c.value;
        EXPECT_EQ(clock.time, 0.0) << c.value;
        EXPECT_EQ(clock.markCount(), 1) << c.value;
    }
}

TEST(TarvelClock, HandFieldSettersClampAndDoNotReset) {
    using Setter = void (TarvelClock::*)(int, double);
    using Getter = double (TarvelClock::*)() const;
    // A table of member pointers lets one loop cover the three setters. NaN ends at the lower
    // limit for each of them, and unlike the time step a rate of 0 is stored as it is.
    const struct {
        const char* name;
        Setter set;
        Getter get;
        double value;
        double stored;
    } cases[] = {
        {"phase 10", &TarvelClock::SetPhase, &TarvelClock::SelectedPhase, 10, 6.2831852},
        {"phase -10", &TarvelClock::SetPhase, &TarvelClock::SelectedPhase, -10, -6.2831852},
        {"phase NaN", &TarvelClock::SetPhase, &TarvelClock::SelectedPhase, kNaN, -6.2831852},
        {"phase 1", &TarvelClock::SetPhase, &TarvelClock::SelectedPhase, 1, 1},
        {"length -5000", &TarvelClock::SetLength, &TarvelClock::SelectedLength, -5000, -1000},
        {"length 5000", &TarvelClock::SetLength, &TarvelClock::SelectedLength, 5000, 1000},
        {"length NaN", &TarvelClock::SetLength, &TarvelClock::SelectedLength, kNaN, -1000},
        {"length -1.5", &TarvelClock::SetLength, &TarvelClock::SelectedLength, -1.5, -1.5},
        {"rate inf", &TarvelClock::SetRate, &TarvelClock::SelectedRate, kInf, 1000},
        {"rate -inf", &TarvelClock::SetRate, &TarvelClock::SelectedRate, -kInf, -1000},
        {"rate NaN", &TarvelClock::SetRate, &TarvelClock::SelectedRate, kNaN, -1000},
        {"rate 0", &TarvelClock::SetRate, &TarvelClock::SelectedRate, 0, 0},
    };
    for (const auto& c : cases) {
        TarvelClock clock = NewClock();
        clock.Step();
        // The getters read the selected hand, so the hand that is set below must be the selected
        // one.
        clock.SelectHand(2);
        (clock.*c.set)(2, c.value);
        EXPECT_EQ((clock.*c.get)(), c.stored) << c.name;
        // The first mark and the one from Step are both still there. A caller that changes a hand
        // must call Reset itself if the trace is to start again.
        EXPECT_EQ(clock.markCount(), 2) << c.name;  // no Reset
    }
}

TEST(TarvelClock, HandFieldSettersAcceptOnePastTheActiveHands) {
    TarvelClock clock = NewClock();
    const std::vector<Hand> before = clock.hands;
    clock.SetLength(5, 2.5);  // the first inactive hand
    EXPECT_EQ(clock.hands[5].length, 2.5);
    clock.SetLength(6, 2.5);
    clock.SetRate(-1, 2.5);
    clock.SetPhase(6, 2.5);
    // With the one permitted write undone, comparing the whole list shows that the calls with
    // indices 6 and -1 changed nothing.
    clock.hands[5] = before[5];
    EXPECT_EQ(clock.hands, before);

    // One past the active hands must still be a record.
    ASSERT_TRUE(clock.SetHandCount(20));
    // All 20 records are active now, so index 20 lies past the storage. The call must be ignored
    // rather than write there or make the list grow.
    clock.SetLength(20, 2.5);
    EXPECT_EQ(clock.hands.size(), 20u);
}

TEST(TarvelClock, SelectHandIgnoresIndicesOutsideTheActiveHands) {
    TarvelClock clock = NewClock();
    clock.SelectHand(4);
    EXPECT_EQ(clock.selectedHand, 4);
    clock.SelectHand(5);
    clock.SelectHand(-1);
    EXPECT_EQ(clock.selectedHand, 4);
}

TEST(TarvelClock, HandCountOfZeroOrLessIsRefused) {
    TarvelClock clock = NewClock(1);
    // Leaves time at 0.06 and two marks, so a refusal that still made a Reset would be caught
    // below.
    clock.Step();
    const TarvelClock before = clock;
    EXPECT_FALSE(clock.SetHandCount(0));
    EXPECT_FALSE(clock.SetHandCount(-7));
    EXPECT_FALSE(clock.AddHands(-1));
    ExpectSameClock(clock, before);
}

TEST(TarvelClock, HandCountGrowthBeyondTheBoundIsRefused) {
    TarvelClock clock = NewClock();
    const TarvelClock before = clock;
    const RandomState state = GetRandomState();
    EXPECT_FALSE(clock.SetHandCount(TarvelClock::kMaxHandCapacity + 1));
    // 5 plus the largest int does not fit an int, so the sum must not be allowed to wrap round to
    // a negative or small count.
    EXPECT_FALSE(clock.AddHands(std::numeric_limits<int>::max()));
    ExpectSameClock(clock, before);
    EXPECT_EQ(GetRandomState().counter, state.counter);  // no new hand was drawn
}

TEST(TarvelClock, GrowingAddsDefaultRatesAndShrinkingKeepsEveryRecord) {
    TarvelClock clock = NewClock();
    // The 20 records exist already, so this only makes the inactive ones active.
    ASSERT_TRUE(clock.SetHandCount(20));
    const std::vector<Hand> first20 = clock.hands;
    clock.SelectHand(19);

    ASSERT_TRUE(clock.SetHandCount(25));
    EXPECT_EQ(clock.capacity(), 25);
    ASSERT_EQ(clock.hands.size(), 25u);
    ASSERT_EQ(clock.tips.size(), 25u);
    EXPECT_EQ(std::vector<Hand>(clock.hands.begin(), clock.hands.begin() + 20), first20);
    // The pattern of the first records goes on from the index: hands 20 and 21 are the eleventh
    // pair, with rates 11 and -11.
    const double rates[] = {11, -11, 12, -12, 13};
    for (int i = 20; i < 25; ++i) {
        EXPECT_EQ(clock.hands[i].rate, rates[i - 20]) << i;
        EXPECT_GE(clock.hands[i].length, 0.2) << i;
        EXPECT_NE(clock.hands[i].color, 0u) << i;
    }
    const std::vector<Hand> all25 = clock.hands;

    clock.SelectHand(24);
    // 25 - 22 leaves 3 active hands. The selection was on hand 24 and has to move to the last
    // active one, index 2, while the records past the count stay for a later growth.
    ASSERT_TRUE(clock.AddHands(-22));
    EXPECT_EQ(clock.handCount, 3);
    EXPECT_EQ(clock.capacity(), 25);
    EXPECT_EQ(clock.selectedHand, 2);
    EXPECT_EQ(clock.hands, all25);
    EXPECT_EQ(clock.markCount(), 1);  // reset
}

TEST(TarvelClock, PermuteKeepsTheLastTipsPath) {
    // Takes the tip before each step, so the list starts with the clock as it is handed over. The
    // clock is left 50 steps further on, and the two paths match only because Permute starts time
    // again at 0.
    auto path = [](TarvelClock& clock) {
        std::vector<PlotPoint> points;
        for (int n = 0; n < 50; ++n) {
            points.push_back(clock.LastTip());
            clock.Step();
        }
        return points;
    };
    TarvelClock clock = NewClock(7);
    const std::vector<Hand> before = clock.hands;
    const std::vector<PlotPoint> original = path(clock);

    clock.Permute();
    EXPECT_NE(clock.hands, before) << "the seed should reorder the hands";
    // Only the 7 active hands may change places; the inactive records must keep both their values
    // and their positions.
    EXPECT_TRUE(std::is_permutation(clock.hands.begin(), clock.hands.begin() + 7, before.begin()));
    EXPECT_TRUE(std::equal(clock.hands.begin() + 7, clock.hands.end(), before.begin() + 7));
    EXPECT_EQ(clock.time, 0.0);
    const std::vector<PlotPoint> permuted = path(clock);
    // The last tip is the sum of the hands as vectors, and a sum does not depend on the order of
    // its terms. Rounding does, hence a tolerance here instead of exact equality.
    for (std::size_t n = 0; n < original.size(); ++n) {
        EXPECT_NEAR(permuted[n].x, original[n].x, 1e-9) << n;
        EXPECT_NEAR(permuted[n].y, original[n].y, 1e-9) << n;
    }
}

TEST(TarvelClock, PresetOutsideTheListOnlyRestartsTheTrace) {
    // The nearest indices outside the list on either side: the presets run from 0 to 6.
    for (int type : {-1, 7}) {
        TarvelClock clock = NewClock();
        clock.ApplyPreset(3);
        clock.Step();
        const std::vector<Hand> before = clock.hands;
        clock.ApplyPreset(type);
        EXPECT_EQ(clock.hands, before) << type;
        EXPECT_EQ(clock.presetType, 3) << type;
        EXPECT_EQ(clock.time, 0.0) << type;
        EXPECT_EQ(clock.markCount(), 1) << type;
    }
}

TEST(TarvelClock, PresetsGiveTheirFirstHands) {
    // (rate, length) of hands 0 ... 4 to six significant digits; 0 stands for a length that
    // is zero in exact arithmetic and tiny with the clock's pi.
    const double table[kPresetCount][5][2] = {
        {{1, 1}, {-1, 1}, {2, 1}, {-2, 1}, {3, 1}},
        {{1, 3}, {-1, 0}, {2, 0}, {-2, -1.5}, {3, 0}},
        {{1, 2.25}, {-2, 0.5625}, {3, 0}, {4, 0.140625}, {-5, 0.09}},
        {{1, 1}, {-3, -0.333333}, {5, 0.2}, {-7, -0.142857}, {9, 0.111111}},
        {{0.2, 5}, {-0.8, 1.25}, {1.2, -0.833333}, {-1.8, -0.555556}, {2.2, 0.454545}},
        {{0.142857, 7},
         {-0.857143, 1.16667},
         {1.14286, -0.875},
         {-1.85714, -0.538462},
         {2.14286, 0.466667}},
        {{0.0833333, 12},
         {-0.916667, 1.09091},
         {1.08333, -0.923077},
         {-1.91667, -0.521739},
         {2.08333, 0.48}},
    };
    // Rounding to six significant digits moves a value by at most 5e-6 of its size, so the
    // tolerance is relative. For 0.333333 it is about 1.7e-6, while the true third is 3.3e-7 away.
    // A zero has no size to scale by and gets a fixed 1e-6.
    auto sixDigits = [](double v) { return v == 0 ? 1e-6 : std::fabs(v) * 5e-6; };
    for (int type = 0; type < kPresetCount; ++type) {
        TarvelClock clock = NewClock();
        const std::vector<Hand> before = clock.hands;
        clock.ApplyPreset(type);
        EXPECT_EQ(clock.presetType, type);
        for (int i = 0; i < 5; ++i) {
            const double rate = table[type][i][0];
            const double length = table[type][i][1];
            EXPECT_NEAR(clock.hands[i].rate, rate, sixDigits(rate)) << kPresetNames[type] << i;
            EXPECT_NEAR(clock.hands[i].length, length, sixDigits(length))
                << kPresetNames[type] << i;
        }
        // Every record is shaped, inactive ones too; colours stay.
        for (std::size_t i = 0; i < clock.hands.size(); ++i) {
            EXPECT_EQ(clock.hands[i].phase, 0.0);
            EXPECT_EQ(clock.hands[i].color, before[i].color);
        }
    }
}

TEST(TarvelClock, SmoothTriangleZeroLengthsComeOutTiny) {
    TarvelClock clock = NewClock();
    clock.ApplyPreset(1);
    // Pins the small residue itself: code that rounded it to exactly 0 would fail here.
    EXPECT_NE(clock.hands[1].length, 0.0);
    EXPECT_LT(std::fabs(clock.hands[1].length), 1e-6);
}

TEST(TarvelClock, RandomizeTouchesOnlyActiveHandsAndFlaggedFields) {
    TarvelClock clock = NewClock();
    clock.Step();
    const std::vector<Hand> before = clock.hands;

    // With no flag set the call must neither draw a hand nor restart the trace.
    clock.Randomize(0);
    EXPECT_EQ(clock.hands, before);
    EXPECT_EQ(clock.markCount(), 2);  // no flags, no Reset

    clock.Randomize(RANDOM_RATES);
    EXPECT_EQ(clock.markCount(), 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(clock.hands[i].length, before[i].length);
        EXPECT_EQ(clock.hands[i].color, before[i].color);
        // Rates may change only below handCount, so an inactive record must match in its rate too.
        if (i >= clock.handCount) {
            EXPECT_EQ(clock.hands[i], before[i]);
        }
        // The bounds hold for the inactive hands as well, since their default rates stay within 10
        // in size.
        EXPECT_GE(std::fabs(clock.hands[i].rate), 1.0);
        EXPECT_LE(std::fabs(clock.hands[i].rate), 20.0);
    }

    // Several seeds are tried because one draw says little about a range. The clock is not made
    // anew, so each draw starts from the count the previous one left.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        SeedRandom(seed);
        clock.Randomize(RANDOM_HAND_COUNT);
        EXPECT_GE(clock.handCount, 2);
        EXPECT_LE(clock.handCount, 7);
    }
}

// Values that would need a longer trace than the clock holds, each reached the way a user or a
// file reaches it. The whole change is refused with a warning (not a fatal box) and the clock
// goes on exactly as it was, trace and time included.
struct TooLongCase {
    const char* name;
    // Brings the clock to a state that still fits, so that the change alone is what gets refused.
    std::function<void(TarvelClock&)> prepare;  // before the clock is recorded
    std::function<void(TarvelClock&)> change;
};

const TooLongCase kTooLongCases[] = {
    // Rate 1e-7 with step 0.003 asks for about 2e10 marks: more than an int holds.
    {"a typed rate", [](TarvelClock& c) { c.SetTimeStep(0.003); },
     [](TarvelClock& c) {
         c.ChangeAsOne([&] {
             c.SetRate(c.selectedHand, 0.000001);
             c.Reset();
         });
     }},
    // 6.2831852 / 0.00004 / 0.003 is about 5.2e7 marks, beyond the 1 GiB of the trace.
    {"a smaller time step",
     [](TarvelClock& c) {
         c.ChangeAsOne([&] {
             c.SetRate(0, 0.00004);
             c.Reset();
         });
     },
     [](TarvelClock& c) { c.SetTimeStep(0.003); }},
    {"more hands, taking in a slow inactive one",
     [](TarvelClock& c) { c.ChangeAsOne([&] { c.SetRate(c.handCount, 0.000001); }); },
     [](TarvelClock& c) { EXPECT_FALSE(c.SetHandCount(c.handCount + 1)); }},
    {"a random hand count taking in slow inactive hands",
     [](TarvelClock& c) {
         // With one active hand, hand 1 is the one past the end that SetRate accepts. A random
         // count is at least 2, so the change below takes that slow hand in whatever number is
         // drawn.
         c.SetHandCount(1);
         for (int i = 1; i < c.capacity(); ++i)
             c.ChangeAsOne([&] { c.SetRate(i, 0.000001); });
     },
     [](TarvelClock& c) { c.Randomize(RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_LENGTHS); }},
    {"the fastest arrow of a slow clock",
     [](TarvelClock& c) {
         c.ChangeAsOne([&] {
             c.SetRate(0, 0.00004);
             c.Reset();
         });
         // At 0.0045 the trace needs about 3.5e7 marks and still fits. The change multiplies the
         // step by two thirds, to about 0.003, which needs about 5.2e7.
         c.SetTimeStep(0.0045);
     },
     [](TarvelClock& c) { c.SetTimeStep(c.timeStep * 0.6666666666666666); }},
};

TEST(TarvelClock, ChangeNeedingATraceBeyondTheBoundIsRefusedWholeAndTheClockGoesOn) {
    for (const TooLongCase& c : kTooLongCases) {
        SCOPED_TRACE(c.name);
        TarvelClock clock = NewClock();
        c.prepare(clock);
        // Two steps give a trace of three marks and a time other than 0, which a refused change
        // must leave in place.
        clock.Step();
        clock.Step();
        const TarvelClock before = clock;
        WarningCapture capture;
        c.change(clock);
        // Exactly one warning for each refused change, even where the change consists of several
        // setter calls.
        ASSERT_EQ(capture.entries.size(), 1u);
        EXPECT_EQ(capture.entries[0].caption, "Out of _mark Memory!");
        EXPECT_FALSE(capture.entries[0].fatal);
        EXPECT_NE(capture.entries[0].text.find("The change was not made."), std::string::npos)
            << capture.entries[0].text;
        // The text names the largest number of marks the clock allows.
        EXPECT_NE(capture.entries[0].text.find("44739242"), std::string::npos);
        EXPECT_FALSE(FatalRequested());
        ExpectSameClock(clock, before);
        // The refusal must come before storage for the long trace is taken, not after an attempt
        // to get it.
        EXPECT_LE(clock.marks.capacity(),
                  static_cast<std::size_t>(TarvelClock::kInitialMarkReserve));

        // Still usable: the trace goes on where it was, and other changes are taken.
        clock.Step();
        // Three marks from before the refusal and one from this step.
        EXPECT_EQ(clock.markCount(), 4);
        clock.SetTimeStep(0.5);
        EXPECT_EQ(clock.timeStep, 0.5);
        EXPECT_EQ(clock.markCount(), 1);
        EXPECT_EQ(capture.entries.size(), 1u);
    }
}

// Inside one change only the clock at its end must fit: a step that would be refused with the
// old rates is taken together with faster rates.
TEST(TarvelClock, OneChangeIsJudgedByTheClockItLeaves) {
    // Rate 0.00004 still fits at the step 0.06, with about 2.6e6 marks, but would not at 0.003.
    TarvelClock clock = NewClock();
    clock.ChangeAsOne([&] {
        clock.SetRate(0, 0.00004);
        clock.Reset();
    });
    WarningCapture capture;
    EXPECT_TRUE(clock.ChangeAsOne([&] {
        // SetTimeStep resets when called alone, and would be refused here. Inside ChangeAsOne the
        // verdict waits until the rate is back at 1, where 6.2831852 / 0.003 needs only 2094
        // marks.
        clock.SetTimeStep(0.003);
        clock.SetRate(0, 1.0);
        clock.Reset();
    }));
    EXPECT_TRUE(capture.entries.empty());
    EXPECT_EQ(clock.timeStep, 0.003);
    EXPECT_EQ(clock.markCapacity, static_cast<int>(6.2831852 / 0.003));
    EXPECT_EQ(clock.markCount(), 1);

    // A change that asks for no Reset makes none.
    clock.Step();
    EXPECT_TRUE(clock.ChangeAsOne([&] { clock.SetLength(0, 2.0); }));
    EXPECT_EQ(clock.markCount(), 2);
}

TEST(TarvelClock, TraceLengthThatIsNotANumberIsRefused) {
    TarvelClock clock = NewClock();
    WarningCapture capture;
    // A mark count worked out from NaN is NaN, and a test of the form "count > limit" is false for
    // it. The check must therefore refuse what is not known to fit.
    clock.timeStep = kNaN;  // only reachable by writing the field: the setter clamps
    EXPECT_FALSE(clock.Reset());
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].caption, "Out of _mark Memory!");
    EXPECT_FALSE(capture.entries[0].fatal);
    EXPECT_EQ(clock.markCapacity, 104);
    EXPECT_EQ(clock.markCount(), 1);
}

TEST(TarvelClock, LongTraceTakesStorageOnlyAsMarksAreRecorded) {
    TarvelClock clock = NewClock();
    WarningCapture capture;
    // SetRate does not reset, so the capacity is worked out by the SetTimeStep that follows, with
    // both new values.
    clock.SetRate(0, 0.001);
    clock.SetTimeStep(0.003);
    EXPECT_EQ(clock.markCapacity, static_cast<int>(6.2831852 / 0.001 / 0.003));
    EXPECT_LE(clock.marks.capacity(), static_cast<std::size_t>(TarvelClock::kInitialMarkReserve));
    for (int n = 0; n < 10000; ++n)
        clock.Step();
    EXPECT_EQ(clock.markCount(), 10001);
    EXPECT_EQ(clock.marks.size(), 10001u);
    // The trace could hold about 2 million marks. Storage may run ahead of the 10001 recorded, as
    // a growing vector's does, but has to stay in proportion to them.
    EXPECT_LT(clock.marks.capacity(), 40000u);
    EXPECT_TRUE(capture.entries.empty());
}

// A count outside 1 to 20 is moved to the nearer end rather than refused, since a constructor has
// no result to report a refusal with.
TEST(TarvelClock, ConstructorCountIsKeptWithinTheInitialRecords) {
    EXPECT_EQ(NewClock(0).handCount, 1);
    EXPECT_EQ(NewClock(20).handCount, 20);
    EXPECT_EQ(NewClock(21).handCount, 20);
}

}  // namespace
