#pragma once

#include <cstdint>

// The clock's own draws on the programs' shared generator (common/random.h). Each takes
// exactly one generator step, except RandomBelow(0), which takes none; the order of the
// calls is part of every reproducible figure.

// The step value modulo n, both unsigned 32-bit: 0 ... n - 1. For n == 0: 0, no step.
std::uint32_t RandomBelow(std::uint32_t n);
// The step value times 2.3283064370807974e-10 (2^-32 + 2^-64): 0.0 for 0, 1.0 for 2^32 - 1.
double RandomUnit();
// +1.0 when the lowest bit of the step value is set, else -1.0.
double RandomSign();
