#include "tarvel/session/clock_history.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/random.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/hand.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"

namespace {

ScreenMetrics SmallScreen() {
    ScreenMetrics m;
    m.screenWidth = 64;
    m.screenHeight = 48;
    return m;
}

// Compares the bit patterns, which is stricter than == for zeros, where 0.0 equals -0.0, and also
// lets a NaN match the same NaN.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every field of every hand record, to the bit.
::testing::AssertionResult SameHands(const TarvelClock& a, const TarvelClock& b) {
    // The record counts must match, inactive hands included, so an undo of a growth has to take
    // the added records away again.
    if (a.hands.size() != b.hands.size())
        return ::testing::AssertionFailure() << a.hands.size() << " vs " << b.hands.size();
    for (std::size_t i = 0; i < a.hands.size(); ++i) {
        const Hand& p = a.hands[i];
        const Hand& q = b.hands[i];
        if (p.color != q.color || !SameBits(p.rate, q.rate) || !SameBits(p.length, q.length) ||
            !SameBits(p.phase, q.phase))
            return ::testing::AssertionFailure() << "hand " << i;
    }
    return ::testing::AssertionSuccess();
}

// The clock as a Reset of the given one leaves it: time 0, tips and the one-mark trace.
TarvelClock ResetCopy(const TarvelClock& clock) {
    // Works on a copy, so the caller's clock and its trace stay as they are.
    TarvelClock copy = clock;
    copy.Reset();
    return copy;
}

::testing::AssertionResult SameTrace(const TarvelClock& a, const TarvelClock& b) {
    if (a.time != b.time || a.markCapacity != b.markCapacity || a.marks != b.marks ||
        a.tips != b.tips)
        return ::testing::AssertionFailure() << "time " << a.time << " vs " << b.time;
    return ::testing::AssertionSuccess();
}

class ClockHistoryTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the warning capture and the
    // screen size are in place for the whole life of the session.
    WarningCapture warnings;
    ScopedScreenMetrics screen{SmallScreen()};
    TarvelSession session{5, 64, 48};

    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            session.Tick();
    }
};

// The changes the program makes to a clock and its view, each as the model calls it.
struct Change {
    const char* name;
    std::function<void(TarvelSession&)> apply;
};

// Setters that do not restart the trace are followed by Reset, and changes of the whole figure by
// FitView, so that one step has to cover both the clock and the view.
const Change kChanges[] = {
    {"time step", [](TarvelSession& s) { s.clock.SetTimeStep(0.5); }},
    {"hand count up", [](TarvelSession& s) { s.clock.SetHandCount(9); }},
    {"hand count past the capacity", [](TarvelSession& s) { s.clock.SetHandCount(26); }},
    {"selection", [](TarvelSession& s) { s.clock.SelectHand(3); }},
    {"length",
     [](TarvelSession& s) {
         s.clock.SetLength(2, 0.125);
         s.clock.Reset();
     }},
    {"randomize everything",
     [](TarvelSession& s) {
         s.clock.Randomize(RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_RATES | RANDOM_LENGTHS |
                           RANDOM_PHASES);
         s.clock.FitView(s.view);
     }},
    {"rearrange", [](TarvelSession& s) { s.clock.Permute(); }},
    {"preset",
     [](TarvelSession& s) {
         s.clock.ApplyPreset(3);
         s.clock.FitView(s.view);
     }},
    {"zoom", [](TarvelSession& s) { s.view.ZoomAtPixel(10, 7, 0.6666666666666666); }},
    {"keep aspect off", [](TarvelSession& s) { s.view.SetKeepAspect(0); }},
    {"style", [](TarvelSession& s) { s.clock.SetDisplayStyle(DISPLAY_PIES); }},
    {"erase off", [](TarvelSession& s) { s.clock.eraseOldImages = 0; }},
};

