#include "tarvel/clock/clock_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder_test.h"

namespace {

// The seed is set before the constructor runs, so two clocks from the same seed start equal. Tests
// that read a few records and then compare the text of all 20 hands depend on this, because the
// unread hands must match too.
TarvelClock NewClock(std::uint32_t seed = 1946) {
    SeedRandom(seed);
    return TarvelClock(5);
}

// The file holds no colours, so comparing ClockFileText cannot show a changed one; tests compare
// this list as well.
std::vector<Color> Colors(const TarvelClock& clock) {
    std::vector<Color> colors;
    for (const Hand& hand : clock.hands)
        colors.push_back(hand.color);
    return colors;
}

// The written form of a file with the given counts and records.
struct Record {
    double length, rate, phase;
};
// The time step is passed as text so that a test controls its exact spelling. The counts are
// written as given and need not match records.size(), which is how tests ask for far too many
// hands or leave the records out.
std::string FileText(const std::string& timeStep, int fileCount, int activeCount,
                     const std::vector<Record>& records) {
    std::string text = "\nTimestep is " + timeStep + "\nFile handcount is " +
                       std::to_string(fileCount) + "\nActive handcount is " +
                       std::to_string(activeCount);
    // The labels take 27 characters, the hand number at most 20 and each %.6g value at most 13, so
    // a record needs no more than 86 of the 128.
    char line[128];
    for (std::size_t j = 0; j < records.size(); ++j) {
        std::snprintf(line, sizeof line, "\nHand %zu\nLength %.6g\nRate %.6g\nPhase %.6g", j,
                      records[j].length, records[j].rate, records[j].phase);
        text += line;
    }
    return text;
}

// count records of the given length, rate 1 + j (firstRate for the first) and phase 0.1.
std::vector<Record> Records(int count, double length, double firstRate = 1.0) {
    // Rates differ from hand to hand so that a test can tell which record reached which hand: hand
    // 22 must end up with rate 23.
    std::vector<Record> records;
    for (int j = 0; j < count; ++j)
        records.push_back({length, j == 0 ? firstRate : 1.0 + j, 0.1});
    return records;
}

// --- Writing ------------------------------------------------------------------------------------

TEST(ClockFile, LinePresetGivesTheDocumentedLines) {
    TarvelClock clock = NewClock();
    clock.ApplyPreset(0);
    const std::string text = ClockFileText(clock);

    // The text begins with a line break, so splitting it gives an empty first line.
    std::vector<std::string> expected = {"", "Timestep is 0.06", "File handcount is 20",
                                         "Active handcount is 5"};
    for (int j = 0; j < 20; ++j) {
        // The integer division pairs the hands: 0, 1, 2, 3 get 1, -1, 2, -2, and hand 19 gets -10.
        const int rate = j % 2 == 0 ? j / 2 + 1 : -(j / 2 + 1);
        expected.push_back("Hand " + std::to_string(j));
        expected.push_back("Length 1");
        expected.push_back("Rate " + std::to_string(rate));
        expected.push_back("Phase 0");
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only lines ended by a break are collected here. The remainder is added after the loop, so a
    // break at the end of the text would show up as an extra empty line.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    EXPECT_EQ(lines, expected);
    // Four lines of heading, the empty one included, and four for each of the 20 hands.
    EXPECT_EQ(lines.size(), 84u);
    EXPECT_EQ(lines.back(), "Phase 0");  // no line break after the last line
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(ClockFile, RealsAreWrittenWithSixSignificantDigits) {
    // The cases cover the switch to exponent form: 0.000123456 is still written out, while
    // -1.23456789e-5 is not. Trailing zeros are dropped, so 1000.0 becomes "1000".
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.06, "0.06"},
                 {6.2831852, "6.28319"},
                 {-1.0 / 3.0, "-0.333333"},
                 {1000.0, "1000"},
                 {1e-8, "1e-08"},
                 {-1.23456789e-5, "-1.23457e-05"},
                 {0.000123456, "0.000123456"},
                 {123456.7, "123457"},
                 {0.0, "0"}};
    for (const auto& c : cases) {
        TarvelClock clock = NewClock();
        // The field is set directly because the reader's setters stop at 1000 and 123456.7 has to
        // reach the writer.
        clock.hands[3].length = c.value;
        const std::string text = ClockFileText(clock);
        // The labels on both sides make the whole number match; without "\nRate" the text "1000"
        // would also be found at the start of "1000.5".
        EXPECT_NE(text.find("\nHand 3\nLength " + std::string(c.text) + "\nRate"),
                  std::string::npos)
            << c.text;
    }
}

// --- Reading ------------------------------------------------------------------------------------

TEST(ClockFile, SavedTextReadsBackToSixSignificantDigits) {
    TarvelClock clock = NewClock();
    clock.Randomize(RANDOM_HAND_COUNT | RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES);
    clock.SetTimeStep(0.0123456789);
    clock.SetHandCount(7);
    clock.SelectHand(4);
    const TarvelClock saved = clock;

    ApplyClockFileText(clock, ClockFileText(saved));
    // Rounding to six significant digits moves a value by at most 5e-6 of itself. Here
    // 0.0123456789 is written as 0.0123457, which is off by about 2.1e-8 where 6.2e-8 is allowed.
    EXPECT_NEAR(clock.timeStep, saved.timeStep, 5e-6 * saved.timeStep);
    EXPECT_EQ(clock.capacity(), saved.capacity());
    EXPECT_EQ(clock.handCount, saved.handCount);
    // The text holds no selection. The counts it sets, 20 and then 7, both keep hand 4 among the
    // active ones, so the selection stays.
    EXPECT_EQ(clock.selectedHand, 4);
    // The bound includes handCount itself, because one record past the active hands is read: with
    // seven active, hands 0 to 7.
    for (int i = 0; i <= saved.handCount; ++i) {
        const Hand& a = clock.hands[i];
        const Hand& b = saved.hands[i];
        EXPECT_NEAR(a.length, b.length, 5e-6 * std::fabs(b.length)) << i;
        EXPECT_NEAR(a.rate, b.rate, 5e-6 * std::fabs(b.rate)) << i;
        EXPECT_NEAR(a.phase, b.phase, 5e-6 * std::fabs(b.phase)) << i;
    }
    EXPECT_EQ(Colors(clock), Colors(saved));
    // A value already rounded to six digits is written the same way again, so a second pass loses
    // nothing more.
    EXPECT_EQ(ClockFileText(clock), ClockFileText(saved));
    // Read back as a new trace.
    EXPECT_EQ(clock.time, 0.0);
    EXPECT_EQ(clock.markCount(), 1);
}

// Only the text of source reaches clock. Colours, display style, erase flag and preset number are
// not part of it and must therefore stay as they were, even for the hands that are read.
TEST(ClockFile, FiveActiveOfTwentyTakesHandsZeroToFiveOnly) {
    TarvelClock source = NewClock(1);
    source.ApplyPreset(3);  // "Square"
    TarvelClock clock = NewClock(2);
    clock.SetDisplayStyle(DISPLAY_PIES);
    clock.eraseOldImages = 0;
    const TarvelClock before = clock;

    ApplyClockFileText(clock, ClockFileText(source));
    EXPECT_EQ(clock.handCount, 5);
    EXPECT_EQ(clock.capacity(), 20);
    for (int i = 0; i < 20; ++i) {
        const Hand& expected = i <= 5 ? source.hands[i] : before.hands[i];
        EXPECT_NEAR(clock.hands[i].length, expected.length, 1e-6) << i;
        EXPECT_NEAR(clock.hands[i].rate, expected.rate, 1e-6) << i;
        EXPECT_NEAR(clock.hands[i].phase, expected.phase, 1e-6) << i;
        EXPECT_EQ(clock.hands[i].color, before.hands[i].color) << i;
    }
    // The tips are those of the new hands.
    double x = 0.0;
    // Hand 5 was read but is not active, so it adds nothing to the tip. The time is 0 after
    // reading, so the rates play no part either.
    for (int i = 0; i < 5; ++i)
        x += clock.hands[i].length * std::cos(clock.hands[i].phase);
    EXPECT_NEAR(clock.LastTip().x, x, 1e-12);
    EXPECT_EQ(clock.displayStyle, DISPLAY_PIES);
    EXPECT_EQ(clock.eraseOldImages, 0);
    EXPECT_EQ(clock.presetType, before.presetType);
}

TEST(ClockFile, LabelsAndLineBreaksDoNotMatter) {
    const std::string written = FileText("0.5", 20, 3, Records(20, 2.5));
    // Label words are skipped by their number, not their spelling: "T i" stands for "Timestep is",
    // and the word of 1000 characters stands for "Active".
    std::string others = "T i 0.5\r\nF\th c 20\r\n" + std::string(1000, 'x') + " y z 3";
    // The number in a record must be there but does not choose the hand: records numbered 100, 99,
    // 98 and 97 go to hands 0 to 3.
    for (int j = 0; j < 20; ++j)
        others +=
            " # " + std::to_string(100 - j) + " L 2.5 R " + std::to_string(1 + j) + "\n\n\tP 0.1";
    others += "\r\n";

    // The reference clock is checked by value first; otherwise texts that all failed to load in
    // the same way would compare equal below.
    TarvelClock expected = NewClock();
    ApplyClockFileText(expected, written);
    EXPECT_EQ(expected.timeStep, 0.5);
    EXPECT_EQ(expected.handCount, 3);
    EXPECT_EQ(expected.hands[3].rate, 4.0);
    // Other label words, CR LF and tabs, a first line with blanks only or none at all, and a
    // UTF-8 byte-order mark before either.
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& text : {others, " \t \r\n" + others, written.substr(1), mark + written,
                                    mark + written.substr(1)}) {
        TarvelClock clock = NewClock();
        ApplyClockFileText(clock, text);
        EXPECT_EQ(ClockFileText(clock), ClockFileText(expected)) << text.substr(0, 20);
    }
}

