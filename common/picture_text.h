#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sys/file.h"

// The source a picture was made from, kept in the picture as text so that opening the picture
// opens its source again: in a PNG file an uncompressed iTXt chunk named by the keyword, written
// before the pixels (which the text leaves as they are). An empty keyword: no text.
struct PictureText {
    std::string_view keyword;  // 1 to 79 printable Latin-1 characters, no spaces at the ends
    std::string_view text;     // UTF-8

    bool Empty() const { return keyword.empty(); }
};

// The keywords of the programs' own sources.
inline constexpr std::string_view kTarvelClockKeyword = "tarvel clock";
inline constexpr std::string_view kKivraWorldKeyword = "kivra world";

// The longest text read back from a picture: as long as the longest source file either program
// reads. A longer chunk is passed over as if it were not there.
inline constexpr std::size_t kMaxPictureTextBytes = std::size_t{64} << 20;

// Whether the bytes begin as a PNG file does.
bool StartsAsPng(std::span<const std::uint8_t> bytes);
bool StartsAsPng(std::string_view bytes);

// The text of the first iTXt or tEXt chunk named `keyword` in the PNG file, read from the file's
// position chunk by chunk up to the image's end (IEND) without decoding the picture; the chunks
// passed over are skipped, not read. Nothing when the file is no PNG, holds no such chunk, or
// the chunk is damaged, compressed or longer than kMaxPictureTextBytes. The position is left
// anywhere.
std::optional<std::string> ReadPngText(File& file, std::string_view keyword);
std::optional<std::string> ReadPngText(std::span<const std::uint8_t> bytes,
                                       std::string_view keyword);
