/*
 * Checks number reading and writing against the standard library instead of hand-written results.
 * The first test passes a table of words to both std::from_chars and ParseNumberWord and compares
 * acceptance, value and sign. The second passes doubles to snprintf and to FormatNumber and
 * FormatFixed and compares the text. A new edge case is therefore one more table entry, with no
 * expected result to work out.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The reader must take exactly the words the standard library's from_chars takes whole, with
// the same values, since the browser build has no floating-point from_chars of its own.
TEST(NumberTextTest, ReadsWordsAsFromCharsReadsThem) {
    // Some words sit right on a limit: 1.7976931348623157e308 is the largest double, while the one
    // ending in 59e308 rounds past it and is out of range. 2.4703282292062328e-324 is just over
    // half the smallest subnormal, so it rounds up to that and not to zero.
    const char* const words[] = {"0",
                                 "-0",
                                 "1",
                                 "1.",
                                 ".5",
                                 "-.5",
                                 "12.5e3",
                                 "1E-2",
                                 "1e+2",
                                 "1e",
                                 "1e+",
                                 "1.5e3x",
                                 "0x10",
                                 "+1",
                                 " 1",
                                 "1 ",
                                 "-",
                                 ".",
                                 "",
                                 "e5",
                                 "inf",
                                 "-Infinity",
                                 "INFINITYx",
                                 "infin",
                                 "nan",
                                 "-NaN",
                                 "nan(12_a)",
                                 "nan(",
                                 "nan(1",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "4e-320",
                                 "0e999999",
                                 "00012",
                                 "1..2",
                                 "1.2.3",
                                 "0.1000000000000000055511151231257827",
                                 "1.7976931348623157e308",
                                 "1.7976931348623159e308",
                                 "2.4703282292062328e-324"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const std::string_view text = word;
        // from_chars leaves its output alone on failure, so both sides start from 0.25, a value
        // that no word in the table spells.
        double expected = 0.25;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
        // "1e" stops at the e, short of the end, and "1e400" is out of range, so neither counts as
        // whole.
        const bool whole =
            !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
        double value = 0.25;
        ASSERT_EQ(ParseNumberWord(text, value), whole);
        if (!whole) {
            EXPECT_EQ(value, 0.25);
        } else if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value));
            EXPECT_EQ(std::signbit(value), std::signbit(expected));
        } else {
            EXPECT_EQ(value, expected);
            // Zero and minus zero compare equal, so "-0" needs this check of its own.
            EXPECT_EQ(std::signbit(value), std::signbit(expected));
        }
    }
}

TEST(NumberTextTest, WritesAsPrintfInTheCLocale) {
    const double values[] = {0.0,   -0.0, 1.0,      0.1,       1.0 / 3.0, 1e300, -2.5e-310,
                             123.5, 1e21, INFINITY, -INFINITY, NAN,       5e-324};
    for (const double v : values) {
        for (const int digits : {1, 6, 17}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*g", digits, v);
            EXPECT_EQ(FormatNumber(v, digits).view(), expected) << v << " " << digits;
        }
        // 1e300 takes 301 digits, a point and three decimals here: 305 characters and the
        // terminator.
        char fixed[400];
        std::snprintf(fixed, sizeof fixed, "%.3f", v);
        EXPECT_EQ(FormatFixed(v, 3), fixed) << v;
    }
    EXPECT_EQ(FormatFixed(1e308, 3).size(), 309u + 4u);
}

}  // namespace