TEST(ClockFile, ValuesAreClampedByTheSetters) {
    TarvelClock clock = NewClock();
    // Three records follow although five hands are active. Reading ends with the text, and what
    // came before is still applied.
    ApplyClockFileText(clock,
                       FileText("0", 20, 5, {{5000, -5000, 10}, {-5000, 5000, -10}, {1e-8, 0, 0}}));
    EXPECT_EQ(clock.timeStep, 0.003);
    EXPECT_EQ(clock.hands[0].length, 1000.0);
    EXPECT_EQ(clock.hands[0].rate, -1000.0);
    EXPECT_EQ(clock.hands[0].phase, 6.2831852);
    EXPECT_EQ(clock.hands[1].length, -1000.0);
    EXPECT_EQ(clock.hands[1].rate, 1000.0);
    EXPECT_EQ(clock.hands[1].phase, -6.2831852);
    // A tiny length lies within the range and is kept exactly, not rounded to zero.
    EXPECT_EQ(clock.hands[2].length, 1e-8);

    ApplyClockFileText(clock, FileText("7", 20, 5, {}));
    EXPECT_EQ(clock.timeStep, 6.0);
}

TEST(ClockFile, NumberFormsOfOtherWriters) {
    TarvelClock clock = NewClock();
    // Covers a leading plus, a three-digit exponent, a capital E and a point with no digit before
    // or after it. The exact comparisons show that 1e-008 and 1e-08 give the same double.
    ApplyClockFileText(clock,
                       "\nTimestep is +0.25\nFile handcount is +20\nActive handcount is 4"
                       "\nHand 0\nLength 1e-008\nRate 2E+000\nPhase .5"
                       "\nHand 1\nLength 1e-08\nRate -3.\nPhase 0.000");
    EXPECT_EQ(clock.timeStep, 0.25);
    EXPECT_EQ(clock.handCount, 4);
    EXPECT_EQ(clock.hands[0].length, 1e-8);
    EXPECT_EQ(clock.hands[0].rate, 2.0);
    EXPECT_EQ(clock.hands[0].phase, 0.5);
    EXPECT_EQ(clock.hands[1].length, 1e-8);
    EXPECT_EQ(clock.hands[1].rate, -3.0);
    EXPECT_EQ(clock.hands[1].phase, 0.0);
}

