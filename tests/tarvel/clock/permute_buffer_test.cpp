/*
 * Checks the permutation buffer: how many random steps a permute takes, what it leaves in the
 * entries, and how bad reads and failed growth are reported. Tests seed the shared generator where
 * they compare its counter, and a WarningCapture collects the reports so that their text, place
 * and fatal flag can be compared.
 */
#include "tarvel/clock/permute_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/failing_allocator.h"

namespace {

// Reads through operator[], so count must not exceed the buffer's size, or each extra read would
// warn and add a zero.
std::vector<int> Entries(const PermuteBuffer& buffer, int count) {
    std::vector<int> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(buffer[i]);
    return entries;
}

TEST(PermuteBuffer, PermuteOfOneTakesOneStep) {
    PermuteBuffer buffer;
    SeedRandom(1946);
    ASSERT_TRUE(buffer.permute(1));
    EXPECT_EQ(buffer.Size(), 1);
    EXPECT_EQ(buffer[0], 0);
    // A single entry leaves nothing to choose, yet it costs one step, so the number of steps is
    // always the count.
    EXPECT_EQ(GetRandomState().counter, 1u);
}

TEST(PermuteBuffer, PermuteOfZeroTakesNoStepAndKeepsTheEntries) {
    PermuteBuffer buffer;
    SeedRandom(1946);
    buffer.permute(6);
    const std::vector<int> before = Entries(buffer, 6);
    const RandomState state = GetRandomState();
    EXPECT_TRUE(buffer.permute(0));
    // A negative count is treated like zero: it succeeds and changes nothing.
    EXPECT_TRUE(buffer.permute(-3));
    EXPECT_EQ(Entries(buffer, 6), before);
    EXPECT_EQ(GetRandomState().counter, state.counter);
}

TEST(PermuteBuffer, MakesAPermutationInCountStepsAndKeepsEntriesBeyondASmallerCount) {
    PermuteBuffer buffer;
    SeedRandom(4242);
    buffer.permute(9);
    EXPECT_EQ(GetRandomState().counter, 9u);
    std::vector<int> entries = Entries(buffer, 9);
    std::vector<int> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Only the first four slots are dealt again, with 0 to 3. The tail keeps its old values, so
    // the nine entries together may now hold duplicates: a 2 left in slot 6 would also appear in
    // the head.
    buffer.permute(4);
    EXPECT_EQ(buffer.Size(), 9);  // the storage only grows
    for (int i = 4; i < 9; ++i)
        EXPECT_EQ(buffer[i], entries[i]) << i;
    std::vector<int> head = Entries(buffer, 4);
    std::sort(head.begin(), head.end());
    EXPECT_EQ(head, (std::vector<int>{0, 1, 2, 3}));
}

TEST(PermuteBuffer, OutOfRangeIndexWarnsAndYieldsZero) {
    PermuteBuffer buffer;
    buffer.permute(3);
    WarningCapture capture;
    // Index 3 is the first one past the end; with -1 below, both sides of the range are covered,
    // and each read adds its own warning.
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(buffer[-1], 0);
    const WarningCapture::Entry warning{"Index Out Of Range", "PermuteBuffer::operator[]", false};
    EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{warning, warning}));
    EXPECT_FALSE(FatalRequested());
}

TEST(PermuteBuffer, ReadingAnEmptyBufferIsFatal) {
    PermuteBuffer buffer;
    WarningCapture capture;
    // Index 0 is out of range here too, but an empty buffer gets its own message and is fatal
    // instead of a plain warning.
    EXPECT_EQ(buffer[0], 0);
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0],
              (WarningCapture::Entry{"PermuteBuffer Is Empty", "PermuteBuffer::operator[]", true}));
    EXPECT_TRUE(FatalRequested());
}

TEST(PermuteBuffer, StorageThatCannotBeHadIsFatalAndKeepsThePreviousEntries) {
    PermuteBuffer buffer;
    SeedRandom(1946);
    buffer.permute(5);
    const std::vector<int> before = Entries(buffer, 5);
    WarningCapture capture;
    {
        // 100000 ints need 400000 bytes, far over the limit. The inner block lifts the limit
        // before the results are read.
        FailLargeAllocations fail(4096);
        EXPECT_FALSE(buffer.permute(100000));
    }
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0],
              (WarningCapture::Entry{"Out Of Memory", "PermuteBuffer::permute", true}));
    EXPECT_EQ(buffer.Size(), 5);
    EXPECT_EQ(Entries(buffer, 5), before);
}

}  // namespace
