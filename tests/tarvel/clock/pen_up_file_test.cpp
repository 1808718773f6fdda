// The parameter file of a clock that lifts its pen: the span lines after the hand records.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// Seven active of twenty hands, lifted over two spans.
TarvelClock LiftedClock() {
    SeedRandom(77);
    TarvelClock clock(5);
    clock.Randomize(RANDOM_HAND_COUNT | RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES);
    clock.SetHandCount(7);
    EXPECT_TRUE(clock.SetPenUpSpans({{0.5, 1.25}, {3.0, 3.0625}}));
    return clock;
}

TarvelClock OtherClock() {
    SeedRandom(5);
    return TarvelClock(3);
}

// A stream reader of the file as the first reader of these files reads it: whitespace-separated
// words, labels skipped uncompared, the time step, both counts, then the file count's records,
// each value through the setters; nothing after the last record is looked at.
void ReadAsFirstReader(TarvelClock& clock, const std::string& text) {
    std::istringstream in(text);
    std::string word;
    double real = 0.0;
    int integer = 0;
    in >> word >> word >> real;
    clock.SetTimeStep(real);
    in >> word >> word >> word >> integer;
    const int fileCount = integer;
    clock.SetHandCount(fileCount);
    in >> word >> word >> word >> integer;
    clock.SetHandCount(integer);
    for (int i = 0; i < fileCount; ++i) {
        in >> word >> integer;
        in >> word >> real;
        clock.SetLength(i, real);
        in >> word >> real;
        clock.SetRate(i, real);
        in >> word >> real;
        clock.SetPhase(i, real);
    }
    clock.Reset();
}

void ExpectSameHands(const TarvelClock& a, const TarvelClock& b) {
    EXPECT_EQ(a.timeStep, b.timeStep);
    EXPECT_EQ(a.handCount, b.handCount);
    ASSERT_EQ(a.capacity(), b.capacity());
    for (int i = 0; i < a.capacity(); ++i) {
        EXPECT_EQ(a.hands[i].length, b.hands[i].length) << i;
        EXPECT_EQ(a.hands[i].rate, b.hands[i].rate) << i;
        EXPECT_EQ(a.hands[i].phase, b.hands[i].phase) << i;
    }
}

TEST(PenUpFile, SpansFollowTheRecordsAndReadBack) {
    const TarvelClock clock = LiftedClock();
    const std::string text = ClockFileText(clock);
    EXPECT_TRUE(
        text.ends_with("\nPen-up spans 2\nPen up 0.5\nPen down 1.25\nPen up 3\nPen down 3.0625"));
    TarvelClock read = LiftedClock();
    read.SetPenUpSpans({});
    const ClockFileReading reading = ApplyClockFileText(read, text);
    EXPECT_EQ(ClockFileNotice("f.TVL", reading), "");
    EXPECT_EQ(read.penUpSpans, clock.penUpSpans);
    EXPECT_EQ(ClockFileText(read), text);

    // A clock that never lifts its pen writes no span line at all.
    TarvelClock never = clock;
    never.SetPenUpSpans({});
    const std::string plain = ClockFileText(never);
    EXPECT_EQ(plain, text.substr(0, text.find("\nPen-up")));
    // And a file without them lifts the pen nowhere.
    ApplyClockFileText(read, plain);
    EXPECT_TRUE(read.penUpSpans.empty());
}

// The hands a file with spans gives are those the first reader of these files takes from it,
// which stops after the records: the same as from the file without them.
TEST(PenUpFile, TheFirstReaderTakesTheSameHands) {
    const std::string text = ClockFileText(LiftedClock());
    TarvelClock first = OtherClock();
    ReadAsFirstReader(first, text);
    TarvelClock ours = OtherClock();
    ApplyClockFileText(ours, text);
    ExpectSameHands(first, ours);
    TarvelClock withoutSpans = OtherClock();
    ReadAsFirstReader(withoutSpans, text.substr(0, text.find("\nPen-up")));
    ExpectSameHands(first, withoutSpans);
    EXPECT_TRUE(first.penUpSpans.empty());
}

