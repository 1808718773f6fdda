#include "kivra/document/world_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "kivra/world/wander_critter.h"
#include "tests/kivra/demo_params.h"
#include "tests/support/fnv1a.h"

namespace {

// The world as the file has it, hashed: any bit of any critter, of the generator, the steering,
// the step count or dt changes it. The pause, the step timer and the fixed step are how the
// run was driven, not what it is: a replay measures nothing.
std::uint64_t WorldHash(const CKivraDoc& doc) {
    WorldSnapshot world = CaptureWorld(doc);
    world.running = true;
    world.fixedTimeStep.reset();
    world.timerCount = 0;
    world.secondsPerStep = 0.0;
    const std::string text = WorldSnapshotText(world);
    Fnv1a hash;
    hash.AddBytes(text.data(), text.size());
    return hash.Value();
}

class WorldHistoryReplay : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ResetWanderSteering();
        SeedRandom(17);
        doc_ = std::make_unique<CKivraDoc>(SharedPictures().Pictures());
        doc_->SetUpDemo(GetParam());
        doc_->m_history.SetSettings({.checkpointInterval = 16});
        doc_->m_bKeepHistory = true;
    }
    // Steps with a dt that changes as a measured one does, so each step's own dt counts.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            doc_->m_world.SetFixedTimeStep(0.004 + 0.001 * ((doc_->m_nStepCount * 7) % 5));
            doc_->Step();
            hashes_.push_back(WorldHash(*doc_));
        }
    }

    ScopedCanvasSize canvas_{96, 72};
    std::unique_ptr<CKivraDoc> doc_;
    std::vector<std::uint64_t> hashes_;  // after step 1, 2, ...
};

// Recorded, rewound to the middle and replayed: the world of every step is the world as it
// was, to the last bit, and going on from the middle replaces the kept future.
TEST_P(WorldHistoryReplay, ARewoundWorldIsTheWorldAsItWas) {
    Run(100);
    EXPECT_EQ(doc_->m_world.dt, 0.004 + 0.001 * ((99 * 7) % 5));
    WorldHistory& history = doc_->m_history;
    EXPECT_EQ(history.FirstStep(), 0);
    EXPECT_EQ(history.LastStep(), 100);

    for (std::int64_t step : {50, 1, 33, 100, 64, 99}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(history.SeekTo(*doc_, step));
        EXPECT_EQ(doc_->m_nStepCount, step);
        EXPECT_EQ(WorldHash(*doc_), hashes_[static_cast<std::size_t>(step - 1)]);
        EXPECT_EQ(history.LastStep(), 100);
    }

    ASSERT_TRUE(history.SeekTo(*doc_, 50));
    doc_->SetRunning(false);
    doc_->m_world.SetFixedTimeStep(0.004 + 0.001 * ((50 * 7) % 5));  // as the run set it
    doc_->StepOnce();                                                // the Step command
    EXPECT_EQ(WorldHash(*doc_), hashes_[50]);
    EXPECT_EQ(history.LastStep(), 51);  // the future from 52 on is gone
    doc_->SetRunning(true);
    for (int step = 52; step <= 70; ++step) {
        doc_->m_world.SetFixedTimeStep(0.004 + 0.001 * ((doc_->m_nStepCount * 7) % 5));
        doc_->Step();
        EXPECT_EQ(WorldHash(*doc_), hashes_[static_cast<std::size_t>(step - 1)]);
    }
    EXPECT_EQ(history.LastStep(), 70);
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, WorldHistoryReplay, testing::ValuesIn(DemoIds()), DemoIdName);

class WorldHistoryTest : public testing::Test {
  protected:
    ScopedCanvasSize canvas_{96, 72};
    CKivraDoc doc_{SharedPictures().Pictures()};
};

