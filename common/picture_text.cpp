#include "common/picture_text.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           std::uint32_t{at[3]};
}

bool IsType(const std::uint8_t* type, std::string_view name) {
    return std::equal(name.begin(), name.end(), type,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The text of a tEXt or iTXt chunk's data when its keyword is `keyword`. iTXt: keyword, NUL,
// compression flag, method, language tag, NUL, translated keyword, NUL, text; only the
// uncompressed form is taken.
std::optional<std::string> TextOfChunk(bool international, std::string_view data,
                                       std::string_view keyword) {
    const std::size_t end = data.find('\0');
    if (end == std::string_view::npos || data.substr(0, end) != keyword)
        return std::nullopt;
    data.remove_prefix(end + 1);
    if (!international)
        return std::string(data);
    if (data.size() < 2 || data[0] != '\0')
        return std::nullopt;
    data.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {
        const std::size_t nul = data.find('\0');
        if (nul == std::string_view::npos)
            return std::nullopt;
        data.remove_prefix(nul + 1);
    }
    return std::string(data);
}

}  // namespace

bool StartsAsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool StartsAsPng(std::string_view bytes) {
    return StartsAsPng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> ReadPngText(File& file, std::string_view keyword) {
    std::uint8_t signature[kPngSignature.size()];
    if (file.Read(signature, sizeof signature) != sizeof signature || !StartsAsPng(signature))
        return std::nullopt;
    // A chunk's data, then its CRC, follows its length and type; the CRC is not checked (libpng
    // checks the picture's chunks when the picture is read).
    std::uint8_t head[8];
    while (file.Read(head, sizeof head) == sizeof head) {
        const std::uint32_t length = BigEndian(head);
        if (length > 0x7fffffffu || IsType(head + 4, "IEND"))
            return std::nullopt;
        const bool text = IsType(head + 4, "tEXt");
        const bool international = IsType(head + 4, "iTXt");
        // A chunk is read only when the file holds it: a damaged length allocates nothing.
        const std::int64_t left = file.Length() - file.Position();
        if ((text || international) && length <= kMaxPictureTextBytes + 200 &&
            std::int64_t{length} <= left) {
            std::string data;
            try {
                data.resize(length);
            } catch (const std::bad_alloc&) {
                return std::nullopt;
            }
            if (file.Read(data.data(), length) != length)
                return std::nullopt;
            std::optional<std::string> found = TextOfChunk(international, data, keyword);
            if (found && found->size() <= kMaxPictureTextBytes)
                return found;
            if (!file.Seek(4, File::SeekOrigin::Current))
                return std::nullopt;
        } else if (!file.Seek(std::int64_t{length} + 4, File::SeekOrigin::Current)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadPngText(std::span<const std::uint8_t> bytes,
                                       std::string_view keyword) {
    MemoryFile file(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return ReadPngText(file, keyword);
}
