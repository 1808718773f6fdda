#pragma once

#include <iosfwd>
#include <span>
#include <string>

// kivra-batch convert IN OUT: reads IN as the program reads a background (its BMP reader, any
// BMP it understands) and writes it to OUT as the program saves a picture (RLE at 4 and 8 bits,
// the file replaced whole or not at all), or as a PNG file of the same pixels when OUT ends in
// ".png" (any case). args are those after "convert". A file that cannot
// be read or written: its warning, kBatchFailed. Not exactly two arguments: a line on err,
// kBatchBadOptions.
int RunConvert(std::span<const std::string> args, std::ostream& err);
