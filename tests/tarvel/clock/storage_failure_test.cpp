// What the clock does when storage cannot be had: each failure is reported (fatal, or a
// refusal for the hand count) and leaves the clock whole and usable.

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/world_window.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/failing_allocator.h"

namespace {

// The entries are compared whole, so message, place and fatal flag must all match what the clock
// reports.
const WarningCapture::Entry kConstructorFatal{"Out of Memory!", "TarvelClock::TarvelClock", true};
const WarningCapture::Entry kMarkFatal{"Out of _mark Memory!", "TarvelClock::Reset", true};

TarvelClock NewClock() {
    SeedRandom(1946);
    return TarvelClock(5);
}

TEST(ClockStorage, ConstructorWithoutHandStorageLeavesAnEmptyUsableClock) {
    WarningCapture capture;
    SeedRandom(1946);
    {
        // The limit lies just under the first large request, so the clock is left with no hands at
        // all.
        FailLargeAllocations fail(600);  // 20 hands need 640 bytes
        TarvelClock clock(5);
        EXPECT_EQ(capture.entries, std::vector<WarningCapture::Entry>{kConstructorFatal});
        EXPECT_EQ(clock.capacity(), 0);
        EXPECT_EQ(clock.handCount, 0);
        EXPECT_TRUE(clock.hands.empty());
        EXPECT_EQ(clock.SelectedLength(), 0.0);
        clock.Step();
        clock.Project(WorldWindow(10.0, 8.0, 640, 480));
    }
    // Step and Project on the empty clock must not add a report of their own.
    EXPECT_EQ(capture.entries.size(), 1u);
}

TEST(ClockStorage, ConstructorWithoutMarkStorageIsFatal) {
    WarningCapture capture;
    SeedRandom(1946);
    // Hands take 640 bytes and tips 480, so it is the marks that fail; the clock still ends with
    // no hands, as when the hands fail.
    FailLargeAllocations fail(2000);  // hands and tips fit; 104 marks need 2496 bytes
    TarvelClock clock(5);
    EXPECT_EQ(capture.entries, std::vector<WarningCapture::Entry>{kConstructorFatal});
    EXPECT_EQ(clock.handCount, 0);
    // The limit is still in force here, so this checks that Reset can be called on the empty
    // clock.
    clock.Reset();
}

TEST(ClockStorage, ResetWithoutMarkStorageLeavesTheClockAsItWas) {
    TarvelClock clock = NewClock();
    clock.Step();
    clock.Step();
    // The copy needs storage of its own, so it is made before the limit is set.
    const TarvelClock before = clock;
    WarningCapture capture;
    {
        FailLargeAllocations fail(1000);
        clock.Reset();
    }
    EXPECT_EQ(capture.entries, std::vector<WarningCapture::Entry>{kMarkFatal});
    EXPECT_EQ(clock.time, before.time);
    EXPECT_EQ(clock.tips, before.tips);
    EXPECT_EQ(clock.marks, before.marks);
    // One mark for the start and one for each of the two steps.
    EXPECT_EQ(clock.markCount(), 3);
    EXPECT_EQ(clock.markCapacity, 104);
}

TEST(ClockStorage, TraceThatCannotGrowIsCutAndReportedOnce) {
    TarvelClock clock = NewClock();
    clock.SetRate(0, 0.001);
    clock.SetTimeStep(0.003);  // about two million marks, 4096 reserved
    // The trace must be meant to run well past its reserve, or the steps below would never ask it
    // to grow.
    ASSERT_GT(clock.markCapacity, 2 * TarvelClock::kInitialMarkReserve);
    WarningCapture capture;
    {
        // The first growth, to 8192 marks, needs 196608 bytes.
        FailLargeAllocations fail(150000);
        // The reserve of 4096 marks is used up after some 4100 steps, so about 900 more follow the
        // failed growth. They would repeat the report if the clock kept trying.
        for (int n = 0; n < 5000; ++n)
            clock.Step();
    }
    EXPECT_EQ(capture.entries, std::vector<WarningCapture::Entry>{kMarkFatal});
    EXPECT_EQ(clock.markCount(), TarvelClock::kInitialMarkReserve);
    EXPECT_EQ(clock.markCapacity, clock.markCount());  // complete: no more attempts
    EXPECT_EQ(clock.marks.size(), static_cast<std::size_t>(clock.markCount()));

    // The next Reset starts a full-length trace again.
    clock.Reset();
    // The cut was not permanent: the capacity is worked out afresh from the slowest rate and the
    // step, about 2094395 marks.
    EXPECT_EQ(clock.markCapacity, static_cast<int>(6.2831852 / 0.001 / 0.003));
}

TEST(ClockStorage, HandCountGrowthWithoutStorageIsRefusedQuietly) {
    TarvelClock clock = NewClock();
    const std::vector<Hand> hands = clock.hands;
    const RandomState state = GetRandomState();
    WarningCapture capture;
    {
        FailLargeAllocations fail(4096);  // 1000 hands need 32000 bytes
        // The caller learns of this failure from the false result alone; no warning is raised,
        // fatal or otherwise.
        EXPECT_FALSE(clock.SetHandCount(1000));
    }
    EXPECT_TRUE(capture.entries.empty());
    EXPECT_EQ(clock.handCount, 5);
    EXPECT_EQ(clock.capacity(), 20);
    EXPECT_EQ(clock.hands, hands);
    // Tips are sized to the capacity of 20, not to the five hands in use.
    EXPECT_EQ(clock.tips.size(), 20u);
    // No random values may be drawn for new hands before their storage is there, or a refusal
    // would shift every later draw.
    EXPECT_EQ(GetRandomState().counter, state.counter);
}

TEST(ClockStorage, PermuteWithoutStorageIsFatalAndKeepsTheOrder) {
    TarvelClock clock = NewClock();
    const std::vector<Hand> hands = clock.hands;
    WarningCapture capture;
    {
        // The permutation itself, at most 80 bytes of ints even for 20 hands, still fits. The
        // failure therefore comes from the clock's own reordering, and the report names
        // TarvelClock::Permute, not the buffer.
        FailLargeAllocations fail(600);  // the reordered 20 hands need 640 bytes
        clock.Permute();
    }
    EXPECT_EQ(
        capture.entries,
        (std::vector<WarningCapture::Entry>{{"Out of Memory!", "TarvelClock::Permute", true}}));
    EXPECT_EQ(clock.hands, hands);
}

}  // namespace