// Undo puts back every setting to the bit and restarts the trace as Reset does; Redo brings the
// change back the same way.
TEST_F(ClockHistoryTest, UndoAndRedoRestoreEachKindOfChange) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        TarvelSession s(11, 64, 48);
        // Moves the view away from its starting window, so that an undo that put back a default
        // view would be noticed.
        s.view.Zoom(0.5, -0.25, 0.8);
        for (int i = 0; i < 30; ++i)
            s.Tick();
        const TarvelClock before = s.clock;
        const WorldWindow beforeView = s.view;
        {
            // The step is complete only when this object is destroyed, so the inner block has to
            // end before the history is looked at.
            const ClockChange change(s);
            c.apply(s);
        }
        // Ticks move the clock on but are not changes: the history still holds one step
        // afterwards.
        for (int i = 0; i < 7; ++i)
            s.Tick();
        const TarvelClock after = s.clock;
        const WorldWindow afterView = s.view;
        ASSERT_EQ(s.history.UndoCount(), 1);
        const std::uint64_t changes = s.changeCount;

        ASSERT_TRUE(s.Undo());
        EXPECT_TRUE(SameHands(s.clock, before));
        // The outer parentheses are needed because the macro would otherwise split its argument at
        // the comma inside the braces.
        EXPECT_TRUE((ClockState{before, beforeView}.SameSettings(s.clock, s.view)));
        EXPECT_TRUE(SameTrace(s.clock, ResetCopy(before)));
        // An undo counts as a change of the session too, so the counter goes up and does not
        // return to its old value.
        EXPECT_EQ(s.changeCount, changes + 1);
        EXPECT_FALSE(s.history.CanUndo());

        ASSERT_TRUE(s.Redo());
        EXPECT_TRUE(SameHands(s.clock, after));
        EXPECT_TRUE((ClockState{after, afterView}.SameSettings(s.clock, s.view)));
        EXPECT_TRUE(SameTrace(s.clock, ResetCopy(after)));
        EXPECT_FALSE(s.history.CanRedo());
        EXPECT_TRUE(warnings.entries.empty());
    }
}

TEST_F(ClockHistoryTest, ChangeThatChangesNothingLeavesNoStep) {
    Run(5);
    {
        const ClockChange change(session);
        // Time and marks differ after this Reset, but they take no part in the comparison of
        // settings.
        session.clock.Reset();  // the trace is no setting
        session.clock.Randomize(0);
    }
    {
        const ClockChange change(session);
        session.clock.SetHandCount(0);  // refused
    }
    EXPECT_FALSE(session.history.CanUndo());
    EXPECT_EQ(session.changeCount, 0u);
    EXPECT_FALSE(session.Undo());
    EXPECT_FALSE(session.Redo());
}

TEST_F(ClockHistoryTest, StepsGoBackInOrderAndANewChangeDropsTheRedoList) {
    // Holds the start and the clock after each preset: states[0] to states[3].
    std::vector<TarvelClock> states{session.clock};
    for (int type : {1, 4, 6}) {
        const ClockChange change(session);
        session.clock.ApplyPreset(type);
        states.push_back(session.clock);
    }
    // Three changes were made, so the first undo leads to states[2] and the third back to the
    // start.
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(session.Undo());
        EXPECT_TRUE(SameHands(session.clock, states[static_cast<std::size_t>(i)]));
    }
    EXPECT_FALSE(session.Undo());
    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    EXPECT_TRUE(SameHands(session.clock, states[2]));
    EXPECT_EQ(session.history.RedoCount(), 1);

    {
        // Two steps are undoable and one redoable at this point. The new change drops the redo
        // step and adds its own, which makes 3 undo steps.
        const ClockChange change(session);
        session.clock.SetTimeStep(1.0);
    }
    EXPECT_FALSE(session.history.CanRedo());
    EXPECT_EQ(session.history.UndoCount(), 3);
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(SameHands(session.clock, states[2]));
    EXPECT_EQ(session.clock.timeStep, states[2].timeStep);
}

// Capturing sets the trace aside only for the copy: the running clock keeps it, and the state
// holds none.
TEST_F(ClockHistoryTest, CaptureLeavesTheTraceWhereItIs) {
    // Gives the clock a trace worth losing, so that a capture that moved the marks out and did not
    // return them would be caught.
    Run(40);
    const std::vector<PlotPoint> marks = session.clock.marks;
    const ClockState state = CaptureState(session.clock, session.view);
    EXPECT_EQ(session.clock.marks, marks);
    EXPECT_TRUE(state.clock.marks.empty());
    EXPECT_EQ(state.clock.time, session.clock.time);
    EXPECT_TRUE(state.SameSettings(session.clock, session.view));
}

// The window's size is not a step: a state put back keeps the view's present pixel size, with
// the scales worked out for it.
TEST_F(ClockHistoryTest, RestoreKeepsThePresentPixelSize) {
    const ClockState before = CaptureState(session.clock, session.view);
    // Both the window shown and the pixel size change after the capture; only the first may come
    // back.
    session.view.Zoom(1.0, 1.0, 0.5);
    session.view.SetPixelSize(200, 90);
    RestoreState(before, session.clock, session.view);

    // The expected view is the old one resized in the ordinary way, so restoring must give the
    // same scales as a resize would.
    WorldWindow expected = before.view;
    expected.SetPixelSize(200, 90);
    EXPECT_EQ(session.view.pixelWidth, 200);
    EXPECT_TRUE((ClockState{session.clock, expected}.SameSettings(session.clock, session.view)));
}