TEST(ClockFile, FileHandCountGrowsTheCapacityBeforeTheRecordsAreRead) {
    TarvelClock clock = NewClock();
    std::vector<Record> records = Records(25, 0.75);
    // With 22 active hands, records 0 to 22 are read. Hands 20 to 22 exist only once the file
    // count has raised the capacity from 20 to 25, so growing later would lose their records.
    ApplyClockFileText(clock, FileText("0.06", 25, 22, records));
    EXPECT_EQ(clock.capacity(), 25);
    EXPECT_EQ(clock.handCount, 22);
    for (int i = 0; i <= 22; ++i) {
        EXPECT_EQ(clock.hands[i].length, 0.75) << i;
        EXPECT_EQ(clock.hands[i].rate, 1.0 + i) << i;
    }
    // Beyond the active hands plus one, the new hands keep their default rates.
    EXPECT_EQ(clock.hands[23].rate, -12.0);
    // The default for hand 24 is 24 / 2 + 1 = 13; its record, had it been read, would have given
    // 25.
    EXPECT_EQ(clock.hands[24].rate, 13.0);
}

// A file whose values make a clock with too long a trace loads nothing: the clock keeps its
// values, time and trace. Only the clock the whole file makes is judged: a small time step read
// first, while the slow rates of the clock before are still in place, is taken.
TEST(ClockFile, ValuesNeedingATraceBeyondTheBoundLoadNothing) {
    TarvelClock clock = NewClock();
    clock.SetTimeStep(6.0);
    clock.ChangeAsOne([&] {
        clock.SetRate(0, 0.00001);  // 6.2831852 / 0.00001 / 6 is about 104720 marks
        clock.Reset();
    });
    clock.Step();
    const TarvelClock before = clock;
    WarningCapture capture;

    // Rate 1e-7 with step 0.003: about 2e10 marks.
    EXPECT_EQ(ApplyClockFileText(clock, FileText("0.003", 25, 3, Records(25, 2.0, 0.0000001)))
                  .refusedTrace,
              std::trunc(6.2831852 / 0.0000001 / 0.003));
    EXPECT_EQ(ClockFileText(clock), ClockFileText(before));
    EXPECT_EQ(clock.capacity(), 20);
    EXPECT_EQ(clock.hands, before.hands);
    EXPECT_EQ(clock.tips, before.tips);
    EXPECT_EQ(clock.time, before.time);
    EXPECT_EQ(clock.marks, before.marks);
    EXPECT_EQ(clock.markCapacity, before.markCapacity);
    EXPECT_TRUE(capture.entries.empty());  // the caller says why

    EXPECT_EQ(ApplyClockFileText(clock, FileText("0.003", 5, 5, Records(5, 1.0))).refusedTrace,
              std::nullopt);
    EXPECT_EQ(clock.timeStep, 0.003);
    EXPECT_EQ(clock.hands[0].rate, 1.0);
    EXPECT_EQ(clock.markCount(), 1);
}

