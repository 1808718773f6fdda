#include "tarvel/session/clock_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/presets.h"
#include "tarvel/session/tarvel_session.h"

namespace {

ScreenMetrics SmallScreen() {
    ScreenMetrics m;
    m.screenWidth = 64;
    m.screenHeight = 48;
    return m;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines the reader takes from a text: the header and the records 0 ... handCount (the
// setters take one hand past the active ones).
std::vector<std::string> TakenLines(const std::string& text, int handCount) {
    std::vector<std::string> lines = Lines(text);
    // Four header lines, counting the empty one the text starts with, then four lines a record: 5
    // active hands give 4 + 4 * 6 = 28 lines. The min keeps resize from padding a shorter text
    // with empty lines.
    lines.resize(std::min(lines.size(), static_cast<std::size_t>(4 + 4 * (handCount + 1))));
    return lines;
}

TEST(IsClockText, TakesTheHeaderAsTheReaderDoes) {
    struct Case {
        const char* text;
        bool clock;
    };
    // The words themselves do not matter, only their number: two words, a real, three words, an
    // integer, three words, an integer. Anything may follow after white space, but a number must
    // end cleanly, so "5x", "2.5" as a count and "0.06,File" all fail.
    const Case cases[] = {
        {"\nTimestep is 0.06\nFile handcount is 20\nActive handcount is 5", true},
        {"T i 0.5 a b c 3 d e f 2", true},
        {"  x y +1e-3\tp q r +20\r\np q r -4 Hand 0", true},
        {"a b inf c d e 1 f g h 1", true},
        {"", false},
        {"hello world", false},
        {"Timestep is fast File handcount is 20 Active handcount is 5", false},
        {"Timestep is 0.06 File handcount is 2.5 Active handcount is 5", false},
        {"Timestep is 0.06 File handcount is 20 Active handcount is", false},
        {"Timestep is 0.06 File handcount is 20 Active handcount is 5x", false},
        {"Timestep is 0.06,File handcount is 20 Active handcount is 5", false},
        {"Timestep is ++1 File handcount is 20 Active handcount is 5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsClockText(c.text), c.clock) << c.text;
}

class ClockTextTest : public ::testing::Test {
  protected:
    WarningCapture warnings;
    ScopedScreenMetrics screen{SmallScreen()};
};

// Text copied from one clock and pasted into another gives it the same figure: every line the
// reader takes is written back the same.
TEST_F(ClockTextTest, CopyThenPasteRoundTripsEveryPresetAndARandomClock) {
    // Type -1 stands for the random clock; the presets count from 0.
    for (int type = -1; type < kPresetCount; ++type) {
        SCOPED_TRACE(type);
        TarvelSession from(21, 64, 48);
        if (type < 0)
            from.clock.Randomize(RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_RATES | RANDOM_LENGTHS |
                                 RANDOM_PHASES);
        else
            from.clock.ApplyPreset(type);
        // The comparison below is text against text, so digits lost in writing this step do no
        // harm as long as the text reads back to the same text.
        from.clock.SetTimeStep(0.0123456789);
        const std::string text = ClockFileText(from.clock);

        TarvelSession to(22, 64, 48);
        // Moves the view off its fitted state; otherwise the check that pasting fits it again
        // could pass without any fitting.
        to.view.Zoom(3.0, 3.0, 0.1);
        const std::vector<Hand> hands = to.clock.hands;
        ASSERT_EQ(PasteClockText(to, text), ClockTextResult::kApplied);
        EXPECT_EQ(TakenLines(ClockFileText(to.clock), from.clock.handCount),
                  TakenLines(text, from.clock.handCount));
        EXPECT_EQ(to.clock.handCount, from.clock.handCount);
        // Colours are not in the text.
        for (std::size_t i = 0; i < hands.size(); ++i)
            EXPECT_EQ(to.clock.hands[i].color, hands[i].color);
        // As after Open: the trace restarted, the view fitted.
        EXPECT_EQ(to.clock.time, 0.0);
        // Fitting a copy of the view must leave its half width alone, which holds only if the
        // paste has already fitted it.
        WorldWindow fitted = to.view;
        to.clock.FitView(fitted);
        EXPECT_EQ(to.view.halfWidth, fitted.halfWidth);
        EXPECT_EQ(to.view.center.x, 0.0);
        // One step of the history.
        EXPECT_EQ(to.history.UndoCount(), 1);

        // A second paste changes nothing more.
        const std::string once = ClockFileText(to.clock);
        // The clock already holds these values, so the undo count stays at 1.
        ASSERT_EQ(PasteClockText(to, text), ClockTextResult::kApplied);
        EXPECT_EQ(ClockFileText(to.clock), once);
        EXPECT_EQ(to.history.UndoCount(), 1);
        EXPECT_TRUE(warnings.entries.empty());
    }
}

TEST_F(ClockTextTest, TextThatIsNoClockChangesNothingAndSaysSo) {
    // The last text gets as far as a valid time step and three more words, then has "here" where
    // the first count belongs.
    const std::string texts[] = {"", "hello", "Timestep is 0.06 and more words here"};
    for (const std::string& text : texts) {
        TarvelSession session(4, 64, 48);
        session.view.Zoom(1.0, 1.0, 0.5);
        // Ten ticks and the zoom give the session a time and a view that a stray restart or fit
        // would visibly change.
        for (int i = 0; i < 10; ++i)
            session.Tick();
        const std::string before = ClockFileText(session.clock);
        const double time = session.clock.time;
        const double halfWidth = session.view.halfWidth;
        // The capture is shared by all rounds of the loop, so the box from the previous text has
        // to go before the exact comparison.
        warnings.entries.clear();
        EXPECT_EQ(PasteClockText(session, text), ClockTextResult::kNotAClock);
        EXPECT_EQ(warnings.entries, (std::vector<WarningCapture::Entry>{
                                        {"Paste Clock", "The clipboard holds no clock.", false}}));
        EXPECT_EQ(ClockFileText(session.clock), before);
        EXPECT_EQ(session.clock.time, time);
        EXPECT_EQ(session.view.halfWidth, halfWidth);
        EXPECT_FALSE(session.history.CanUndo());
    }
}

// Longer than any parameter file is read: refused as Open refuses such a file, with the cause.
TEST_F(ClockTextTest, TextLongerThanAFileIsRefusedAsOpenRefusesIt) {
    TarvelSession session(4, 64, 48);
    std::string text = "\nTimestep is 0.5\nFile handcount is 1\nActive handcount is 1\n";
    text.resize(kMaxClockFileBytes + 1, ' ');
    const std::string before = ClockFileText(session.clock);
    EXPECT_EQ(PasteClockText(session, text), ClockTextResult::kTooLong);
    EXPECT_EQ(warnings.entries,
              (std::vector<WarningCapture::Entry>{
                  {"Clipboard",
                   "The clipboard holds 65 MB of text, more than a clock's parameter file can be "
                   "(64 MB).",
                   false}}));
    EXPECT_EQ(ClockFileText(session.clock), before);
    EXPECT_FALSE(session.history.CanUndo());
}

// A clock whose trace would be too long is refused with the words Open has for such a file; one
// that stops early is pasted as far as it goes, and the warning says where it stopped.
TEST_F(ClockTextTest, PastedValuesTooSlowOrCutShortAreReported) {
    TarvelSession session(4, 64, 48);
    const std::string before = ClockFileText(session.clock);
    EXPECT_EQ(PasteClockText(session,
                             "\nTimestep is 0.003\nFile handcount is 1\nActive "
                             "handcount is 1\nHand 0\nLength 1\nRate 1e-07\nPhase 0"),
              ClockTextResult::kRefused);
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].caption, "Clipboard");
    EXPECT_EQ(warnings.entries[0].text,
              TraceTooLongText(std::trunc(6.2831852 / 1e-7 / 0.003),
                               "Nothing was pasted; the clock goes on as it was."));
    EXPECT_EQ(ClockFileText(session.clock), before);
    EXPECT_FALSE(session.history.CanUndo());

    warnings.entries.clear();
    EXPECT_EQ(PasteClockText(session,
                             "\nTimestep is 0.5\nFile handcount is 2\nActive handcount "
                             "is 2\nHand 0\nLength 2"),
              ClockTextResult::kApplied);
    EXPECT_EQ(warnings.entries,
              (std::vector<WarningCapture::Entry>{
                  {"Clipboard", "The clipboard ends at line 6, inside hand 0: hand 1 was kept.",
                   false}}));
    EXPECT_EQ(session.clock.timeStep, 0.5);
    EXPECT_EQ(session.clock.hands[0].length, 2.0);
    EXPECT_TRUE(session.history.CanUndo());
}

TEST_F(ClockTextTest, PasteIsUndoneBitForBit) {
    TarvelSession session(4, 64, 48);
    const std::vector<Hand> hands = session.clock.hands;
    const double timeStep = session.clock.timeStep;
    // Reads as time step 2, file count 3 and active count 2, followed by a single record for hand
    // 0 with 7 as its rate. Fewer records than the header announces are still accepted.
    ASSERT_EQ(PasteClockText(session, "a b 2 c d e 3 f g h 2 H 0 L 0.5 R 7 P 1"),
              ClockTextResult::kApplied);
    EXPECT_EQ(session.clock.hands[0].rate, 7.0);
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.clock.hands == hands);
    EXPECT_EQ(session.clock.timeStep, timeStep);
}

}  // namespace
