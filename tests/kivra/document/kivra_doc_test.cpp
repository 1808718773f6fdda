#include "kivra/document/kivra_doc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_test_support.h"
#include "kivra/document/background_picture.h"
#include "kivra/world/demo_worlds.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/sys/clock.h"
#include "platform/sys/warning_capture.h"

namespace {

constexpr Color kRed = MakeColor(200, 30, 40);
constexpr int kCanvasWidth = 120;
constexpr int kCanvasHeight = 90;

class KivraDocTest : public testing::Test {
  protected:
    ScopedCanvasSize canvasSize_{kCanvasWidth, kCanvasHeight};
    ManualClock clock_;
    const SpritePictureSet& set_ = SharedPictures();
};

// Drawn from outside the document, as a loaded picture would be; the document is told, as
// LoadBackground tells itself, that the next step must copy the whole background.
void PaintBackground(CKivraDoc& doc, Color color) {
    doc.m_pBackground->SetColor(color);
    doc.m_pBackground->Clear();
    doc.InvalidateCanvas();
}

int CountPixels(const Bitmap& bitmap, Color color) {
    int n = 0;
    for (Color c : Pixels(bitmap))
        n += c == color;
    return n;
}

std::vector<Vector2> Positions(const CritterList& list) {
    std::vector<Vector2> positions;
    for (int i = 0; i < list.Count(); ++i)
        positions.push_back(list(i)->position);
    return positions;
}

bool SamePositions(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// --- the default world ---------------------------------------------------------------------------

TEST_F(KivraDocTest, NewDocumentRunsHomeworkWithTheDefaultSettings) {
    CKivraDoc doc(set_.Pictures());

    EXPECT_EQ(doc.m_nDemo, DEMO_HOMEWORK);
    EXPECT_TRUE(doc.m_bRunning);
    ASSERT_NE(doc.m_pCritters, nullptr);
    const CritterList& list = *doc.m_pCritters;
    ASSERT_EQ(list.Count(), 13);
    EXPECT_EQ(doc.CritterCount(), 13);
    EXPECT_EQ(list.Focus(), list(0));
    EXPECT_STREQ(list(0)->KindName(), "CursorCritter");
    EXPECT_EQ(list(0)->image, &set_.Face());
    for (int i = 1; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(list(i)->KindName(), "ChaseCritter");
        EXPECT_EQ(list(i)->image, i <= 5 ? &set_.Earth() : &set_.Ufo());
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(list(i)->world, &doc.m_world);

    EXPECT_EQ(doc.m_world.runSpeed, 0.2);
    EXPECT_EQ(doc.m_world.wrap, 1);  // forced on after the demo, which sets it too
    EXPECT_EQ(doc.m_world.cursor.x, 0.0);
    EXPECT_EQ(doc.m_world.cursor.y, 0.0);
    EXPECT_EQ(doc.m_world.dt, 0.0);
    EXPECT_EQ(doc.m_world.bounds.lo.x, -4.0);
    EXPECT_EQ(doc.m_world.bounds.lo.y, -3.0);
    EXPECT_EQ(doc.m_world.bounds.hi.x, 4.0);
    EXPECT_EQ(doc.m_world.bounds.hi.y, 3.0);

    // The world rectangle fills the mapping's 600 x 480 pixels.
    EXPECT_EQ(doc.m_window.pixelWidth, 600);
    EXPECT_EQ(doc.m_window.pixelHeight, 480);
    EXPECT_EQ(doc.m_window.halfWidth, 4.0);
    EXPECT_EQ(doc.m_window.halfHeight, 3.0);
    EXPECT_EQ(doc.m_window.scaleX, 75.0);
    EXPECT_EQ(doc.m_window.scaleY, 80.0);

    // Both pictures white at the full-screen size.
    for (const MemoryBitmap* bitmap : {doc.m_pCanvas.get(), doc.m_pBackground.get()}) {
        ASSERT_NE(bitmap->Picture(), nullptr);
        EXPECT_EQ(bitmap->Width(), kCanvasWidth);
        EXPECT_EQ(bitmap->Height(), kCanvasHeight);
        EXPECT_EQ(CountPixels(*bitmap->Picture(), kWhite), kCanvasWidth * kCanvasHeight);
    }
}

TEST_F(KivraDocTest, TimeStepStaysZeroUntilTheTimerHasMeasuredTenSteps) {
    clock_.milliseconds = 1000;
    CKivraDoc doc(set_.Pictures());
    doc.m_world.RestartTiming();
    const std::vector<Vector2> start = Positions(*doc.m_pCritters);

    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        clock_.milliseconds += 40;
        doc.Step();
        // After the tenth step the timer begins its next block: the world keeps measuring.
        EXPECT_EQ(doc.m_world.timer.count, step % 10);
        if (step < 10) {
            EXPECT_EQ(doc.m_world.dt, 0.0);
        }
        // The tenth step still moved with dt 0: the timer counts a step after its motion.
        std::vector<Vector2> now = Positions(*doc.m_pCritters);
        now.erase(now.begin());  // the player follows the cursor whatever dt is
        std::vector<Vector2> chasers(start.begin() + 1, start.end());
        EXPECT_TRUE(SamePositions(now, chasers));
    }
    EXPECT_NEAR(doc.m_world.dt, (1400 - 1000) * 0.001 / 10 * 0.2, 1e-15);

    doc.Step();
    std::vector<Vector2> now = Positions(*doc.m_pCritters);
    EXPECT_FALSE(SamePositions(std::vector<Vector2>(now.begin() + 1, now.end()),
                               std::vector<Vector2>(start.begin() + 1, start.end())));
}

// A pause in the middle of a measurement: the steps after the resume are measured afresh, so
// the paused seconds never become the time step. Pausing again while paused, or resuming a
// running world, changes nothing.
TEST_F(KivraDocTest, ResumingRestartsTheStepTimingSoThePauseIsNotMeasured) {
    clock_.milliseconds = 1000;
    CKivraDoc doc(set_.Pictures());
    doc.m_world.RestartTiming();
    for (int step = 0; step < 4; ++step) {
        clock_.milliseconds += 20;
        doc.Step();
    }
    doc.SetRunning(false);
    doc.SetRunning(false);
    EXPECT_FALSE(doc.m_bRunning);
    clock_.milliseconds += 60'000;  // a minute paused
    doc.SetRunning(true);
    EXPECT_TRUE(doc.m_bRunning);
    EXPECT_EQ(doc.m_world.timer.count, 0);
    EXPECT_DOUBLE_EQ(doc.m_world.timer.startClock, clock_.milliseconds * 0.001);
    for (int step = 0; step < 10; ++step) {
        clock_.milliseconds += 30;
        doc.Step();
    }
    const double dt = 300 * 0.001 / 10 * 0.2;
    EXPECT_NEAR(doc.m_world.dt, dt, 1e-15);

    // Running already: the measurement goes on where it is.
    const double blockStart = doc.m_world.timer.startClock;
    clock_.milliseconds += 5'000;
    doc.SetRunning(true);
    EXPECT_EQ(doc.m_world.timer.startClock, blockStart);
    EXPECT_NEAR(doc.m_world.dt, dt, 1e-15);
}

// --- Step ---------------------------------------------------------------------------------------

TEST_F(KivraDocTest, WhilePausedStepChangesNothingNotEvenTheCanvas) {
    CKivraDoc doc(set_.Pictures());
    doc.m_world.SetRunSpeed(1.0);
    doc.Step();
    CountingView view;
    doc.AddView(&view);

    doc.m_bRunning = false;
    PaintBackground(doc, kRed);  // a background loaded while paused
    const std::vector<Color> canvas = Pixels(*doc.m_pCanvas->Picture());
    const std::vector<Vector2> positions = Positions(*doc.m_pCritters);
    const int timerCount = doc.m_world.timer.count;
    for (int i = 0; i < 3; ++i)
        doc.Step();

    EXPECT_EQ(Pixels(*doc.m_pCanvas->Picture()), canvas);
    EXPECT_TRUE(SamePositions(Positions(*doc.m_pCritters), positions));
    EXPECT_EQ(doc.m_world.timer.count, timerCount);
    EXPECT_EQ(view.updates, 0);

    // Resumed, the next step shows the background and repaints the view.
    doc.m_bRunning = true;
    doc.Step();
    EXPECT_GT(CountPixels(*doc.m_pCanvas->Picture(), kRed), 0);
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(view.lastSender, nullptr);
    doc.RemoveView(&view);
}

TEST_F(KivraDocTest, StepStretchesTheBackgroundOverTheWorldRegionOnly) {
    // No pictures, so no sprite covers the background.
    CKivraDoc doc(SpritePictures{});
    PaintBackground(doc, kRed);
    doc.m_window.SetPixelSize(60, 45);
    doc.Step();

    const Bitmap& canvas = *doc.m_pCanvas->Picture();
    int wrong = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            wrong += canvas.PixelColor(x, y) != (x < 60 && y < 45 ? kRed : kWhite);
    EXPECT_EQ(wrong, 0);
}

TEST_F(KivraDocTest, StepDrawsTheCrittersOverTheBackgroundAtTheirPositions) {
    CKivraDoc doc(set_.Pictures());
    PaintBackground(doc, kRed);
    doc.m_window.SetPixelSize(kCanvasWidth, kCanvasHeight);
    doc.Step();

    // Every pixel that is not the background lies in some critter's sprite box (one pixel of
    // slack for the centring), and there are such pixels.
    const CritterList& list = *doc.m_pCritters;
    const Bitmap& canvas = *doc.m_pCanvas->Picture();
    int covered = 0;
    int stray = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            if (canvas.PixelColor(x, y) == kRed)
                continue;
            ++covered;
            bool inBox = false;
            for (int i = 0; i < list.Count() && !inBox; ++i) {
                const Critter& c = *list(i);
                const int halfW = c.sprite->Width() / 2 + 1;
                const int halfH = c.sprite->Height() / 2 + 1;
                inBox = x >= c.screenX - halfW && x <= c.screenX + halfW &&
                        y >= c.screenY - halfH && y <= c.screenY + halfH;
            }
            stray += !inBox;
        }
    EXPECT_GT(covered, 0);
    EXPECT_EQ(stray, 0);
}

// The player sits on an earth; the cursor is far away. Contacts come from the separations of
// the positions before anyone moves, so the player scores the touch and then jumps to the
// cursor. (Separated after the motion, the touch would be missed; scored on the separations
// the list starts with, every pair would touch.)
TEST_F(KivraDocTest, ContactsAreScoredOnThePositionsBeforeAnyoneMoves) {
    CKivraDoc doc(SpritePictures{});
    CritterList& list = *doc.m_pCritters;
    doc.m_world.cursor = Vector2(3.0, 2.0);
    list(0)->position = Vector2(0.0, 0.0);
    list(1)->position = Vector2(0.1, 0.0);  // an earth: +1 a step of contact
    for (int i = 2; i < list.Count(); ++i)
        list(i)->position = Vector2(-3.5 + 0.7 * (i - 2), -2.5);

    doc.Step();
    EXPECT_EQ(list(0)->score, 1);
    EXPECT_EQ(list(0)->position.x, 3.0);
    EXPECT_EQ(list(0)->position.y, 2.0);

    doc.Step();
    EXPECT_EQ(list(0)->score, 1);
}

TEST_F(KivraDocTest, UpdateAllViewsReachesEveryAttachedViewOncePerStep) {
    CKivraDoc doc(set_.Pictures());
    CountingView first, second;
    doc.AddView(&first);
    doc.AddView(&second);
    doc.AddView(&first);  // attached once only
    doc.Step();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(first.lastSender, nullptr);

    doc.RemoveView(&first);
    doc.Step();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 2);
    doc.RemoveView(&second);
}