// Each case starts from the same clock and shows how far the values of a broken text are
// applied: everything before the first missing or non-number word, nothing from it on.
TEST(ClockFile, ReadingStopsAtTheFirstMissingOrBadNumber) {
    // The three steps give the trace something to lose, so that its restart can be seen in each
    // case.
    TarvelClock start = NewClock();
    for (int n = 0; n < 3; ++n)
        start.Step();
    const double kept = std::numeric_limits<double>::quiet_NaN();  // "as before"
    // A word counts as a number only as a whole: "3.0" is no count, and "1.5abc" does not set the
    // length to 1.5. Values are applied one by one, so a record that breaks off after its length
    // still changes that length.
    const struct {
        const char* name;
        std::string text;
        double timeStep;
        int handCount;  // -1: as before
        double length0, rate0, length1;
        double phase0 = std::numeric_limits<double>::quiet_NaN();
    } cases[] = {
        {"empty", "", kept, -1, kept, kept, kept},
        {"labels only", "\nTimestep is", kept, -1, kept, kept, kept},
        {"time step only", "\nTimestep is 0.5", 0.5, -1, kept, kept, kept},
        {"decimal comma", "\nTimestep is 0,5\nFile handcount is 20", kept, -1, kept, kept, kept},
        {"bad file count", "\nTimestep is 0.5\nFile handcount is many\nActive handcount is 3", 0.5,
         -1, kept, kept, kept},
        // The file count (20) is a hand count too.
        {"count as real", "\nTimestep is 0.5\nFile handcount is 20\nActive handcount is 3.0", 0.5,
         20, kept, kept, kept},
        {"count out of range",
         "\nTimestep is 0.5\nFile handcount is 20\nActive handcount is 99999999999", 0.5, 20, kept,
         kept, kept},
        {"ends in a record",
         "\nTimestep is 0.5\nFile handcount is 20\nActive handcount is 3\nHand 0\nLength 2\nRate",
         0.5, 3, 2.0, kept, kept},
        {"number with text after it",
         "\nTimestep is 0.5\nFile handcount is 20\nActive handcount is 3\nHand 0\nLength 1.5abc"
         "\nRate 7\nPhase 0\nHand 1\nLength 2",
         0.5, 3, kept, kept, kept},
        {"hand number not a number",
         "\nTimestep is 0.5\nFile handcount is 20\nActive handcount is 3\nHand 0\nLength 2\nRate "
         "3\nPhase 1\nHand one\nLength 4",
         0.5, 3, 2.0, 3.0, kept, 1.0},
        {"real out of range",
         "\nTimestep is 0.5\nFile handcount is 20\nActive handcount is 3\nHand 0\nLength 1e999",
         0.5, 3, kept, kept, kept},
    };
    // NaN never equals itself, so "as before" has to be recognised with isnan and replaced by the
    // old value before comparing.
    auto expectValue = [](double actual, double expected, double before, const char* name) {
        EXPECT_EQ(actual, std::isnan(expected) ? before : expected) << name;
    };
    for (const auto& c : cases) {
        TarvelClock clock = start;
        ApplyClockFileText(clock, c.text);
        expectValue(clock.timeStep, c.timeStep, start.timeStep, c.name);
        EXPECT_EQ(clock.handCount, c.handCount < 0 ? start.handCount : c.handCount) << c.name;
        EXPECT_EQ(clock.capacity(), 20) << c.name;
        expectValue(clock.hands[0].length, c.length0, start.hands[0].length, c.name);
        expectValue(clock.hands[0].rate, c.rate0, start.hands[0].rate, c.name);
        expectValue(clock.hands[1].length, c.length1, start.hands[1].length, c.name);
        expectValue(clock.hands[0].phase, c.phase0, start.hands[0].phase, c.name);
        // No case has a record for hand 2 or later, so these hands must be equal in every compared
        // field.
        for (int i = 2; i < 20; ++i)
            EXPECT_EQ(clock.hands[i], start.hands[i]) << c.name << " hand " << i;
        // The trace restarts whatever was applied.
        EXPECT_EQ(clock.time, 0.0) << c.name;
        EXPECT_EQ(clock.markCount(), 1) << c.name;
    }
}

