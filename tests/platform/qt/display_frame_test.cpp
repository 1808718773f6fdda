#include "platform/qt/display_frame.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <vector>

namespace {

constexpr std::int64_t kPeriod = 16'000'000;  // ns
constexpr std::int64_t kMs = 1'000'000;

struct ScheduleCase {
    const char* name;
    std::vector<std::int64_t> taken;  // frames taken at these times, in order
    std::int64_t now;
    std::int64_t delay;  // until the next frame, at now
};

// At most one frame a period; a late frame keeps the cadence, a long gap starts it again.
TEST(FrameSchedule, AllowsOneFramePerPeriodAndKeepsTheCadence) {
    const ScheduleCase cases[] = {
        {"nothing taken yet", {}, 5 * kMs, 0},
        {"just after a frame", {100 * kMs}, 101 * kMs, 15 * kMs},
        {"a period after a frame", {100 * kMs}, 116 * kMs, 0},
        {"long after a frame", {100 * kMs}, 900 * kMs, 0},
        // Taken 3 ms late: the next slot is still 132, not 135.
        {"a late frame keeps the slots", {100 * kMs, 119 * kMs}, 120 * kMs, 12 * kMs},
        {"late frames do not add up", {100 * kMs, 119 * kMs, 133 * kMs}, 140 * kMs, 8 * kMs},
        // Two periods and more: the slots start again from the frame taken.
        {"after a gap the slots restart", {100 * kMs, 150 * kMs}, 151 * kMs, 15 * kMs},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameSchedule schedule;
        for (std::int64_t t : c.taken)
            schedule.Take(t, kPeriod);
        EXPECT_EQ(schedule.DelayUntilNext(c.now, kPeriod), c.delay);
    }
}

TEST(FrameSchedule, ResetAllowsAFrameAtOnce) {
    FrameSchedule schedule;
    schedule.Take(10 * kMs, kPeriod);
    schedule.Reset();
    EXPECT_EQ(schedule.DelayUntilNext(11 * kMs, kPeriod), 0);
}

TEST(DisplayFramePeriod, FollowsTheScreensRefreshRate) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double rate = screen->refreshRate();
    const std::int64_t period = DisplayFramePeriod(screen);
    if (rate >= 10.0 && rate <= 1000.0) {
        EXPECT_NEAR(static_cast<double>(period), 1e9 / rate, 1.0);
    } else {
        EXPECT_EQ(period, 16'666'667);
    }
    EXPECT_EQ(DisplayFramePeriod(nullptr), period);
}

}  // namespace
