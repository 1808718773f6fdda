#include "kivra/document/measurement_log.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/world/demo_worlds.h"
#include "tests/support/counting_allocator.h"

namespace {

// The log follows the kept steps: the oldest rows go as the history lets them go, a step run on
// from an earlier one replaces the rows after it, and once the log holds as many rows as the
// history keeps, recording a step takes no memory (a desktop step records one every time).
TEST(MeasurementLog, KeepsTheKeptStepsInOrderAndReusesItsRows) {
    ScopedCanvasSize canvasSize(64, 48);
    CKivraDoc doc(SharedPictures().Pictures());
    doc.SetUpDemo(DEMO_CHASE);
    MeasurementLog log;
    constexpr std::int64_t kKept = 100;
    const auto record = [&](std::int64_t step) {
        doc.m_nStepCount = step;
        log.Record(doc, 0.01, step - kKept + 1);
    };
    for (std::int64_t step = 1; step <= 300; ++step)
        record(step);
    ASSERT_EQ(log.Size(), std::size_t(kKept));
    EXPECT_EQ(log.Row(0).step, 201);
    EXPECT_EQ(log.Row(kKept - 1).step, 300);
    EXPECT_EQ(log.CountUpTo(250), std::size_t(50));
    EXPECT_EQ(log.CountUpTo(100), std::size_t(0));
    EXPECT_EQ(log.CountUpTo(1000), std::size_t(kKept));

    std::size_t allocations = 0;
    {
        CountAllocations count;
        for (std::int64_t step = 301; step <= 600; ++step)
            record(step);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0u);

    record(550);  // a branch from step 549: the rows after it go
    EXPECT_EQ(log.Row(log.Size() - 1).step, 550);
    EXPECT_EQ(log.CountUpTo(549), log.Size() - 1);
}

}  // namespace