// Counts far beyond what the text could describe are refused at once, as storage that cannot
// be had; the records that follow are still read for the hands that exist.
TEST(ClockFile, CountsBeyondWhatTheTextHoldsAreRefused) {
    // Each of these fits an int, so it is refused for its size and not as a bad number. Even the
    // shortest records take 16 characters, so 60000 of them would need 960000.
    for (const int huge : {60000, 100000000, 2000000000, std::numeric_limits<int>::max()}) {
        TarvelClock clock = NewClock();
        ApplyClockFileText(clock, FileText("0.06", huge, 4, Records(20, 0.5)));
        EXPECT_EQ(clock.capacity(), 20) << huge;
        EXPECT_EQ(clock.handCount, 4) << huge;
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(clock.hands[i].length, 0.5) << huge;

        TarvelClock active = NewClock();
        // The file count of 20 is accepted first and makes all 20 hands active; the refused second
        // count then leaves that in place.
        ApplyClockFileText(active, FileText("0.06", 20, huge, Records(20, 0.5)));
        EXPECT_EQ(active.capacity(), 20) << huge;
        EXPECT_EQ(active.handCount, 20) << huge;  // as the file count left it
        EXPECT_EQ(active.hands[5].length, 0.5) << huge;
    }
}

// The bound is what the rest of the text could hold: records of eight one-letter words.
TEST(ClockFile, GrowthIsBoundedByTheShortestRecords) {
    // A record here is 16 characters, so 25 of them take 400. After the file count, the text with
    // 24 records has only 384 plus the nine of " a h c 25", 393 in all, which is too few; with 25
    // records it has 409.
    auto text = [](int records) {
        std::string t = "t s 0.06 f h c 25 a h c 25";
        for (int j = 0; j < records; ++j)
            t += " h 0 l 2 r 1 p 0";
        return t;
    };
    TarvelClock fits = NewClock();
    ApplyClockFileText(fits, text(25));
    EXPECT_EQ(fits.capacity(), 25);
    EXPECT_EQ(fits.handCount, 25);
    EXPECT_EQ(fits.hands[24].length, 2.0);

    TarvelClock tooShort = NewClock();
    ApplyClockFileText(tooShort, text(24));
    EXPECT_EQ(tooShort.capacity(), 20);
    // Both counts were refused, so the five hands from the constructor stay active and records 0
    // to 5 are still read.
    EXPECT_EQ(tooShort.handCount, 5);
    EXPECT_EQ(tooShort.hands[5].length, 2.0);
}

// --- Locale -------------------------------------------------------------------------------------

