#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "common/number_text.h"

// Pieces of the batch programs' command-line parsers: reading option words and values, and the
// one-line error texts. Nothing here prints or exits.

// An option word, "--name" or "--name=value"; value is what follows the first '=', if any.
struct OptionWord {
    std::string_view name;
    std::optional<std::string_view> value;
};

// False for a word that is not an option: shorter than three characters or not starting "--".
bool SplitOptionWord(std::string_view arg, OptionWord& word);

// Reads args in order: "--help" and "-h" set help; every other word must be an option word
// (else the "unexpected argument" text), handed with its index to readOption(word, i), which
// may take the next argument as the value (TakeOptionValue) and gives false, with error set,
// to stop. False when stopped.
template <typename ReadOption>
bool ReadOptionWords(std::span<const std::string> args, bool& help, std::string& error,
                     ReadOption readOption);

// The value of the option word args[i]: its own after '=', else the next argument (i then steps
// past it). False when there is neither.
bool TakeOptionValue(const OptionWord& word, std::span<const std::string> args, std::size_t& i,
                     std::string_view& value);

// The whole text as a number: no sign prefix '+', no spaces, nothing left over, in range of T.
// Doubles also take "inf" and "nan"; ParseFiniteNumber refuses them.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

inline bool ParseNumber(std::string_view text, double& out) {
    return ParseNumberWord(text, out);
}

bool ParseFiniteNumber(std::string_view text, double& out);

// Largest --size side either batch program accepts: a 32-bit picture of this size squared (256
// megapixels) still fits in 1 GiB, and it is the largest bitmap either program makes.
constexpr int kMaxBatchPixelSize = 16384;

// "WxH" (or "WXH"), each side an int 1 ... maxSide.
bool ParsePixelSize(std::string_view text, int maxSide, int& width, int& height);

// ASCII letters only: names on the command line are plain ASCII.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The text in single quotes, as the error texts show what was given.
std::string Quoted(std::string_view text);

// The animation options both batch programs take: --movie FILE --frames N [--every K] [--fps F].
inline constexpr const char* kMovieNameExpected = "a file name ending in .webp or .gif";
inline constexpr const char* kMovieFramesExpected = "an integer 1 ... 100000";
inline constexpr const char* kMovieEveryExpected = "an integer 1 ... 1000000";
inline constexpr const char* kMovieFpsExpected = "an integer 1 ... 100";
// A name with an animation extension (MovieFormatForName).
bool ParseMovieName(std::string_view text, std::string& path);
// The whole text as an int lo ... hi.
bool ParseIntInRange(std::string_view text, int lo, int hi, int& out);
// Why the animation options given do not fit together ("--movie needs --frames", "--every
// needs --movie"); empty when they do.
std::string MovieOptionsMismatchText(bool movie, bool frames, bool every, bool fps);

// The error texts, without the program name.
std::string UnexpectedArgumentText(std::string_view arg);  // unexpected argument 'ARG'
std::string UnknownOptionText(std::string_view name);      // unknown option '--NAME'
std::string RepeatedOptionText(std::string_view name);     // --NAME given more than once
// --NAME needs a value (EXPECTED)
std::string MissingValueText(std::string_view name, std::string_view expected);
// --NAME: invalid value 'VALUE' (expected EXPECTED)
std::string InvalidValueText(std::string_view name, std::string_view value,
                             std::string_view expected);

template <typename ReadOption>
bool ReadOptionWords(std::span<const std::string> args, bool& help, std::string& error,
                     ReadOption readOption) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        OptionWord word;
        if (!SplitOptionWord(arg, word)) {
            error = UnexpectedArgumentText(arg);
            return false;
        }
        if (!readOption(word, i))
            return false;
    }
    return true;
}
