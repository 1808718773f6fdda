#include "kivra/world/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/sys/clock.h"

namespace {

World DocumentWorld() {
    // dt starts at 0.0 and not at 0.01 * 0.2, so a test can see whether a measurement has replaced
    // it.
    return World(RealRect(-4, -3, 4, 3), 0.0, 0.2, 0);
}

// A clock finer than milliseconds, set by hand; its milliseconds are the whole ones passed.
class FineClock final : public ClockSource {
  public:
    FineClock() : previous_(SetClockSource(this)) {}
    ~FineClock() override { SetClockSource(previous_); }
    FineClock(const FineClock&) = delete;
    FineClock& operator=(const FineClock&) = delete;

    long MillisecondsSinceStart() override { return static_cast<long>(seconds * 1000); }
    double SecondsSinceStart() override { return seconds; }
    std::int64_t CalendarSeconds() override { return 0; }

    double seconds = 0;

  private:
    ClockSource* previous_;
};

// Runs a measured world for `seconds` of real time, each step taking the time `stepTime` gives
// for the step's number (from 0); the steps run.
std::int64_t RunFor(World& world, FineClock& clock, double seconds,
                    const std::function<double(std::int64_t)>& stepTime) {
    const double end = clock.seconds + seconds;
    std::int64_t steps = 0;
    while (clock.seconds < end) {
        clock.seconds += stepTime(steps);
        world.Tick();
        ++steps;
        EXPECT_NE(world.dt, 0.0) << "step " << steps;
        if (world.dt == 0.0 && steps > 10)
            break;
    }
    return steps;
}

TEST(StepTimer, MeasuresOnceOverTenStepsAfterEachRestart) {
    ManualClock clock;
    StepTimer timer(10);
    clock.milliseconds = 1000;
    timer.Restart();
    for (int i = 1; i < 10; ++i) {
        clock.milliseconds += 7;
        EXPECT_FALSE(timer.Tick()) << i;
    }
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
    EXPECT_NEAR(timer.secondsPerStep, 0.01, 1e-15);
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

// Steps of microseconds, as at full speed: the figure times the steps is the time they took,
// whatever mix of quick steps and slow ones (a repaint now and then) they are; dt is never 0.
TEST(World, AMeasuredWorldsStepsAddUpToTheRealTimeTheyTook) {
    struct Case {
        const char* name;
        std::function<double(std::int64_t)> stepTime;
    };
    const Case cases[] = {
        {"steady 50 us", [](std::int64_t) { return 50e-6; }},
        {"20 us, every 300th 6 ms", [](std::int64_t i) { return i % 300 == 299 ? 6e-3 : 20e-6; }},
        {"a frame, 16.7 ms", [](std::int64_t) { return 1.0 / 60; }},
        {"1 ms, then 30 ms after 2 s", [](std::int64_t i) { return i < 2000 ? 1e-3 : 30e-3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FineClock clock;
        clock.seconds = 3.0;
        World world = DocumentWorld();
        world.SetRunSpeed(1.0);
        world.RestartTiming();
        for (int i = 0; i < 10; ++i) {  // the first measurement: ten steps
            clock.seconds += c.stepTime(i);
            world.Tick();
        }
        ASSERT_GT(world.dt, 0.0);
        const std::int64_t steps =
            10 + RunFor(world, clock, 6.0, [&c](std::int64_t i) { return c.stepTime(i + 10); });
        const double real = clock.seconds - 3.0;
        const double counted = static_cast<double>(steps) * world.timer.secondsPerStep;
        if (std::string(c.name).find("then") == std::string::npos) {
            EXPECT_NEAR(counted / real, 1.0, 0.05) << steps << " steps";
        } else {
            // The figure follows the slower steps: it is theirs now.
            EXPECT_NEAR(world.timer.secondsPerStep, 30e-3, 1e-9);
        }
        EXPECT_EQ(world.dt, world.timer.secondsPerStep);
    }
}

// A clock that saw no time pass over a block gives no figure: dt keeps the last one.
TEST(World, ABlockThatTookNoTimeLeavesTheTimeStepAsItWas) {
    FineClock clock;
    World world = DocumentWorld();
    world.SetRunSpeed(1.0);
    EXPECT_EQ(world.dt, 0.01);  // from the timer's first figure
    world.RestartTiming();
    for (int i = 0; i < 510; ++i)
        world.Tick();
    EXPECT_EQ(world.dt, 0.01);
    clock.seconds = 0.5;  // then steps that take time again
    for (int i = 0; i < 10; ++i)
        world.Tick();
    EXPECT_GT(world.dt, 0.0);
    EXPECT_NE(world.dt, 0.01);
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