// Saves and restores the C and C++ global locales around a test.
class LocaleGuard {
  public:
    // Calling setlocale with a null name only asks for the current locale. The answer is copied
    // into a string because a later setlocale call may overwrite it.
    LocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() {
        std::setlocale(LC_ALL, c_.c_str());
        std::locale::global(cpp_);
    }

  private:
    std::locale cpp_;
    std::string c_;
};

// Runs under whatever locale the caller has set. Both 0.25 and -1.5 need a decimal point and are
// exact in binary, so they can be compared with EXPECT_EQ after the round trip.
void ExpectLocaleFreeNumbers() {
    TarvelClock clock = NewClock();
    clock.SetTimeStep(0.25);
    clock.hands[0].length = -1.5;
    const std::string text = ClockFileText(clock);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(text.rfind("\nTimestep is 0.25\nFile handcount is 20\n", 0), 0u);
    EXPECT_NE(text.find("\nLength -1.5\n"), std::string::npos);

    TarvelClock loaded = NewClock(7);
    ApplyClockFileText(loaded, text);
    EXPECT_EQ(loaded.timeStep, 0.25);
    EXPECT_EQ(loaded.hands[0].length, -1.5);
    ApplyClockFileText(loaded, "\nTimestep is 0,5");
    EXPECT_EQ(loaded.timeStep, 0.25);  // a comma is not a decimal point here
}

TEST(ClockFileLocale, NumbersUseADecimalPointUnderADecimalCommaCLocale) {
    // The guard comes before the search because GTEST_SKIP returns from the test, possibly after a
    // locale without a decimal comma has been set.
    LocaleGuard guard;
    bool found = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        // setlocale returns null for a locale that is not installed. One that is accepted stays
        // set, so the break leaves the test running under it.
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            found = true;
            break;
        }
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    ExpectLocaleFreeNumbers();
}

// A stream using this facet writes 0.25 as 0,25 and 1234 as 1.234.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ClockFileLocale, NumbersUseADecimalPointUnderADecimalCommaCppLocale) {
    LocaleGuard guard;
    // The locale owns the facet and deletes it with the last locale that uses it. This test covers
    // C++ streams, as the one above covers the C functions.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    ExpectLocaleFreeNumbers();
}

// --- Files --------------------------------------------------------------------------------------

class ClockFileFolder : public TempFolderTest {};

TEST_F(ClockFileFolder, SaveThenLoadGivesTheSameClock) {
    TarvelClock clock = NewClock();
    clock.Randomize(RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES);
    WarningCapture capture;
    ASSERT_EQ(clock.Save(Path("clock.TVL")), 1);
    EXPECT_EQ(ReadWhole(Path("clock.TVL")), ClockFileText(clock));
    EXPECT_EQ(EntryCount(), 1u);  // no temporary left

    // The same clock with other active hands reads back what was saved.
    const std::string saved = ClockFileText(clock);
    const std::vector<Color> colors = Colors(clock);
    // Colours are left out because the file could not bring them back. Loading restores hands 0 to
    // 5 only, so the equal text below also shows that Randomize left the later hands alone.
    clock.Randomize(RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES);
    // Without this difference, a Load that did nothing would pass.
    ASSERT_NE(ClockFileText(clock), saved);
    EXPECT_EQ(clock.Load(Path("clock.TVL")), 1);
    EXPECT_EQ(ClockFileText(clock), saved);
    EXPECT_EQ(Colors(clock), colors);
    EXPECT_TRUE(capture.entries.empty());

    // Saving again replaces the file.
    clock.SetHandCount(3);
    ASSERT_EQ(clock.Save(Path("clock.TVL")), 1);
    EXPECT_EQ(ReadWhole(Path("clock.TVL")), ClockFileText(clock));
}

TEST_F(ClockFileFolder, FileThatCannotBeOpenedIsReportedAndChangesNothing) {
    TarvelClock clock = NewClock();
    clock.Step();
    const TarvelClock before = clock;
    // The second path exists but is a folder, so it fails in another way than a missing file and
    // must be reported alike.
    for (const std::string& path : {Path("missing.TVL"), dir_.string()}) {
        WarningCapture capture;
        EXPECT_EQ(clock.Load(path), 0);
        EXPECT_EQ(capture.entries,
                  (std::vector<WarningCapture::Entry>{{path, "Can't open file!", false}}));
        EXPECT_EQ(ClockFileText(clock), ClockFileText(before));
        EXPECT_EQ(clock.time, before.time);
        EXPECT_EQ(clock.markCount(), before.markCount());
    }
}

