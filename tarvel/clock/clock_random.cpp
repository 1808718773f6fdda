/*
 * Reduces one step of the shared generator to a remainder, a fraction or a sign, keeping no state
 * here.
 */
#include "tarvel/clock/clock_random.h"

#include "common/random.h"

std::uint32_t RandomBelow(std::uint32_t n) {
    if (n == 0)
        return 0;
    return NextRandom() % n;
}

double RandomUnit() {
    return static_cast<double>(NextRandom()) * 2.3283064370807974e-10;
}

double RandomSign() {
    return (NextRandom() & 1u) ? 1.0 : -1.0;
}
