/*
 * Steps one process-wide generator, held in g_state and g_counter, and turns its 32-bit values
 * into doubles, signed values and unit directions. The floating-point draws reach NextRandom
 * through Random01, so adding or dropping a draw shifts the results that follow.
 */
#include "common/random.h"

#include <bit>
#include <cmath>

#include "platform/sys/clock.h"

namespace {

constexpr std::uint32_t kStartState = 1946;

std::uint32_t g_state = kStartState;
std::uint32_t g_counter = 0;  // wraps on overflow

}  // namespace

std::uint32_t SeedRandom(std::uint32_t s) {
    if (s == 0)
        return NextRandom();
    g_state = s;
    g_counter = 0;
    return s;
}

void ResetRandom() {
    SeedRandom(kStartState);
}

std::uint32_t NextRandom() {
    std::uint32_t x = g_state;
    // From state 1946 and counter 0, 3892 | 1946 is 4030, and xor 973 gives 3187. The counter gets
    // a zero state moving again: 0 with counter 1 gives 1.
    std::uint32_t next = (std::rotl(x, 1) | x) ^ std::rotr(x, 1) ^ g_counter;
    g_counter += 1;
    g_state = next;
    return next;
}

void SeedRandomFromTime() {
    SeedRandom(static_cast<std::uint32_t>(CalendarSeconds()));
}

double Random01() {
    NextRandom();
    NextRandom();
    std::uint32_t v = NextRandom();
    return static_cast<double>(v) * 2.3283064370807974e-10;
}

double RandomSigned() {
    return 2.0 * Random01() - 1.0;
}

double RandomRange(double a, double b) {
    double u = Random01();
    return a + u * (b - a);
}

void RandomUnitPair(double& x, double& y) {
    x = RandomSigned();
    y = RandomSigned();
    double s = x * x + y * y;
    // The lower bound keeps the division by sqrt(s) away from zero. Each redraw takes six more
    // generator steps.
    while (s > 1.0 || s < 0.0000001) {
        x = RandomSigned();
        y = RandomSigned();
        s = x * x + y * y;
    }
    double f = 1.0 / std::sqrt(s);
    x = x * f;
    y = y * f;
}

Vector2 RandomDirection() {
    Vector2 v;
    RandomUnitPair(v.x, v.y);
    return v;
}

RandomState GetRandomState() {
    return {g_state, g_counter};
}

void SetRandomState(RandomState state) {
    g_state = state.state;
    g_counter = state.counter;
}
