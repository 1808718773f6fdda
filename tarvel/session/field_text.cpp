/*
 * TextToReal leans on strtod with a "C" locale object, while TextToInt scans the digits itself and
 * clamps as it goes.
 */
#include "tarvel/session/field_text.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "common/number_text.h"

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

locale_t CLocale() {
    // Created on the first call and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::string FixedText3(double value) {
    const std::string text = FormatFixed(value, 3);
    return text.empty() ? "0.000" : text;
}

double TextToReal(std::string_view text) {
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string terminated(text);
    if (locale_t c = CLocale())
        return strtod_l(terminated.c_str(), nullptr, c);
    return std::strtod(terminated.c_str(), nullptr);
}

int TextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Saturates one past the int range, so both ends clamp below.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Clamping after every digit keeps the next product far within 64 bits. "99999999999"
        // stops at 2147483648 and returns 2147483647, while "-2147483648" reaches the same
        // magnitude and returns exactly the lowest int.
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit)
            magnitude = kLimit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
