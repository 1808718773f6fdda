/*
 * Checks the bytes that BitmapToDIB and EncodeRle write, then that DIBToBitmap reads compressed
 * pictures back with the same colours. Pictures come from MakeBitmap, which takes pixel values
 * from a function of x and y, and Row uses it for a single row given as a list. Header, table and
 * row order are compared first and run-length streams next, so a failure in the closing round trip
 * alone points to a picture shape that the fixed examples lack.
 */
#include <gtest/gtest.h>

#include "common/dib_conversion.h"
#include "common/dib_rle.h"
#include "tests/common/bmp_test_support.h"

namespace {

using namespace bmp_test;

ByteString BlockBytes(const PackedDib& dib) {
    return {dib.Bytes().begin(), dib.Bytes().end()};
}

std::uint32_t Word(const PackedDib& dib, std::size_t at) {
    return LoadLe32(dib.Data() + at);
}

// A one-row bitmap of the given pixel values.
std::unique_ptr<Bitmap> Row(int bitCount, const std::vector<int>& pixels) {
    return MakeBitmap(static_cast<int>(pixels.size()), 1, bitCount,
                      [&pixels](int x, int) { return pixels[x]; });
}

TEST(BitmapToDIB, BuildsTheHeaderAndTableForEachDepth) {
    struct Case {
        int bitCount;
        bool compress;
        std::uint32_t compression;
        std::size_t tableBytes;  // header and table
    };
    // Compression is requested in the first six cases but takes effect only for 4 bits (2, RLE4)
    // and 8 bits (1, RLE8). tableBytes is 40 plus four bytes a colour, so 4 bits gives 40 + 16 * 4
    // = 104.
    const Case cases[] = {
        {1, true, 0, 48},  {4, true, 2, 104}, {8, true, 1, 1064}, {16, true, 0, 40},
        {24, true, 0, 40}, {32, true, 0, 40}, {4, false, 0, 104}, {8, false, 0, 1064},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, compress " << c.compress);
        auto picture = MakeBitmap(11, 3, c.bitCount, [](int x, int y) { return x + 3 * y; });
        auto dib = BitmapToDIB(*picture, c.compress);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(Word(*dib, 0), 40u);
        EXPECT_EQ(Word(*dib, 4), 11u);
        EXPECT_EQ(Word(*dib, 8), 3u);  // positive: bottom-up
        EXPECT_EQ(LoadLe16(dib->Data() + 12), 1u);
        EXPECT_EQ(LoadLe16(dib->Data() + 14), static_cast<std::uint32_t>(c.bitCount));
        EXPECT_EQ(Word(*dib, 16), c.compression);
        const std::uint32_t sizeImage = Word(*dib, 20);
        // A compressed size depends on the stream, so only uncompressed pictures are compared with
        // the stride. The total size below must fit in both cases.
        if (c.compression == 0) {
            EXPECT_EQ(sizeImage, Bitmap::StrideFor(11, c.bitCount) * 3);
        }
        EXPECT_EQ(dib->Size(), c.tableBytes + sizeImage);
        for (std::size_t at = 24; at < 40; at += 4)
            EXPECT_EQ(Word(*dib, at), 0u) << at;  // resolution, colours used and important
        EXPECT_EQ(DibBits(*dib), static_cast<std::int64_t>(c.tableBytes));
        // The table holds the palette as blue, green, red, 0.
        const auto palette = picture->Palette();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const std::uint8_t* entry = dib->Data() + 40 + 4 * i;
            EXPECT_EQ(MakeColor(entry[2], entry[1], entry[0]), palette[i]);
            EXPECT_EQ(entry[3], 0);
        }
    }
}

TEST(BitmapToDIB, WritesRowsBottomUpWithThirtyTwoBitPixelsAsBlueGreenRedZero) {
    auto picture = Bitmap::Create(2, 2, 32);
    picture->Row32(0)[0] = MakePixel32(1, 2, 3);
    picture->Row32(0)[1] = MakePixel32(4, 5, 6);
    picture->Row32(1)[0] = MakePixel32(7, 8, 9);
    picture->Row32(1)[1] = MakePixel32(10, 11, 12);
    auto dib = BitmapToDIB(*picture, true);
    ASSERT_NE(dib, nullptr);
    const ByteString bytes = BlockBytes(*dib);
    // The lower row, 7 8 9 and 10 11 12, is written first, with the channels of each pixel
    // reversed.
    EXPECT_EQ(ByteString(bytes.begin() + 40, bytes.end()),
              Hex("09 08 07 00 0C 0B 0A 00 | 03 02 01 00 06 05 04 00"));
}

TEST(BitmapToDIB, WritesTwentyFourAndSixteenBitRowsAsTheyAreWithZeroPadding) {
    // Colour 0x010203 (red 3, green 2, blue 1) is stored as the bytes 01 02 03 in both.
    auto deep = MakeBitmap(1, 2, 24, [](int, int y) { return y ? 0x010203 : 0x0A0B0C; });
    auto dib = BitmapToDIB(*deep, true);
    ASSERT_NE(dib, nullptr);
    // Rows are filled up to four bytes: one zero byte after a 24-bit pixel, and two after the
    // 16-bit pixel below.
    EXPECT_EQ(ByteString(dib->Data() + 40, dib->Data() + dib->Size()),
              Hex("01 02 03 00 | 0A 0B 0C 00"));

    auto hicolor = MakeBitmap(1, 1, 16, [](int, int) { return 0x7C1F; });
    dib = BitmapToDIB(*hicolor, true);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(ByteString(dib->Data() + 40, dib->Data() + dib->Size()), Hex("1F 7C 00 00"));
}

