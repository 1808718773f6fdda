/*
 * Checks how a step timer turns clock readings into a step length and how a world derives its time
 * step dt from that. Ticks count from a restart, the tenth divides the elapsed time by ten, and
 * the world multiplies the result by its run speed unless a fixed step is set. Tests that measure
 * time set a manual clock by hand, so the expected values are exact.
 */
#include "kivra/world/world.h"

#include <gtest/gtest.h>

#include "platform/sys/clock.h"

namespace {

World DocumentWorld() {
    // dt starts at 0.0 and not at 0.01 * 0.2, so a test can see whether a measurement has replaced
    // it.
    return World(RealRect(-4, -3, 4, 3), 0.0, 0.2, 0);
}

TEST(StepTimer, MeasuresOnceOverTenStepsAfterEachRestart) {
    // The timer is not handed this clock; setting its milliseconds is enough to change the time
    // that Restart and Tick see.
    ManualClock clock;
    StepTimer timer(10);
    clock.milliseconds = 1000;
    timer.Restart();
    for (int i = 1; i < 10; ++i) {
        clock.milliseconds += 7;
        EXPECT_FALSE(timer.Tick()) << i;
    }
    // 250 ms since the restart at 1000, over ten steps, is 0.025 s a step; the readings in between
    // do not enter the result.
    clock.milliseconds = 1250;
    EXPECT_TRUE(timer.Tick());
    EXPECT_DOUBLE_EQ(timer.secondsPerStep, 0.025);
    // Finished until the next restart: later ticks neither count nor measure.
    clock.milliseconds = 9000;
    EXPECT_FALSE(timer.Tick());
    EXPECT_EQ(timer.count, 10);
    EXPECT_DOUBLE_EQ(timer.secondsPerStep, 0.025);

    timer.Restart();
    EXPECT_EQ(timer.count, 0);
    clock.milliseconds = 9100;
    for (int i = 1; i < 10; ++i)
        timer.Tick();
    EXPECT_TRUE(timer.Tick());
    EXPECT_DOUBLE_EQ(timer.secondsPerStep, 0.01);
}

TEST(StepTimer, BeforeAnyRestartCountsFromProcessStart) {
    ManualClock clock;
    StepTimer timer(10);
    EXPECT_EQ(timer.secondsPerStep, 0.01);
    EXPECT_EQ(timer.startClock, 0);
    clock.milliseconds = 500;
    for (int i = 1; i < 10; ++i)
        timer.Tick();
    // With startClock still 0, 500 ms over ten steps gives 0.05 s.
    EXPECT_TRUE(timer.Tick());
    EXPECT_DOUBLE_EQ(timer.secondsPerStep, 0.05);
}

TEST(World, DtChangesOnlyAtTheTenthTickAfterARestart) {
    ManualClock clock;
    World world = DocumentWorld();
    world.RestartTiming();
    for (int i = 1; i < 10; ++i) {
        clock.milliseconds += 2;
        world.Tick();
        EXPECT_EQ(world.dt, 0.0) << i;
    }
    clock.milliseconds = 100;  // ten steps in 0.1 s
    world.Tick();
    EXPECT_DOUBLE_EQ(world.dt, 0.01 * 0.2);
}

TEST(World, SetRunSpeedAppliesAtOnceFromTheLastMeasurement) {
    World world = DocumentWorld();
    world.SetRunSpeed(5);
    // No tick has run, so the factor is the timer's initial 0.01 s: 5 * 0.01.
    EXPECT_DOUBLE_EQ(world.dt, 0.05);
    world.SetRunSpeed(-2);
    EXPECT_DOUBLE_EQ(world.dt, -0.02);
    EXPECT_EQ(world.runSpeed, -2);
}

TEST(World, AFixedTimeStepHoldsThroughMeasurementsAndRunSpeedChanges) {
    ManualClock clock;
    World world = DocumentWorld();
    world.SetRunSpeed(3);
    world.SetFixedTimeStep(0.125);
    EXPECT_EQ(world.dt, 0.125);
    world.RestartTiming();
    clock.milliseconds = 400;  // a measurement of 0.04 s a step
    for (int i = 0; i < 10; ++i)
        world.Tick();
    EXPECT_EQ(world.dt, 0.125);
    EXPECT_DOUBLE_EQ(world.timer.secondsPerStep, 0.04);  // the timer still measures
    world.SetRunSpeed(-2);
    EXPECT_EQ(world.dt, 0.125);
    EXPECT_EQ(world.runSpeed, -2);

    // Released, dt follows the timer again: at once with a run-speed change, else at the
    // next measurement.
    world.SetFixedTimeStep(std::nullopt);
    EXPECT_EQ(world.dt, 0.125);
    world.SetRunSpeed(5);
    // The 0.04 s measured while the step was fixed is used now: 5 * 0.04.
    EXPECT_DOUBLE_EQ(world.dt, 0.2);
}

TEST(World, ConstructionKeepsTheValuesAndStartsAtTheOrigin) {
    World world = DocumentWorld();
    EXPECT_EQ(world.bounds.lo, Vector2(-4, -3));
    EXPECT_EQ(world.dt, 0.0);
    EXPECT_EQ(world.runSpeed, 0.2);
    EXPECT_EQ(world.wrap, 0);
    EXPECT_EQ(world.cursor, Vector2(0, 0));
    EXPECT_EQ(world.timer.period, 10);
}

}  // namespace
