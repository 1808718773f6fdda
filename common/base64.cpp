/*
 * Turns bytes into padded base64 text and back, three bytes to four characters, each group passing
 * through one 24-bit number. The decoding table is built at compile time from the alphabet used
 * for encoding, so the two directions cannot disagree. Decoding accepts only text that encoding
 * could have produced, and may leave bytes partly filled when it refuses.
 */
#include "common/base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0xff;

constexpr std::array<std::uint8_t, 256> DecodingTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table)
        v = kNotBase64;
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecoding = DecodingTable();

}  // namespace

std::string Base64Encode(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    text.reserve((count + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const std::uint32_t v =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    // One or two bytes remain, and the bits they lack are zero. The single byte 0x4D gives v =
    // 0x4D0000, the indices 19 and 16, and so "TQ==".
    if (const std::size_t rest = count - i; rest > 0) {
        const std::uint32_t v =
            (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // Empty text passes this test and decodes to no bytes, with true.
    if (text.size() % 4 != 0)
        return false;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding only at the very end: "xx==" keeps one byte, "xxx=" two.
        const int padding =
            last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t d =
                k < 4 - padding ? kDecoding[static_cast<unsigned char>(text[i + k])] : 0;
            // '=' is not in the alphabet, so one standing anywhere but in the counted padding is
            // refused here too. Padding positions count as 0: "TQ==" gives 0x4D0000, while "TR=="
            // gives 0x4D1000 and fails the check for zero bits below.
            if (d == kNotBase64)
                return false;
            v = (v << 6) | d;
        }
        bytes.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(v));
        // The bits a padded group does not carry must be zero (the canonical form).
        if ((padding == 1 && (v & 0xff) != 0) || (padding == 2 && (v & 0xffff) != 0))
            return false;
    }
    return true;
}