// --- SetUpDemo ----------------------------------------------------------------------------------

struct DemoCase {
    int id;
    int count;
    int wrap;
};

class SetUpDemoTest : public KivraDocTest, public testing::WithParamInterface<DemoCase> {};

TEST_P(SetUpDemoTest, RebuildsTheListAndKeepsWorldMappingPicturesAndPause) {
    const DemoCase& demo = GetParam();
    CKivraDoc doc(set_.Pictures());
    doc.m_world.SetRunSpeed(3.0);
    doc.m_world.cursor = Vector2(1.0, 2.0);
    doc.m_window.SetPixelSize(300, 200);
    doc.m_bRunning = false;
    doc.m_world.wrap = 1 - demo.wrap;
    const double dt = doc.m_world.dt;
    const MemoryBitmap* canvas = doc.m_pCanvas.get();
    const MemoryBitmap* background = doc.m_pBackground.get();

    doc.SetUpDemo(demo.id);

    EXPECT_EQ(doc.m_nDemo, demo.id);
    ASSERT_NE(doc.m_pCritters, nullptr);
    const CritterList& list = *doc.m_pCritters;
    EXPECT_EQ(list.Count(), demo.count);
    EXPECT_EQ(doc.CritterCount(), demo.count);
    EXPECT_EQ(doc.m_world.wrap, demo.wrap);
    EXPECT_EQ(list.Focus(), list(0));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list(i)->world, &doc.m_world);
        EXPECT_EQ(list(i)->score, 0);
    }

    EXPECT_EQ(doc.m_world.runSpeed, 3.0);
    EXPECT_EQ(doc.m_world.dt, dt);
    EXPECT_EQ(doc.m_world.cursor.x, 1.0);
    EXPECT_EQ(doc.m_world.cursor.y, 2.0);
    EXPECT_EQ(doc.m_window.pixelWidth, 300);
    EXPECT_EQ(doc.m_window.pixelHeight, 200);
    EXPECT_FALSE(doc.m_bRunning);
    EXPECT_EQ(doc.m_pCanvas.get(), canvas);
    EXPECT_EQ(doc.m_pBackground.get(), background);
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, SetUpDemoTest,
                         testing::Values(DemoCase{DEMO_MIXED, 14, 1}, DemoCase{DEMO_GRAVITY, 12, 1},
                                         DemoCase{DEMO_PENDULUM, 10, 0},
                                         DemoCase{DEMO_CHASE, 24, 0},
                                         DemoCase{DEMO_HOMEWORK, 13, 1},
                                         DemoCase{599, 24, 0}));  // any other id: Chase