TEST_F(WorldHistoryTest, SeekingKeepsThePauseAndTheViewSettingsAndRedraws) {
    doc_.m_bKeepHistory = true;
    doc_.m_world.SetFixedTimeStep(0.01);
    for (int i = 0; i < 30; ++i)
        doc_.Step();
    doc_.SetRunning(false);
    doc_.m_nFitMode = FIT_SQUEEZE;
    CountingView view;
    doc_.AddView(&view);
    ASSERT_TRUE(doc_.m_history.SeekTo(doc_, 10));
    EXPECT_FALSE(doc_.m_bRunning);
    EXPECT_EQ(doc_.m_nFitMode, FIT_SQUEEZE);
    EXPECT_EQ(view.updates, 1);
    // Beyond the kept steps is the nearest kept one.
    ASSERT_TRUE(doc_.m_history.SeekTo(doc_, 1000));
    EXPECT_EQ(doc_.m_nStepCount, 30);
    doc_.RemoveView(&view);
}

TEST_F(WorldHistoryTest, ANewDemoOrAWorldFileStartsANewHistory) {
    doc_.m_bKeepHistory = true;
    for (int i = 0; i < 5; ++i)
        doc_.Step();
    EXPECT_EQ(doc_.m_history.LastStep(), 5);
    doc_.SetUpDemo(DEMO_GRAVITY);
    EXPECT_TRUE(doc_.m_history.Empty());
    doc_.Step();
    EXPECT_EQ(doc_.m_history.FirstStep(), 0);
    EXPECT_EQ(doc_.m_history.LastStep(), 1);
}

TEST_F(WorldHistoryTest, WithoutKeepingNothingIsRecorded) {
    for (int i = 0; i < 5; ++i)
        doc_.Step();
    EXPECT_TRUE(doc_.m_history.Empty());
    EXPECT_FALSE(doc_.m_history.SeekTo(doc_, 2));
}

// Both bounds hold over a long run: the bytes never beyond the setting, the seconds no more
// than one checkpoint's span beyond it, and the newest steps always kept.
TEST_F(WorldHistoryTest, TheHistoryStaysWithinItsBounds) {
    doc_.SetUpDemo(DEMO_MIXED);
    doc_.m_bKeepHistory = true;
    doc_.m_world.SetFixedTimeStep(0.01);
    doc_.m_history.SetSettings({.checkpointInterval = 8, .maxSeconds = 2.0, .maxBytes = 1 << 30});
    for (int i = 0; i < 1000; ++i)
        doc_.Step();
    EXPECT_EQ(doc_.m_history.LastStep(), 1000);
    EXPECT_GE(doc_.m_history.Seconds(), 2.0);
    EXPECT_LE(doc_.m_history.Seconds(), 2.0 + 8 * 0.01 + 1e-9);
    EXPECT_LE(doc_.m_history.FirstStep(), 800);

    const std::size_t bound = 20 * 1024;
    doc_.m_history.SetSettings({.checkpointInterval = 8, .maxSeconds = 1e9, .maxBytes = bound});
    for (int i = 0; i < 1000; ++i) {
        doc_.Step();
        ASSERT_LE(doc_.m_history.Bytes(), bound);
    }
    EXPECT_EQ(doc_.m_history.LastStep(), 2000);
    EXPECT_GT(doc_.m_history.FirstStep(), 1900);
    EXPECT_TRUE(doc_.m_history.SeekTo(doc_, doc_.m_history.FirstStep()));
}

// Steps so short that the seconds never bound the history: the measurement rows kept beside
// its steps (several times a small world's checkpoints) are within its bytes and its bound.
TEST_F(WorldHistoryTest, TheMeasurementsShareTheHistorysBound) {
    doc_.SetUpDemo(DEMO_MIXED);
    doc_.m_bKeepHistory = true;
    doc_.m_world.SetFixedTimeStep(1e-6);
    const std::size_t bound = 256 * 1024;
    doc_.m_history.SetSettings({.checkpointInterval = 64, .maxSeconds = 60.0, .maxBytes = bound});
    for (int i = 0; i < 4000; ++i)
        doc_.Step();
    EXPECT_LE(doc_.m_history.Bytes(), bound);
    EXPECT_LE(doc_.m_measurements.Bytes(), doc_.m_history.Bytes());
    // A row for each kept step, the first checkpoint's own included.
    EXPECT_EQ(doc_.m_measurements.Size(),
              static_cast<std::size_t>(doc_.m_history.LastStep() - doc_.m_history.FirstStep() + 1));
}

}  // namespace
