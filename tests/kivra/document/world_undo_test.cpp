#include "kivra/document/world_undo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "tests/support/temp_folder_test.h"

namespace {

// The world a step changes; the step timer's count is how it was driven, and a replay from a
// checkpoint does not measure.
struct Moment {
    std::vector<CritterState> critters;
    RandomState random;
    std::int64_t step;
    double time;
    bool operator==(const Moment& o) const {
        return critters == o.critters && random.state == o.random.state &&
               random.counter == o.random.counter && step == o.step && time == o.time;
    }
};

Moment MomentOf(const CKivraDoc& doc) {
    const WorldSnapshot s = CaptureWorld(doc);
    return {s.critters, s.random, s.stepCount, s.time};
}

// A document as the desktop program runs it: with a kept history and a fixed step.
class WorldUndoTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ResetWanderSteering();
        SeedRandom(23);
        doc_ = std::make_unique<CKivraDoc>(SharedPictures().Pictures());
        doc_->SetUpDemo(DEMO_CHASE);
        doc_->m_history.SetSettings({.checkpointInterval = 8});
        doc_->m_bKeepHistory = true;
        doc_->m_world.SetFixedTimeStep(0.01);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            doc_->Step();
    }
    // An edit as the editor makes one: undo told first, then the change, then the document.
    void MoveCritter(int index, Vector2 by, const char* name = "Move") {
        doc_->m_undo.RecordWorld(*doc_, name);
        (*doc_->m_pCritters)(index)->position += by;
        doc_->Edited();
    }
    // The picture file of a w x h background, two colours so that a stretch shows.
    std::string Picture(const char* name, int w, int h) {
        MemoryBitmap picture;
        picture.Resize(w, h);
        picture.SetColor(MakeColor(20, 160, 90));
        picture.Clear();
        picture.SetPixel(0, 0, MakeColor(200, 30, 40));
        EXPECT_TRUE(picture.SaveFile(Path(name)));
        return Path(name);
    }

    ScopedCanvasSize canvas_{96, 72};
    std::unique_ptr<CKivraDoc> doc_;
};

// What the user does to a document marks it modified; what the world does by itself does not,
// and saving clears the mark.
TEST_F(WorldUndoTest, TheUsersChangesMarkTheDocumentAndItsOwnMotionDoesNot) {
    struct Case {
        const char* name;
        std::function<void()> action;
        bool modifies;
    };
    const Case cases[] = {
        {"running", [this] { Run(20); }, false},
        {"a step while paused",
         [this] {
             doc_->SetRunning(false);
             doc_->StepOnce();
         },
         false},
        {"going back in the history",
         [this] {
             Run(20);
             doc_->m_history.SeekTo(*doc_, 3);
         },
         false},
        {"an edit",
         [this] {
             MoveCritter(0, {0.5, 0.0});
         },
         true},
        {"a demo", [this] { doc_->ChooseDemo(DEMO_GRAVITY); }, true},
        {"a background", [this] { doc_->LoadBackground(Picture("bg.bmp", 3, 2)); }, true},
        {"a background that cannot be read", [this] { doc_->LoadBackground(Path("none.bmp")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_FALSE(doc_->IsModified());
        c.action();
        EXPECT_EQ(doc_->IsModified(), c.modifies);
        ASSERT_TRUE(doc_->SaveDocumentFile(Path("w.kivra")));
        EXPECT_FALSE(doc_->IsModified());
    }
}

// A save that fails keeps the mark: the changes are still nowhere else.
TEST_F(WorldUndoTest, AFailedSaveKeepsTheDocumentModified) {
    MoveCritter(1, {0.0, 0.25});
    EXPECT_FALSE(doc_->SaveDocumentFile(Path("no-such-folder/w.kivra")));
    EXPECT_TRUE(doc_->IsModified());
}

// Undo names what it takes back and reaches over running: the world goes back to the moment
// before the edit, paused, and Redo brings back the edit and everything run after it.
TEST_F(WorldUndoTest, AnEditIsUndoneAfterTheWorldRanOnAndRedoneWithItsRun) {
    Run(10);
    const WorldSnapshot beforeEdit = CaptureWorld(*doc_);
    MoveCritter(2, {1.0, -0.5}, "Move");
    EXPECT_EQ(doc_->m_undo.UndoName(), "Move");
    Run(15);
    const WorldSnapshot afterRun = CaptureWorld(*doc_);

    ASSERT_TRUE(doc_->m_undo.Undo(*doc_));
    WorldSnapshot expected = beforeEdit;
    expected.running = false;
    EXPECT_EQ(CaptureWorld(*doc_), expected);
    EXPECT_EQ(doc_->m_undo.RedoName(), "Move");
    EXPECT_FALSE(doc_->m_undo.CanUndo());

    ASSERT_TRUE(doc_->m_undo.Redo(*doc_));
    expected = afterRun;
    expected.running = false;
    EXPECT_EQ(CaptureWorld(*doc_), expected);
    EXPECT_EQ(doc_->m_history.LastStep(), 25);
    // The run after the edit is kept again: going back into it shows the edited world.
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 10));
    EXPECT_EQ(CaptureWorld(*doc_).critters[2].position,
              beforeEdit.critters[2].position + Vector2(1.0, -0.5));
}

// An edit becomes a checkpoint of the history: going back to a step after it shows the world
// with the edit (a replay from before it would lose it), and a step before it without.
TEST_F(WorldUndoTest, TheTimelineReplaysThroughAnEdit) {
    Run(11);  // checkpoints at 0 and 8; the edit falls between them
    const Moment at11 = MomentOf(*doc_);
    Run(1);
    const Vector2 before = (*doc_->m_pCritters)(3)->position;
    MoveCritter(3, {2.0, 0.0});
    Run(10);
    const Moment at22 = MomentOf(*doc_);
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 12));
    EXPECT_EQ((*doc_->m_pCritters)(3)->position, before + Vector2(2.0, 0.0));
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 11));
    EXPECT_TRUE(MomentOf(*doc_) == at11);
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 22));
    EXPECT_TRUE(MomentOf(*doc_) == at22);
}