TEST_F(KivraDocTest, SetUpDemoHandsTheSharedPicturesToTheNewCritters) {
    CKivraDoc doc(set_.Pictures());
    doc.SetUpDemo(DEMO_CHASE);
    const CritterList& list = *doc.m_pCritters;
    EXPECT_EQ(list(0)->image, &set_.Earth());
    EXPECT_EQ(list(8)->image, &set_.Ufo());
    EXPECT_EQ(list(16)->image, &set_.Sun());
}

// --- a larger screen
// -------------------------------------------------------------------------------

// The window went to a larger screen: canvas and background at its size, the loaded picture
// over the whole new background, the world and its history as they were. A size beyond the
// memory leaves both pictures, after the allocation box.
TEST_F(KivraDocTest, ResizeToScreenMakesBothPicturesAtTheNewSizeAndKeepsTheWorld) {
    CKivraDoc doc(set_.Pictures());
    doc.m_bKeepHistory = true;
    auto original = Bitmap::Create(2, 1, 32);
    Dc paint(original.get());
    paint.SetPixel(0, 0, kRed);
    paint.SetPixel(1, 0, kBlack);
    BackgroundPicture picture;
    ASSERT_TRUE(StretchedBackground(std::move(original), *doc.m_pBackground, picture));
    doc.SwapBackground(std::move(picture));
    for (int i = 0; i < 5; ++i)
        doc.StepOnce();
    const std::vector<Vector2> positions = Positions(*doc.m_pCritters);
    const std::int64_t last = doc.m_history.LastStep();
    {
        ScopedCanvasSize larger(2 * kCanvasWidth, 2 * kCanvasHeight);
        ASSERT_TRUE(doc.ResizeToScreen());
    }
    ASSERT_NE(doc.m_pCanvas->Picture(), nullptr);
    EXPECT_EQ(doc.m_pCanvas->Width(), 2 * kCanvasWidth);
    EXPECT_EQ(doc.m_pCanvas->Height(), 2 * kCanvasHeight);
    const Bitmap& background = *doc.m_pBackground->Picture();
    EXPECT_EQ(background.Width(), 2 * kCanvasWidth);
    EXPECT_EQ(background.PixelColor(kCanvasWidth - 1, 2 * kCanvasHeight - 1), kRed);
    EXPECT_EQ(background.PixelColor(kCanvasWidth, 0), kBlack);
    EXPECT_TRUE(doc.HasBackgroundPicture());
    EXPECT_TRUE(SamePositions(Positions(*doc.m_pCritters), positions));
    EXPECT_EQ(doc.m_history.LastStep(), last);
    doc.m_window.SetPixelSize(2 * kCanvasWidth, 2 * kCanvasHeight);
    doc.StepOnce();  // paints the whole grown region from the grown background
    EXPECT_EQ(doc.m_pCanvas->Picture()->PixelColor(2 * kCanvasWidth - 1, 0), kBlack);

    WarningCapture warnings;
    const MemoryBitmap* canvas = doc.m_pCanvas.get();
    {
        ScopedCanvasSize beyond(1 << 15, 1 << 14);
        EXPECT_FALSE(doc.ResizeToScreen());
    }
    ASSERT_FALSE(warnings.entries.empty());
    EXPECT_EQ(warnings.entries[0].caption, "Failure in Bitmap Allocation!");
    EXPECT_EQ(doc.m_pCanvas.get(), canvas);
    EXPECT_EQ(doc.m_pCanvas->Width(), 2 * kCanvasWidth);
    EXPECT_EQ(doc.m_pBackground->Width(), 2 * kCanvasWidth);
}

}  // namespace