TEST_F(ClockHistoryTest, UndoClearsTheCanvas) {
    {
        const ClockChange change(session);
        session.clock.SetDisplayStyle(DISPLAY_HANDS);
    }
    Run(3);
    ASSERT_TRUE(session.Undo());
    // The picture is read straight after Undo, before another tick, so the restored clock must not
    // have been drawn yet.
    const Bitmap& picture = *session.canvas.Picture();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            ASSERT_EQ(picture.PixelColor(x, y), kBlack) << x << "," << y;
    }
}

// As many steps as the byte limit holds, the oldest going first; the limit counts both lists.
TEST_F(ClockHistoryTest, ByteLimitDropsTheOldestSteps) {
    // The changes below keep the number of hand records, so each state takes this many bytes and
    // the limit of 3 * one holds exactly three.
    const std::size_t one = CaptureState(session.clock, session.view).Bytes();
    session.history.SetByteLimit(3 * one);
    std::vector<double> steps;
    for (int i = 0; i < 6; ++i) {
        const ClockChange change(session);
        // Notes the value before the change, which is what undoing that step brings back.
        steps.push_back(session.clock.timeStep);
        session.clock.SetTimeStep(0.1 + 0.1 * i);
    }
    EXPECT_EQ(session.history.UndoCount(), 3);
    EXPECT_LE(session.history.Bytes(), 3 * one);
    while (session.Undo()) {
    }
    // Of the steps 0 to 5 the last three are kept, so the undo ends at the value from before
    // change 3.
    EXPECT_EQ(session.clock.timeStep, steps[3]);
    EXPECT_EQ(session.history.RedoCount(), 3);

    // Lowering the limit applies at once: undo states first, then the farthest redo states.
    session.history.SetByteLimit(2 * one);
    // The redo states hold the time steps set by changes 3, 4 and 5. The one of change 5 is
    // farthest away and is dropped.
    EXPECT_EQ(session.history.RedoCount(), 2);
    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    // Spelled as in the loop with i = 4, so that the exact comparison sees the same rounding.
    EXPECT_EQ(session.clock.timeStep, 0.1 + 0.1 * 4);
    EXPECT_FALSE(session.history.CanRedo());
}

// A clock larger than the whole limit cannot be undone, and takes nothing with it but the steps
// it pushes out.
TEST_F(ClockHistoryTest, StateLargerThanTheLimitIsNotKept) {
    const std::size_t one = CaptureState(session.clock, session.view).Bytes();
    session.history.SetByteLimit(2 * one);
    {
        const ClockChange change(session);
        session.clock.SetTimeStep(0.2);
    }
    {
        const ClockChange change(session);
        // This step stores the clock from before the growth, which is still small and fits.
        ASSERT_TRUE(session.clock.SetHandCount(400));
    }
    {
        // Only now does the clock with 400 hands become a state to keep. It exceeds the limit by
        // itself, so the two older steps are dropped for it and then it goes too.
        const ClockChange change(session);
        session.clock.SetTimeStep(0.3);
    }
    EXPECT_EQ(session.history.UndoCount(), 0);
    EXPECT_EQ(session.history.Bytes(), 0u);
    EXPECT_TRUE(warnings.entries.empty());
}

TEST(ClockHistory, ClearEmptiesBothLists) {
    WarningCapture warnings;
    const ScopedScreenMetrics screen(SmallScreen());
    TarvelSession session(2, 64, 48);
    for (int i = 0; i < 3; ++i) {
        const ClockChange change(session);
        session.clock.SetTimeStep(0.2 * (i + 1));
    }
    // Leaves two undo steps and one redo step, so that Clear has something to remove from both
    // lists.
    ASSERT_TRUE(session.Undo());
    session.history.Clear();
    EXPECT_FALSE(session.history.CanUndo());
    EXPECT_FALSE(session.history.CanRedo());
    EXPECT_EQ(session.history.Bytes(), 0u);
}

}  // namespace

namespace {

// Each step keeps the name of its change through undo and redo.
TEST(ClockHistoryNames, StepsKeepTheNamesOfTheirChanges) {
    TarvelSession session(3, 64, 48);
    {
        const ClockChange change(session, "Preset Square");
        session.clock.ApplyPreset(3);
    }
    {
        const ClockChange change(session, "Rate");
        session.clock.SetRate(0, 4.0);
        session.clock.Reset();
    }
    ClockHistory& history = session.history;
    EXPECT_EQ(history.UndoName(), "Rate");
    EXPECT_EQ(history.RedoName(), "");
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(history.UndoName(), "Preset Square");
    EXPECT_EQ(history.RedoName(), "Rate");
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(history.UndoName(), "");
    EXPECT_EQ(history.RedoName(), "Preset Square");
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(history.UndoName(), "Preset Square");
    EXPECT_EQ(history.RedoName(), "Rate");
}

}  // namespace