// Going on from an earlier kept step cuts the later ones off into one undo item: Undo brings
// them all back, the world at the step it was run on from, and Redo the new branch.
TEST_F(WorldUndoTest, BranchingFromAnEarlierStepIsUndoneWithItsFuture) {
    MoveCritter(4, {0.0, 1.0}, "Add Critter");  // an edit at step 0 ...
    Run(30);                                    // ... and the run after it
    const std::int64_t last = doc_->m_history.LastStep();
    ASSERT_EQ(last, 30);
    doc_->SetRunning(false);
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 0));
    const WorldSnapshot atStart = CaptureWorld(*doc_);
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 30));
    const Moment atEnd = MomentOf(*doc_);
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 0));
    doc_->StepOnce();  // "." at the scrubbed point
    EXPECT_EQ(doc_->m_history.LastStep(), 1);
    EXPECT_EQ(doc_->m_undo.UndoName(), "Branch");
    const WorldSnapshot branched = CaptureWorld(*doc_);

    ASSERT_TRUE(doc_->m_undo.Undo(*doc_));
    EXPECT_EQ(CaptureWorld(*doc_), atStart);
    EXPECT_EQ(doc_->m_history.LastStep(), last);
    EXPECT_EQ(doc_->m_history.Current(), 0);
    ASSERT_TRUE(doc_->m_history.SeekTo(*doc_, 30));  // the old future, the edit in it
    EXPECT_TRUE(MomentOf(*doc_) == atEnd);
    EXPECT_EQ(doc_->m_undo.UndoName(), "Add Critter");

    ASSERT_TRUE(doc_->m_undo.Redo(*doc_));
    EXPECT_EQ(CaptureWorld(*doc_), branched);
    EXPECT_EQ(doc_->m_history.LastStep(), 1);
}

// A demo replaces the world and its history whole; Undo brings back both.
TEST_F(WorldUndoTest, ADemoIsUndoneWithTheHistoryItReplaced) {
    Run(20);
    const WorldSnapshot chase = CaptureWorld(*doc_);
    doc_->ChooseDemo(DEMO_PENDULUM);
    Run(5);
    EXPECT_EQ(doc_->m_undo.UndoName(), "Demo");
    ASSERT_TRUE(doc_->m_undo.Undo(*doc_));
    WorldSnapshot expected = chase;
    expected.running = false;
    EXPECT_EQ(CaptureWorld(*doc_), expected);
    EXPECT_EQ(doc_->m_history.FirstStep(), 0);
    EXPECT_EQ(doc_->m_history.LastStep(), 20);
    ASSERT_TRUE(doc_->m_undo.Redo(*doc_));
    EXPECT_EQ(doc_->m_nDemo, DEMO_PENDULUM);
    EXPECT_EQ(doc_->m_nStepCount, 5);
}

// A background is undone without moving the world.
TEST_F(WorldUndoTest, ABackgroundIsUndoneWithoutMovingTheWorld) {
    const std::vector<Color> white = Pixels(*doc_->m_pBackground->Picture());
    ASSERT_TRUE(doc_->LoadBackground(Picture("bg.bmp", 4, 3)));
    const std::vector<Color> loaded = Pixels(*doc_->m_pBackground->Picture());
    EXPECT_NE(loaded, white);
    Run(7);
    EXPECT_EQ(doc_->m_undo.UndoName(), "Background");
    ASSERT_TRUE(doc_->m_undo.Undo(*doc_));
    EXPECT_EQ(doc_->m_nStepCount, 7);
    EXPECT_FALSE(doc_->HasBackgroundPicture());
    EXPECT_TRUE(doc_->m_strBackgroundPath.empty());
    EXPECT_EQ(Pixels(*doc_->m_pBackground->Picture()), white);
    ASSERT_TRUE(doc_->m_undo.Redo(*doc_));
    EXPECT_TRUE(doc_->HasBackgroundPicture());
    EXPECT_EQ(doc_->m_strBackgroundPath, Path("bg.bmp"));
    EXPECT_EQ(Pixels(*doc_->m_pBackground->Picture()), loaded);
}

// The items together stay within the bound; the newest is always kept.
TEST_F(WorldUndoTest, TheUndoItemsStayWithinTheirBound) {
    doc_->m_undo.SetMaxBytes(64 * 1024);
    for (int i = 0; i < 200; ++i) {
        MoveCritter(i % 5, {0.01, 0.0});
        Run(3);
        ASSERT_LE(doc_->m_undo.Bytes(), 64u * 1024u);
    }
    EXPECT_TRUE(doc_->m_undo.CanUndo());
}

}  // namespace
