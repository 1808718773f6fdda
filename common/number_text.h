#pragma once

#include <cstddef>
#include <string_view>

// A double as the files the programs write hold it: `digits` significant digits (1 ... 17) in
// the form of printf's "%.*g" in the C locale, whatever the environment's locale; with 17 the
// text reads back to the same value. Infinities and NaN come out as "inf", "-inf" and "nan"; a
// format that cannot hold them checks first.
//
// Every double written to a file goes through here, so a build whose library lacks
// floating-point std::to_chars replaces this one body (with snprintf under the C locale).
struct NumberText {
    char digits[32];
    std::size_t size;

    std::string_view view() const { return {digits, size}; }
};

NumberText FormatNumber(double v, int digits = 17);
