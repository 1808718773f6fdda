// The source text a PNG picture keeps: read back as written, found whatever else the file
// holds, and never at the cost of a pixel — the file with the text is the file without it plus
// one chunk.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/picture_format.h"
#include "common/picture_text.h"
#include "common/png_file.h"
#include "platform/sys/file.h"
#include "tests/support/picture_decoders.h"
#include "tests/support/temp_folder_test.h"

namespace {

using PictureTextTest = TempFolderTest;

std::unique_ptr<Bitmap> Stripes(int width, int height) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap->Row32(y)[x] = kPixel32Opaque | static_cast<Pixel32>((x * 37 + y * 11) << 4);
    }
    return bitmap;
}

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    return std::uint32_t{static_cast<std::uint8_t>(s[at])} << 24 |
           std::uint32_t{static_cast<std::uint8_t>(s[at + 1])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(s[at + 2])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(s[at + 3])};
}

// The file without its chunks of the given type.
std::string WithoutChunks(const std::string& png, const std::string& type) {
    std::string out = png.substr(0, 8);
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t whole = 12 + BigEndian(png, at);
        if (png.substr(at + 4, 4) != type)
            out += png.substr(at, whole);
        at += whole;
    }
    return out;
}

std::string BigEndianBytes(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A chunk inserted after IHDR (CRC left zero: the text reader does not check it).
std::string WithChunk(const std::string& png, const std::string& type, const std::string& data,
                      std::uint32_t claimedLength) {
    const std::size_t afterHeader = 8 + 12 + BigEndian(png, 8);
    return png.substr(0, afterHeader) + BigEndianBytes(claimedLength) + type + data +
           std::string(4, '\0') + png.substr(afterHeader);
}

std::optional<std::string> TextIn(const std::string& bytes, std::string_view keyword) {
    return ReadPngText(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                       keyword);
}

TEST_F(PictureTextTest, KeepsTheTextAndEveryPixel) {
    const std::unique_ptr<Bitmap> bitmap = Stripes(37, 21);
    const std::string source = "\nTimestep is 0.06\n<&> caf\xC3\xA9\r\n\tend";
    const PixelRect whole{0, 0, 37, 21};
    ASSERT_TRUE(SavePicture(Path("plain.png"), PictureFormat::kPng, bitmap.get(), whole));
    ASSERT_TRUE(SavePicture(Path("text.png"), PictureFormat::kPng, bitmap.get(), whole,
                            PictureText{kTarvelClockKeyword, source}));
    const std::string plain = ReadWhole(Path("plain.png"));
    const std::string text = ReadWhole(Path("text.png"));

    EXPECT_EQ(TextIn(text, kTarvelClockKeyword), source);
    EXPECT_EQ(TextIn(text, kKivraWorldKeyword), std::nullopt);
    EXPECT_EQ(TextIn(plain, kTarvelClockKeyword), std::nullopt);
    EXPECT_EQ(WithoutChunks(text, "iTXt"), plain);
    EXPECT_EQ(ReadPng(Path("text.png")), PictureOf(*bitmap));

    // From a file, as the programs read it.
    std::unique_ptr<StdFile> file = StdFile::Open(Path("text.png"));
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadPngText(*file, kTarvelClockKeyword), source);

    // BMP has no room for it and is written as before.
    ASSERT_TRUE(SavePicture(Path("a.bmp"), PictureFormat::kBmp, bitmap.get(), whole,
                            PictureText{kTarvelClockKeyword, source}));
    ASSERT_TRUE(SavePicture(Path("b.bmp"), PictureFormat::kBmp, bitmap.get(), whole));
    EXPECT_EQ(ReadWhole(Path("a.bmp")), ReadWhole(Path("b.bmp")));
}

TEST_F(PictureTextTest, FindsOnlyWholeUncompressedChunksOfItsKeyword) {
    const std::unique_ptr<Bitmap> bitmap = Stripes(5, 4);
    ASSERT_TRUE(SavePicture(Path("p.png"), PictureFormat::kPng, bitmap.get(), {0, 0, 5, 4}));
    const std::string png = ReadWhole(Path("p.png"));
    const std::string key(kTarvelClockKeyword);
    const std::string nul(1, '\0');
    const auto chunk = [&](const std::string& type, const std::string& data) {
        return WithChunk(png, type, data, static_cast<std::uint32_t>(data.size()));
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> text;
    };
    const std::string itxt = key + nul + nul + nul + "en" + nul + nul + "hello";
    const Case cases[] = {
        {"tEXt", chunk("tEXt", key + nul + "latin"), "latin"},
        {"iTXt with a language", chunk("iTXt", itxt), "hello"},
        {"another keyword first",
         WithChunk(chunk("tEXt", key + nul + "second"), "tEXt", "Title" + nul + "first", 11),
         "second"},
        {"a keyword that only starts the same", chunk("tEXt", key + "s" + nul + "x"), std::nullopt},
        {"compressed iTXt", chunk("iTXt", key + nul + "\x01" + nul + nul + nul + "x\x9c"),
         std::nullopt},
        {"iTXt cut before its text", chunk("iTXt", key + nul + nul + nul + "en"), std::nullopt},
        {"no NUL after the keyword", chunk("tEXt", key), std::nullopt},
        {"a length past the file's end", WithChunk(png, "tEXt", key + nul + "x", 0x7ffffff0u),
         std::nullopt},
        {"a length beyond any chunk", WithChunk(png, "tEXt", key + nul + "x", 0xfffffff0u),
         std::nullopt},
        {"the file cut inside the chunk", chunk("tEXt", key + nul + "whole").substr(0, 40),
         std::nullopt},
        {"no PNG", "GIF89a" + key + nul + "x", std::nullopt},
        {"empty", "", std::nullopt},
        {"text after the end", png + BigEndianBytes(7) + "tEXt" + key.substr(0, 7) + "0000",
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextIn(c.bytes, kTarvelClockKeyword), c.text) << c.what;
}

}  // namespace
