// Rearranging when storage cannot be had: the failure is fatal, and the permutation buffer and
// the clock both stay as they were (the buffer's entries, the order of the hands, the trace).

#include <gtest/gtest.h>

#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/permute_buffer.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/failing_allocator.h"

namespace {

const WarningCapture::Entry kPermuteFatal{"Out Of Memory", "PermuteBuffer::permute", true};

std::vector<int> Entries(const PermuteBuffer& buffer) {
    std::vector<int> entries;
    for (int i = 0; i < buffer.Size(); ++i)
        entries.push_back(buffer[i]);
    return entries;
}

// Growing needs two blocks, the larger entries and the work list. Whichever of them cannot be
// had, the old entries must survive: not wiped to zero behind a size that has grown already.
TEST(PermuteStorage, AGrowthWithoutItsSecondBlockKeepsTheEntries) {
    PermuteBuffer buffer;
    SeedRandom(1946);
    ASSERT_TRUE(buffer.permute(5));
    const std::vector<int> before = Entries(buffer);
    const RandomState state = GetRandomState();
    WarningCapture capture;
    {
        FailLargeAllocations fail(2048, 1);  // 1000 entries take 4000 bytes; one block granted
        EXPECT_FALSE(buffer.permute(1000));
        EXPECT_EQ(fail.Refused(), 1);
    }
    EXPECT_EQ(capture.entries, std::vector{kPermuteFatal});
    EXPECT_EQ(buffer.Size(), 5);
    EXPECT_EQ(Entries(buffer), before);
    EXPECT_EQ(GetRandomState().counter, state.counter);  // nothing drawn
}

TEST(PermuteStorage, AClockWhosePermutationCannotBeHadKeepsItsHandsAndTrace) {
    SeedRandom(1946);
    TarvelClock clock(5);
    ASSERT_TRUE(clock.SetHandCount(1000));
    clock.Step();
    clock.Step();
    const TarvelClock before = clock;
    WarningCapture capture;
    {
        FailLargeAllocations fail(2048);  // the work list of 1000 entries takes 4000 bytes
        clock.Permute();
        EXPECT_GE(fail.Refused(), 1);
    }
    EXPECT_EQ(capture.entries, std::vector{kPermuteFatal});
    EXPECT_EQ(clock.hands, before.hands);
    EXPECT_EQ(clock.time, before.time);
    EXPECT_EQ(clock.marks, before.marks);
    EXPECT_EQ(clock.markCount(), 3);
}

}  // namespace
