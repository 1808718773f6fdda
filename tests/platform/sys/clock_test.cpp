/*
 * Checks the millisecond and calendar clocks against real time, and that a ManualClock replaces
 * both only during its lifetime.
 */
#include "platform/sys/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

TEST(Clock, MeasuresRealTimeNotProcessorTime) {
    // Sleeping takes no processor time, so a processor-time clock would not move here.
    long before = MillisecondsSinceStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The 5 ms of slack allows for rounding in the two readings.
    EXPECT_GE(MillisecondsSinceStart() - before, 25);
}

TEST(Clock, CalendarSecondsIsTheCurrentTime) {
    EXPECT_NEAR(static_cast<double>(CalendarSeconds()), static_cast<double>(std::time(nullptr)),
                2.0);
}

TEST(Clock, ManualClockOverridesWhileItLives) {
    {
        ManualClock manual;
        manual.milliseconds = 1234;
        manual.calendarSeconds = 99;
        EXPECT_EQ(MillisecondsSinceStart(), 1234);
        EXPECT_EQ(CalendarSeconds(), 99);
    }
    // Real time is far past 99, so 99 here would mean the override outlived its scope.
    EXPECT_NE(CalendarSeconds(), 99);
}
