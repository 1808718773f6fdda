#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Numbers as the programs' files and fields hold them, in the C locale's form whatever the
// process locale is. These are the only places a double turns into text or back, so every build
// (the desktop, batch and browser ones, whose C++ libraries differ in what floating-point
// to_chars/from_chars they offer) writes and reads the same text.

// A double with `digits` significant digits (1 ... 17) in the form of printf's "%.*g"; with 17
// the text reads back to the same value. Infinities and NaN come out as "inf", "-inf" and "nan";
// a format that cannot hold them checks first.
struct NumberText {
    char digits[32];
    std::size_t size;

    std::string_view view() const { return {digits, size}; }
};

NumberText FormatNumber(double v, int digits = 17);

// A double in the form of printf's "%.*f" (decimals 0 ... 17).
std::string FormatFixed(double v, int decimals);

// The whole word as a double, read as std::from_chars reads one in its general format: an
// optional '-', then decimal digits with an optional point and exponent, or "inf", "infinity",
// "nan" or "nan(chars)" in any case. No '+', no spaces, no hexadecimal, nothing left over. A
// number too large for a double, or one that is not zero but comes out as zero, fails. On
// failure the value is left alone.
bool ParseNumberWord(std::string_view word, double& value);

// Whether the whole word has that form, whatever its size: a word that has it but fails
// ParseNumberWord is a number beyond a double's range.
bool IsNumberWord(std::string_view word);
