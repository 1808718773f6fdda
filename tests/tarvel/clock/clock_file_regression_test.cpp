// Parameter files that once made the reader crash, hang or run out of memory (found by
// fuzz/fuzz_clock_file), kept in tests/data/fuzz/fuzz_clock_file. Each is loaded into a new
// clock, which must stay whole: counts, selection and trace within their bounds, every hand
// field within its setter's range, and the file it then writes must read back to itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/fixture_files.h"

namespace {

namespace fs = std::filesystem;

void ExpectWhole(const TarvelClock& clock) {
    EXPECT_GE(clock.handCount, 1);
    EXPECT_LE(clock.handCount, clock.capacity());
    EXPECT_EQ(clock.hands.size(), static_cast<std::size_t>(clock.capacity()));
    EXPECT_EQ(clock.tips.size(), static_cast<std::size_t>(clock.capacity()));
    EXPECT_GE(clock.selectedHand, 0);
    EXPECT_LT(clock.selectedHand, clock.handCount);
    EXPECT_GE(clock.timeStep, 0.003);
    EXPECT_LE(clock.timeStep, 6.0);
    EXPECT_GE(clock.markCount(), 1);
    EXPECT_LE(clock.markCount(), clock.markCapacity);
    EXPECT_EQ(clock.marks.size(), static_cast<std::size_t>(clock.markCount()));
    for (const Hand& hand : clock.hands) {
        EXPECT_TRUE(hand.length >= -1000.0 && hand.length <= 1000.0);
        EXPECT_TRUE(hand.rate >= -1000.0 && hand.rate <= 1000.0);
        EXPECT_TRUE(hand.phase >= -kClockTwoPi && hand.phase <= kClockTwoPi);
    }
}

TEST(ClockFileRegression, EveryFixtureLoadsIntoAWholeClock) {
    ASSERT_NE(std::getenv("KT_TEST_DATA"), nullptr) << "run through ctest, which sets it";
    const std::vector<fs::path> files = FixtureFiles("fuzz/fuzz_clock_file");
    if (files.empty())
        GTEST_SKIP() << "no fuzz findings recorded";
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        WarningCapture capture;
        SeedRandom(1946);
        TarvelClock clock(5);
        EXPECT_EQ(clock.Load(path.string()), 1);
        ExpectWhole(clock);
        for (const auto& entry : capture.entries)
            EXPECT_TRUE(entry.fatal) << entry.caption;  // only the trace may lack storage

        const std::string written = ClockFileText(clock);
        TarvelClock copy = clock;
        ApplyClockFileText(copy, written);
        EXPECT_EQ(ClockFileText(copy), written);
    }
}

}  // namespace