TEST_F(ClockFileFolder, FileNeedingATraceBeyondTheBoundIsReportedWithItsName) {
    TarvelClock clock = NewClock();
    clock.Step();
    const TarvelClock before = clock;
    const std::string path = Path("slow.TVL");
    // Rate 0.00004 with step 0.003 needs about 52 million marks.
    WriteWhole(path, FileText("0.003", 5, 5, Records(5, 1.0, 0.00004)));
    WarningCapture capture;
    // Load returns 1 because the file could be read; that its values were refused is told only by
    // the warning.
    EXPECT_EQ(clock.Load(path), 1);
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].caption, path);
    EXPECT_FALSE(capture.entries[0].fatal);
    EXPECT_NE(capture.entries[0].text.find("Nothing was loaded from this file"), std::string::npos)
        << capture.entries[0].text;
    EXPECT_EQ(ClockFileText(clock), ClockFileText(before));
    EXPECT_EQ(clock.marks, before.marks);
    EXPECT_EQ(clock.time, before.time);
}

TEST_F(ClockFileFolder, SaveThatCannotCreateTheFileWarns) {
    const TarvelClock clock = NewClock();
    const std::string path = Path("no/such/folder.TVL");
    WarningCapture capture;
    EXPECT_EQ(clock.Save(path), 0);
    EXPECT_EQ(capture.entries,
              (std::vector<WarningCapture::Entry>{{path, "Can't write file!", false}}));
    EXPECT_EQ(clock.Save(dir_.string()), 0);
    EXPECT_EQ(capture.entries.size(), 2u);
}

// A file size limit makes the write itself fail, as a full disk does (this works for any user,
// root included). The earlier file must survive whole.
TEST_F(ClockFileFolder, SaveThatCannotWriteKeepsTheEarlierFile) {
    const std::string path = Path("clock.TVL");
    // The unnamed stream is closed at the end of this statement, so the contents are in the file
    // before Save runs.
    std::ofstream(path) << "earlier contents";
    const TarvelClock clock = NewClock();

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails with
    // an error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again. The text of 20 hands is far longer than 100 bytes.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    WarningCapture capture;
    const int result = clock.Save(path);
    // The limit is lifted before the handler is put back and before any check, so that no other
    // write, such as the test's own output, runs into it.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(capture.entries,
              (std::vector<WarningCapture::Entry>{{path, "Can't write file!", false}}));
    EXPECT_EQ(ReadWhole(path), "earlier contents");
    EXPECT_EQ(EntryCount(), 1u);
}

// A parameter file with two names, saved over on a disk that fills up part way: the earlier
// file stays whole whenever the save fails.
TEST_F(ClockFileFolder, AFailedSaveOverAHardLinkKeepsTheEarlierFile) {
    SmallFileSystem disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "needs the superuser, to mount a small file system";
    TarvelClock clock = NewClock();
    clock.SetHandCount(400);
    const std::string expected = ClockFileText(clock);
    const std::string earlier = ClockFileText(NewClock());
    WarningCapture warnings;
    const FullDiskRun run = SaveOverAHardLinkAtEveryFreeSpace(
        disk, earlier, expected, [&](const std::string& path) { return clock.Save(path) == 1; });
    EXPECT_GT(run.failed, 0);
    EXPECT_GT(run.saved, 0);
}

TEST_F(ClockFileFolder, OversizedFileIsNotRead) {
    const std::string path = Path("big.TVL");
    {
        std::ofstream out(path, std::ios::binary);
        out << FileText("0.5", 20, 3, {});
        // Writing one byte at this offset makes the file one byte larger than the limit without
        // filling the gap by hand. The block closes the stream before Load looks at the file.
        out.seekp(static_cast<std::streamoff>(kMaxClockFileBytes));
        out << ' ';
    }
    TarvelClock clock = NewClock();
    WarningCapture capture;
    EXPECT_EQ(clock.Load(path), 0);
    EXPECT_EQ(capture.entries,
              (std::vector<WarningCapture::Entry>{{path, "Can't open file!", false}}));
    // The file starts with a valid time step of 0.5, so 0.06 shows that not even its beginning was
    // applied.
    EXPECT_EQ(clock.timeStep, 0.06);
}

}  // namespace
