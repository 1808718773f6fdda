#pragma once

#include <string>
#include <string_view>

// The numbers of the dialogs' edit fields, written and read as the C run time does in the C
// locale, whatever locale the process runs in (Qt adopts the user's locale at start, and a
// decimal comma would otherwise change what a field shows and how typed text reads).

// printf's "%.3f".
std::string FixedText3(double value);

// atof: leading white space, then the longest prefix that is a number (decimal, exponent,
// hexadecimal, "inf", "nan"); 0 when there is none.
double TextToReal(std::string_view text);

// atoi: leading white space, an optional sign, then decimal digits; 0 when there are none.
// A number beyond the int range gives the nearest int (atoi's overflow is undefined).
int TextToInt(std::string_view text);
