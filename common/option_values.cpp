/*
 * Splits command-line words into option names and values, converts the values and builds the error
 * texts. An argument goes through SplitOptionWord, then TakeOptionValue finds its value, and the
 * parse functions check that value. Failure is a false result, and the caller picks the matching
 * text. Names and values are views into the arguments, which must outlive them.
 */
#include "common/option_values.h"

#include <cmath>

#include "common/movie_file.h"

bool SplitOptionWord(std::string_view arg, OptionWord& word) {
    if (arg.size() < 3 || arg.substr(0, 2) != "--")
        return false;
    const std::size_t equals = arg.find('=');
    // The name keeps its dashes: "--fps=25" gives "--fps" and "25". With no '=' the npos count
    // takes the whole word. "--fps=" gets a present but empty value, so the next argument is not
    // taken for it.
    word.name = arg.substr(0, equals);
    word.value.reset();
    if (equals != std::string_view::npos)
        word.value = arg.substr(equals + 1);
    return true;
}

bool TakeOptionValue(const OptionWord& word, std::span<const std::string> args, std::size_t& i,
                     std::string_view& value) {
    if (word.value) {
        value = *word.value;
        return true;
    }
    if (i + 1 >= args.size())
        return false;
    // Advancing the caller's index keeps its loop from reading the value as an option. The
    // argument is taken whatever it looks like, even if it starts with "--".
    value = args[++i];
    return true;
}

bool ParseFiniteNumber(std::string_view text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out);
}

bool ParsePixelSize(std::string_view text, int maxSide, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    // The split is at the first x, so "640x480x2" fails on "480x2". Width may already be
    // overwritten when the height turns out to be bad.
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width >= 1 && width <= maxSide && height >= 1 && height <= maxSide;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Bytes outside A to Z compare exactly, independent of the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string UnexpectedArgumentText(std::string_view arg) {
    return "unexpected argument " + Quoted(arg);
}

std::string UnknownOptionText(std::string_view name) {
    return "unknown option " + Quoted(name);
}

std::string RepeatedOptionText(std::string_view name) {
    return std::string(name) + " given more than once";
}

std::string MissingValueText(std::string_view name, std::string_view expected) {
    return std::string(name) + " needs a value (" + std::string(expected) + ")";
}

std::string InvalidValueText(std::string_view name, std::string_view value,
                             std::string_view expected) {
    return std::string(name) + ": invalid value " + Quoted(value) + " (expected " +
           std::string(expected) + ")";
}

bool ParseMovieName(std::string_view text, std::string& path) {
    if (!MovieFormatForName(text))
        return false;
    path = std::string(text);
    return true;
}

bool ParseIntInRange(std::string_view text, int lo, int hi, int& out) {
    // Parsed into a local first, so out keeps its value when the text is bad or out of range.
    int value = 0;
    if (!ParseNumber(text, value) || value < lo || value > hi)
        return false;
    out = value;
    return true;
}

std::string MovieOptionsMismatchText(bool movie, bool frames, bool every, bool fps) {
    // Only the first mismatch is reported. --every and --fps may be left out, but --frames may
    // not.
    if (movie && !frames)
        return "--movie needs --frames";
    if (!movie) {
        if (frames)
            return "--frames needs --movie";
        if (every)
            return "--every needs --movie";
        if (fps)
            return "--fps needs --movie";
    }
    return std::string();
}
