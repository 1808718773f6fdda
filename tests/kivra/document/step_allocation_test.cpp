#include <gtest/gtest.h>

#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/world/demo_worlds.h"
#include "tests/kivra/demo_params.h"
#include "tests/support/counting_allocator.h"

namespace {

class StepAllocationTest : public testing::TestWithParam<int> {};

// The idle loop steps every world as fast as it can: once a demo is built, a step (motion,
// background, sprites, views) takes no memory from the heap.
TEST_P(StepAllocationTest, StepAllocatesNothing) {
    ScopedCanvasSize canvasSize(200, 150);
    CKivraDoc doc(SharedPictures().Pictures());
    doc.SetUpDemo(GetParam());
    doc.m_world.SetRunSpeed(1.0);
    CountingView view;
    doc.AddView(&view);
    doc.Step();

    std::size_t allocations = 0;
    {
        CountAllocations count;
        for (int i = 0; i < 20; ++i)
            doc.Step();
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(view.updates, 21);
    doc.RemoveView(&view);
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, StepAllocationTest, testing::ValuesIn(DemoIds()), DemoIdName);

}  // namespace
