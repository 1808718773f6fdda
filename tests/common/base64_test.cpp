/*
 * Checks Base64Encode and Base64Decode against fixed texts and against each other. The standard's
 * examples run in both directions, a longer block takes each byte value through a round trip, and
 * malformed texts must make the decoder return false.
 */
#include "common/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The examples of the base64 standard (RFC 4648, section 10), each padding case included.
TEST(Base64Test, EncodesAndDecodesTheStandardsExamples) {
    const std::pair<const char*, const char*> examples[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : examples) {
        SCOPED_TRACE(plain);
        const std::vector<std::uint8_t> bytes = Bytes(plain);
        EXPECT_EQ(Base64Encode(bytes.data(), bytes.size()), encoded);
        // Starts with old content, which must be gone after decoding, even when the result is
        // empty.
        std::vector<std::uint8_t> decoded{1, 2, 3};
        ASSERT_TRUE(Base64Decode(encoded, decoded));
        EXPECT_EQ(decoded, bytes);
    }
}

TEST(Base64Test, EveryByteValueGoesThereAndBack) {
    std::vector<std::uint8_t> bytes;
    // Makes 769 bytes, one more than a multiple of three, so the text ends in two padding signs.
    for (int i = 0; i < 256 * 3 + 1; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + i / 256));
    std::vector<std::uint8_t> decoded;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes.data(), bytes.size()), decoded));
    EXPECT_EQ(decoded, bytes);
}

// Only the one canonical text of some bytes is read, so damage is never read as other bytes.
TEST(Base64Test, RefusesAnyTextThatIsNotCanonicalBase64) {
    // "Zh==" has valid letters and length, but h is 33 (100001) and its low four bits belong to no
    // byte, so they must be 0.
    for (const char* text : {"Zg=", "Zm9vY", "Zm9v\nYmFy", "Zm 9v", "Zm9-", "Zm9_",
                             "Z===", "====", "Zg==Zm8=", "Zm=v", "Zh==", "Zm9=", "Zg=a"}) {
        SCOPED_TRACE(text);
        std::vector<std::uint8_t> decoded;
        EXPECT_FALSE(Base64Decode(text, decoded));
    }
}

}  // namespace