TEST(BitmapToDIB, GivesNothingForABitmapWithoutPixels) {
    // Covers no width, no height and neither; each has to give null, not a block with only a
    // header.
    for (auto size : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}})
        EXPECT_EQ(BitmapToDIB(*Bitmap::Create(size.first, size.second, 8), true), nullptr);
}

TEST(EncodeRle, EncodesRunsAbsoluteRunsAndShortStretchesOfOneRow) {
    struct Case {
        const char* name;
        int bitCount;
        std::vector<int> pixels;
        ByteString stream;
    };
    std::vector<int> long8(300, 9);
    // Even places hold 100 to 104 and odd places 0 to 6, so no two neighbours are equal and the
    // row contains no run.
    std::vector<int> noise(260);
    for (int i = 0; i < 260; ++i)
        noise[i] = i % 2 ? i % 7 : i % 5 + 100;
    // An absolute run's length is one byte, so 260 pixels are split into 255 and 5. Both lengths
    // are odd, so each part needs a pad byte.
    ByteString noiseStream = Hex("00 FF");
    for (int i = 0; i < 255; ++i)
        noiseStream.push_back(static_cast<std::uint8_t>(noise[i]));
    noiseStream.push_back(0);  // pad to a word
    noiseStream.insert(noiseStream.end(), {0, 5});
    for (int i = 255; i < 260; ++i)
        noiseStream.push_back(static_cast<std::uint8_t>(noise[i]));
    noiseStream.insert(noiseStream.end(), {0, 0, 1});  // pad, end of bitmap

    // Lengths 0 to 2 after a zero byte are escapes, which is why {4, 5} becomes two runs of one,
    // 01 04 and 01 05. The 300 equal pixels split into FF and 2D, 255 + 45. In RLE4 the length
    // counts nibbles, so four pixels take two bytes and need no pad. The closing 00 01 stands
    // without an end of line before it.
    const Case cases[] = {
        // A pair inside a stretch stays in its absolute run.
        {"rle8 run, then absolute",
         8,
         {5, 5, 5, 5, 1, 2, 3, 7, 7},
         Hex("04 05 | 00 05 01 02 03 07 07 00 | 00 01")},
        // Stretches of one or two pixels cannot be absolute runs.
        {"rle8 single before a run", 8, {1, 6, 6, 6}, Hex("01 01 | 03 06 | 00 01")},
        {"rle8 pair before a run", 8, {4, 4, 6, 6, 6}, Hex("02 04 | 03 06 | 00 01")},
        {"rle8 two singles", 8, {4, 5}, Hex("01 04 | 01 05 | 00 01")},
        {"rle8 long run split at 255", 8, long8, Hex("FF 09 2D 09 00 01")},
        {"rle8 long stretch split at 255", 8, noise, noiseStream},
        {"rle4 run then absolute", 4, {1, 1, 1, 2, 3, 4, 5}, Hex("03 11 | 00 04 23 45 | 00 01")},
        {"rle4 three nibbles in two bytes",
         4,
         {2, 3, 4, 9, 9, 9},
         Hex("00 03 23 40 | 03 99 | 00 01")},
        {"rle4 five nibbles in three bytes and a pad",
         4,
         {1, 2, 3, 4, 5},
         Hex("00 05 12 34 50 00 | 00 01")},
    };
    for (const Case& c : cases) {
        auto picture = Row(c.bitCount, c.pixels);
        EXPECT_EQ(EncodeRle(*picture), c.stream) << c.name;
    }
}

TEST(EncodeRle, EndsEveryRowButTheLastWithEndOfLineBottomRowFirst) {
    // Each row is filled with its own y, so the run values 2, 1, 0 show the order in which rows
    // are written.
    auto picture = MakeBitmap(3, 3, 8, [](int, int y) { return y; });
    EXPECT_EQ(EncodeRle(*picture), Hex("03 02 00 00 | 03 01 00 00 | 03 00 00 01"));
}

TEST(BitmapToDIB, CompressedPicturesDecodeToTheSamePixels) {
    // Patterns that give every kind of stretch: long runs, runs at the row's end, noise longer
    // than one absolute run, and lone pixels between runs.
    auto pattern = [](int x, int y) {
        // All results lie between 0 and 10, so the same pattern fits 4-bit and 8-bit pictures.
        switch (y % 4) {
            case 0:
                // At width 300 this gives 270 threes, more than one run can hold, and then 30
                // fours up to the row's end.
                return x < 270 ? 3 : 4;
            case 1:
                // A step of 7 modulo 11 makes neighbours differ, so the whole row is one stretch
                // without a run.
                return (x * 7 + y) % 11;
            case 2:
                // Single ones stand between runs of three twos.
                return x % 4 == 0 ? 1 : 2;
            default:
                // Runs of exactly three pixels follow each other: 0 0 0 1 1 1 2 2 2.
                return (x / 3) % 3;
        }
    };
    for (int bitCount : {4, 8}) {
        // The small widths cut the patterns into stretches below and just above the three pixels
        // an absolute run needs. 255 and 256 lie on both sides of the longest run.
        for (int width : {1, 2, 3, 4, 5, 255, 256, 300}) {
            // Nine rows bring in each of the four patterns at least twice.
            auto picture = MakeBitmap(width, 9, bitCount, pattern);
            auto dib = BitmapToDIB(*picture, true);
            ASSERT_NE(dib, nullptr);
            auto decoded = DIBToBitmap(*dib);
            ASSERT_NE(decoded, nullptr);
            EXPECT_EQ(Colors(*decoded), Colors(*picture)) << bitCount << " bits, width " << width;
        }
    }
}

}  // namespace
