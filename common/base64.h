#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Base64 with the standard alphabet and '=' padding, as text files carry binary data (a world
// file's embedded picture).

std::string Base64Encode(const std::uint8_t* bytes, std::size_t count);

// Decodes the whole text, which must be padded to a multiple of four characters and hold
// nothing else (no line breaks or spaces) with zero bits after the last byte; false for any
// other text, bytes then unspecified. Taking only the canonical form keeps a damaged text from
// being read as some other picture.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes);
