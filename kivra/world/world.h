#pragma once

#include <optional>

#include "common/real_rect.h"
#include "common/vector2.h"
#include "kivra/world/step_timer.h"

// What all critters of one document share. The time step is not a constant: it is the
// measured real duration of a world step times the run speed, so a world runs at a fixed
// multiple of real time however fast the machine steps it.
class World {
  public:
    World(const RealRect& bounds_, double dt_, double runSpeed_, int wrap_)
        : bounds(bounds_), dt(dt_), runSpeed(runSpeed_), wrap(wrap_) {}

    // Called once per world step after the critters moved; a finished measurement sets dt,
    // unless the time step is fixed. A world whose dt follows the measurements keeps
    // measuring, so its time step follows the machine when a step comes to take another time
    // (a larger window, more critters, another pace); a fixed step needs one measurement only.
    void Tick() {
        if (timer.Tick(!fixedDt) && !fixedDt)
            dt = timer.secondsPerStep * runSpeed;
    }
    // Takes effect at once: dt follows from the last measurement, or stays the fixed step.
    void SetRunSpeed(double v) {
        runSpeed = v;
        dt = fixedDt ? *fixedDt : timer.secondsPerStep * v;
    }
    void RestartTiming() { timer.Restart(); }
    // A fixed time step makes a run independent of the machine's speed: dt becomes v at once
    // and stays v whatever the timer measures (the timer still runs). nullopt hands dt back to
    // the measurements from the next one on.
    void SetFixedTimeStep(std::optional<double> v) {
        fixedDt = v;
        if (fixedDt)
            dt = *fixedDt;
    }
    std::optional<double> FixedTimeStep() const { return fixedDt; }

    RealRect bounds;
    double dt;        // simulated seconds per world step
    double runSpeed;  // multiple of real time; negative runs backwards
    int wrap;         // nonzero: leave one edge, enter at the opposite; zero: bounce
    Vector2 cursor;   // world point the mouse set last
    StepTimer timer{10};

  private:
    std::optional<double> fixedDt;
};
