#pragma once

#include <cstdint>

#include "common/vector2.h"

// The programs' one random generator: a 32-bit cellular-automaton register with a step
// counter, shared by the whole process. Every draw anywhere takes from the same sequence in
// call order, so a seed and a sequence of operations reproduce a run exactly.
// It starts in the state (1946, 0).

// s != 0: state = s, counter = 0, returns s. s == 0: one step, returns the new state.
std::uint32_t SeedRandom(std::uint32_t s);
// Back to the start-up state (1946, 0), as a fresh process has it.
void ResetRandom();
// One step: new = (rotl(x, 1) | x) ^ rotr(x, 1) ^ counter; counter += 1.
std::uint32_t NextRandom();
// Seeds with the calendar time in whole seconds, truncated to 32 bits (0 advances instead).
void SeedRandomFromTime();

// Three steps; the third value times the double nearest 1/4294967295, so 0.0 and 1.0 are
// both reachable.
double Random01();
// 2 * Random01() - 1.
double RandomSigned();
// a + Random01() * (b - a); a may exceed b, and the order decides which end a draw favours.
double RandomRange(double a, double b);
// A unit direction by rejection in the unit disc: x then y, both RandomSigned, redrawn while
// x*x + y*y lies outside [1e-7, 1].
void RandomUnitPair(double& x, double& y);
Vector2 RandomDirection();

// The generator's state, for tests and the batch programs.
struct RandomState {
    std::uint32_t state;
    std::uint32_t counter;
};
RandomState GetRandomState();
// Puts the generator into a state GetRandomState gave: what a saved world restores.
void SetRandomState(RandomState state);
