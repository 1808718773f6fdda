#include "tarvel/session/hand_edits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/screen_metrics.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/session/tarvel_session.h"

namespace {

ScreenMetrics SmallScreen() {
    ScreenMetrics m;
    m.screenWidth = 64;
    m.screenHeight = 48;
    return m;
}

class HandEditsTest : public testing::Test {
  protected:
    HandEditsTest() : screen_(SmallScreen()), session_(5, 64, 48) {}

    ScopedScreenMetrics screen_;
    TarvelSession session_;
};

// Each edit is one named step of the history; undo brings the hands back to the bit.
TEST_F(HandEditsTest, EachEditIsOneNamedStep) {
    TarvelClock& clock = session_.clock;
    struct Case {
        const char* name;
        std::function<bool()> edit;
        std::function<void()> check;
    };
    const std::vector<Hand> start = clock.hands;
    const Case cases[] = {
        {"Length of Hand 1", [&] { return ApplyHandCell(session_, 1, HandColumn::kLength, "2.5"); },
         [&] { EXPECT_EQ(clock.hands[1].length, 2.5); }},
        {"Rate of Hand 2", [&] { return ApplyHandCell(session_, 2, HandColumn::kRate, "-7"); },
         [&] { EXPECT_EQ(clock.hands[2].rate, -7.0); }},
        {"Phase of Hand 0", [&] { return ApplyHandCell(session_, 0, HandColumn::kPhase, "0.5"); },
         [&] { EXPECT_EQ(clock.hands[0].phase, 0.5 * 3.1415926); }},
        {"Color of Hand 3",
         [&] { return ApplyHandCell(session_, 3, HandColumn::kColor, "#FF8000"); },
         [&] { EXPECT_EQ(clock.hands[3].color, 0x0080FFu); }},
        {"Add Hand", [&] { return AddHand(session_); },
         [&] {
             EXPECT_EQ(clock.handCount, 6);
             EXPECT_EQ(clock.hands[5], start[5]);
         }},
        {"Remove Hand 1", [&] { return RemoveHand(session_, 1); },
         [&] {
             EXPECT_EQ(clock.handCount, 4);
             EXPECT_EQ(clock.hands[1], start[2]);
             EXPECT_EQ(clock.hands[3], start[4]);
             EXPECT_EQ(clock.hands[4], start[1]);  // the first inactive record now
         }},
        {"Move Hand 2 Up", [&] { return MoveHand(session_, 2, -1); },
         [&] {
             EXPECT_EQ(clock.hands[1], start[2]);
             EXPECT_EQ(clock.hands[2], start[1]);
         }},
        {"Move Hand 0 Down", [&] { return MoveHand(session_, 0, 1); },
         [&] { EXPECT_EQ(clock.hands[1], start[0]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.edit());
        c.check();
        EXPECT_EQ(session_.history.UndoCount(), 1);
        EXPECT_EQ(session_.history.UndoName(), c.name);
        EXPECT_EQ(clock.markCount(), 1);  // the trace restarted
        ASSERT_TRUE(session_.Undo());
        EXPECT_EQ(clock.hands, start);
        EXPECT_EQ(clock.handCount, 5);
        session_.history.Clear();
    }
}

// Moving hands along the chain keeps the figure; the selection follows the hand it showed.
TEST_F(HandEditsTest, MovingAHandKeepsTheFigureAndTheSelection) {
    TarvelClock& clock = session_.clock;
    clock.SelectHand(3);
    const FigureInfo before = AnalyzeFigure(clock);
    ASSERT_TRUE(MoveHand(session_, 3, 1));
    EXPECT_EQ(clock.selectedHand, 4);
    EXPECT_EQ(AnalyzeFigure(clock), before);
    ASSERT_TRUE(MoveHand(session_, 4, -1));
    EXPECT_EQ(clock.selectedHand, 3);
}

TEST_F(HandEditsTest, EditsThatCannotBeMadeChangeNothing) {
    TarvelClock& clock = session_.clock;
    const std::vector<Hand> start = clock.hands;
    EXPECT_FALSE(ApplyHandCell(session_, 5, HandColumn::kLength, "1"));  // not active
    EXPECT_FALSE(ApplyHandCell(session_, -1, HandColumn::kRate, "1"));
    EXPECT_FALSE(ApplyHandCell(session_, 0, HandColumn::kColor, "red"));
    EXPECT_FALSE(ApplyHandCell(session_, 0, HandColumn::kColor, "#12345"));
    EXPECT_FALSE(MoveHand(session_, 0, -1));
    EXPECT_FALSE(MoveHand(session_, 4, 1));
    EXPECT_FALSE(MoveHand(session_, 1, 2));
    EXPECT_FALSE(RemoveHand(session_, 5));
    ASSERT_TRUE(clock.SetHandCount(1));
    EXPECT_FALSE(RemoveHand(session_, 0));  // the last hand stays
    EXPECT_EQ(clock.hands, start);
    EXPECT_FALSE(session_.history.CanUndo());
}

TEST_F(HandEditsTest, CellTexts) {
    TarvelClock& clock = session_.clock;
    clock.hands[0] = Hand{0x0080FF, -2.0, 1.25, 3.1415926 / 4};
    EXPECT_EQ(HandCellText(clock, 0, HandColumn::kLength), "1.250");
    EXPECT_EQ(HandCellText(clock, 0, HandColumn::kRate), "-2.000");
    EXPECT_EQ(HandCellText(clock, 0, HandColumn::kPhase), "0.250");
    EXPECT_EQ(HandCellText(clock, 0, HandColumn::kColor), "#FF8000");
    EXPECT_EQ(HandCellText(clock, 5, HandColumn::kLength), "");
    EXPECT_EQ(std::string(HandColumnTitle(HandColumn::kPhase)), "Phase (\xC3\x97 \xCF\x80)");
}

}  // namespace
