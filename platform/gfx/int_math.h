#pragma once

#include <cstdint>

// Integer division rounding toward minus or plus infinity; the divisor must be positive.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && (a < 0) ? 1 : 0);
}
constexpr std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a / b + ((a % b != 0) && (a > 0) ? 1 : 0);
}