// Span lines that cannot be read whole drop every span and say where; the hands are read.
TEST(PenUpFile, BadSpanLinesDropTheSpansAndSayWhere) {
    const std::string records = ClockFileText(OtherClock());
    const int lastLine = 4 + 4 * OtherClock().capacity();
    struct Case {
        std::string spans;
        int badLine;  // from the last record's line; 0: read
    };
    const Case cases[] = {
        {"\nPen-up spans 1\nPen up 0.5\nPen down 1", 0},
        {"\nPen-up spans 0", 1},
        {"\nPen-up spans -1\nPen up 0.5\nPen down 1", 1},
        {"\nPen-up spans x", 1},
        {"\nPen-up spans 2\nPen up 0.5\nPen down 1", 1},              // more than the text can hold
        {"\nPen-up spans 2\nPen up 0.5\nPen down 1\nPen up 1.5", 4},  // ends inside the second
        {"\nPen-up spans 65537" + std::string(65537 * 12, ' '), 1},
        {"\nPen-up spans 99999999\nPen up 0.5\nPen down 1", 1},
        {"\nPen-up spans 1\nPen up 0.5\nPen down x", 3},
        {"\nPen-up spans 1\nPen up 1\nPen down 0.5", 3},
        {"\nPen-up spans 1\nPen up -1\nPen down 0.5", 3},
        {"\nPen-up spans 1\nPen up nan\nPen down 0.5", 3},
        {"\nPen-up spans 1\nPen up 0\nPen down inf", 3},
        {"\nPen-up spans 1\nPen up 0\nPen down 1e300", 3},
        {"\nPen-up spans 2\nPen up 0\nPen down 2\nPen up 1\nPen down 3", 5},
        // Other words after the records are no spans, as ever.
        {"\nComment 1", 0},
        {"\nPen-up", 0},
        {"\nPen-up spanned 1\nPen up 0.5\nPen down 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spans.substr(0, 60));
        TarvelClock clock = LiftedClock();
        const ClockFileReading reading = ApplyClockFileText(clock, records + c.spans);
        TarvelClock plain = LiftedClock();
        ApplyClockFileText(plain, records);
        ExpectSameHands(clock, plain);
        const bool read = c.spans.starts_with("\nPen-up spans 1") && c.badLine == 0;
        EXPECT_EQ(clock.penUpSpans.size(), read ? 1u : 0u);
        EXPECT_EQ(reading.badSpanLine, c.badLine == 0 ? 0 : lastLine + c.badLine);
        EXPECT_EQ(ClockFileNotice("f.TVL", reading).empty(), c.badLine == 0);
    }
    TarvelClock clock = OtherClock();
    const ClockFileReading reading =
        ApplyClockFileText(clock, records + "\nPen-up spans 1\nPen up 1\nPen down 0.5");
    EXPECT_EQ(ClockFileNotice("f.TVL", reading),
              "f.TVL has a pen-up span at line " + std::to_string(lastLine + 3) +
                  " that cannot be read: the trace is drawn without lifting the pen.");
}

// A file whose hands would need too long a trace keeps the clock's spans with its hands.
TEST(PenUpFile, RefusedValuesKeepTheSpans) {
    TarvelClock clock = LiftedClock();
    const std::vector<PenUpSpan> before = clock.penUpSpans;
    const WarningCapture warnings;
    const ClockFileReading reading = ApplyClockFileText(
        clock,
        "\nTimestep is 0.003\nFile handcount is 1\nActive handcount is 1\nHand 0\nLength "
        "1\nRate 1e-9\nPhase 0\nPen-up spans 1\nPen up 0.5\nPen down 1");
    ASSERT_TRUE(reading.refusedTrace);
    EXPECT_EQ(clock.penUpSpans, before);
}

}  // namespace
