#include "common/number_text.h"

#include <locale.h>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// printf writes the process locale's decimal point; the files want '.'. No other character of
// "%g" or "%f" depends on the locale.
std::size_t WithCDecimalPoint(char* text, std::size_t size) {
    const std::string_view point = std::localeconv()->decimal_point;
    if (point.empty() || point == ".")
        return size;
    // Text such as "42", "1e+20" or "nan" has no point to replace and keeps its size.
    const std::size_t at = std::string_view(text, size).find(point);
    if (at == std::string_view::npos)
        return size;
    text[at] = '.';
    // A locale's point may be several bytes long, so the tail moves left over the surplus. For
    // '1', a two-byte point and '5' (4 bytes), one byte moves to index 2 and the new size is 3.
    // The terminator is not moved, so callers must go by the returned size.
    std::memmove(text + at + 1, text + at + point.size(), size - at - point.size());
    return size - (point.size() - 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tests a prefix only, so text may go on after it; lower must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() < lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i])
            return false;
    }
    return true;
}

// How much of the text from_chars's grammar takes; 0 when it takes nothing. `nonZero` tells
// whether a decimal number has a digit other than 0 in its mantissa.
std::size_t NumberLength(std::string_view text, bool& nonZero, bool& special) {
    std::size_t p = 0;
    if (p < text.size() && text[p] == '-')
        ++p;
    const std::string_view rest = text.substr(p);
    special = true;
    // The longer word has to be tried first: "inf" would match "infinity" too and leave five
    // characters over.
    if (EqualsIgnoringCase(rest, "infinity"))
        return p + 8;
    if (EqualsIgnoringCase(rest, "inf"))
        return p + 3;
    if (EqualsIgnoringCase(rest, "nan")) {
        std::size_t q = p + 3;
        if (q < text.size() && text[q] == '(') {
            std::size_t r = q + 1;
            while (r < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[r])) || text[r] == '_'))
                ++r;
            // Without the closing parenthesis only "nan" counts, so "nan(1" measures 3 of 5
            // characters and is refused as a word.
            if (r < text.size() && text[r] == ')')
                q = r + 1;
        }
        return q;
    }
    special = false;
    nonZero = false;
    std::size_t digits = 0;
    while (p < text.size() && IsDigit(text[p])) {
        nonZero = nonZero || text[p] != '0';
        ++p;
        ++digits;
    }
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p])) {
            nonZero = nonZero || text[p] != '0';
            ++p;
            ++digits;
        }
    }
    // A lone "-" or "." ends here, while "5." and ".5" each have a digit and pass.
    if (digits == 0)
        return 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            ++q;
        // An exponent counts only with at least one digit. "1e+" measures 1, which leaves "e+"
        // over and makes the whole word fail.
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q]))
                ++q;
            p = q;
        }
    }
    return p;
}

locale_t CLocale() {
    // Created on the first call and kept for the life of the process. A failed newlocale leaves it
    // null, and the caller then falls back to plain strtod.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

NumberText FormatNumber(double v, int digits) {
    NumberText text;
    const int written = std::snprintf(text.digits, sizeof text.digits, "%.*g", digits, v);
    text.size = written > 0 ? WithCDecimalPoint(text.digits, static_cast<std::size_t>(written)) : 0;
    return text;
}

std::string FormatFixed(double v, int decimals) {
    // The widest double in fixed notation has 309 digits before the point.
    char buffer[400];
    const int written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    // snprintf returns the length it needed, so a result of the buffer's size or more means the
    // text was cut; an empty string is returned instead of a shortened number.
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof buffer)
        return {};
    return std::string(buffer, WithCDecimalPoint(buffer, static_cast<std::size_t>(written)));
}

bool ParseNumberWord(std::string_view word, double& value) {
    bool nonZero = false;
    bool special = false;
    // This check keeps out what strtod would accept by itself: leading spaces, '+' and
    // hexadecimal. The empty word needs its own test because its measured length, 0, equals its
    // size.
    if (word.empty() || NumberLength(word, nonZero, special) != word.size())
        return false;
    // The grammar's text is one strtod reads whole in the C locale.
    char buffer[512];
    std::string copy;
    const char* terminated;
    if (word.size() < sizeof buffer) {
        std::memcpy(buffer, word.data(), word.size());
        buffer[word.size()] = '\0';
        terminated = buffer;
    } else {
        copy.assign(word);
        terminated = copy.c_str();
    }
    const locale_t c = CLocale();
    const double v = c ? strtod_l(terminated, nullptr, c) : std::strtod(terminated, nullptr);
    // "1e999" overflows to infinity and "1e-999" comes out as zero with a nonzero digit, so both
    // fail. "0e5" is a true zero, and "inf" is let through by special.
    if (!special && (std::isinf(v) || (v == 0.0 && nonZero)))
        return false;
    value = v;
    return true;
}

bool IsNumberWord(std::string_view word) {
    bool nonZero = false;
    bool special = false;
    return !word.empty() && NumberLength(word, nonZero, special) == word.size();
}
