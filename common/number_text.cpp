#include "common/number_text.h"

#include <charconv>

NumberText FormatNumber(double v, int digits) {
    // to_chars is locale-independent and, with a precision, formats exactly as "%.*g" does in
    // the C locale.
    NumberText text;
    const auto result = std::to_chars(text.digits, text.digits + sizeof text.digits, v,
                                      std::chars_format::general, digits);
    text.size = static_cast<std::size_t>(result.ptr - text.digits);
    return text;
}
