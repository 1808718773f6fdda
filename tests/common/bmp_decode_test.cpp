/*
 * Feeds hand-built device-independent bitmaps to DIBToBitmap, directly or through LoadBitmapFile,
 * and compares the colours with literal rows. A test composes a header, then masks or a colour
 * table where needed, then the pixel bytes, and passes the block through Decode and RowsOf. Table
 * colours come from Entry, so an expected Entry(i) tells which pixel value was read. Stored rows
 * run bottom up unless the height is negative, while expected rows are written top first.
 */
#include <gtest/gtest.h>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "common/packed_dib.h"
#include "platform/sys/warning_capture.h"
#include "tests/common/bmp_test_support.h"

namespace {

using namespace bmp_test;
using Rows = std::vector<std::vector<Color>>;

// Asks for a block of exactly the given length, so a stream that ends early in a test also ends at
// the end of the block.
std::unique_ptr<PackedDib> Block(const ByteString& bytes) {
    auto dib = PackedDib::Allocate(bytes.size());
    std::copy(bytes.begin(), bytes.end(), dib->Data());
    return dib;
}

std::unique_ptr<Bitmap> Decode(const ByteString& dib) {
    return DIBToBitmap(*Block(dib));
}

// The picture's colours, top row first.
Rows RowsOf(const Bitmap& bitmap) {
    Rows rows(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            rows[y].push_back(bitmap.PixelColor(x, y));
    return rows;
}

// Distinct, non-black colours for table entry i; entry 0 is not black either, so the pixels
// no RLE stream reaches (black) stand apart from pixel value 0.
Color Entry(int i) {
    // Each channel moves by one per entry: Entry(0) is (10, 100, 200) and Entry(5) is (15, 105,
    // 195).
    return MakeColor(10 + i, 100 + i, 200 - i);
}
// Appends the colours of Entry as a table of four bytes an entry and returns b, so the pixel bytes
// can be chained on.
Bytes& Table(Bytes& b, int entries) {
    for (int i = 0; i < entries; ++i)
        b.Quad(static_cast<std::uint8_t>(ColorRed(Entry(i))),
               static_cast<std::uint8_t>(ColorGreen(Entry(i))),
               static_cast<std::uint8_t>(ColorBlue(Entry(i))));
    return b;
}

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);

// --- colour count and pixel offset --------------------------------------------------------------

TEST(PackedDibLayout, ColourCountAndPixelOffsetFollowTheHeader) {
    struct Case {
        const char* name;
        ByteString header;
        std::int64_t colors;
        std::int64_t bits;
    };
    auto info = [](std::uint16_t bitCount, std::uint32_t clrUsed, std::uint32_t compression = 0,
                   std::uint32_t size = 40) {
        return InfoHeaderBytes(
            {.size = size, .bitCount = bitCount, .compression = compression, .clrUsed = clrUsed});
    };
    // A 12-byte core header has three-byte entries, so 4 bits gives 12 + 16 * 3 = 60. Longer
    // headers have four-byte entries: 8 bits with 5 used gives 40 + 5 * 4 = 60. Bit field masks
    // add 12 bytes only after a 40-byte header, so 2 used colours give 40 + 12 + 8 = 60, while the
    // 108-byte header already contains its masks and stays at 108. A block too short to hold a
    // header gives 0 for both.
    const Case cases[] = {
        {"core 1 bit", Hex("0C000000 0100 0100 0100 0100"), 2, 12 + 6},
        {"core 4 bits", Hex("0C000000 0100 0100 0100 0400"), 16, 12 + 48},
        {"core 8 bits", Hex("0C000000 0100 0100 0100 0800"), 256, 12 + 768},
        {"core 24 bits", Hex("0C000000 0100 0100 0100 1800"), 0, 12},
        {"info 1 bit", info(1, 0), 2, 48},
        {"info 4 bits", info(4, 0), 16, 104},
        {"info 8 bits", info(8, 0), 256, 1064},
        {"info 16 bits", info(16, 0), 0, 40},
        {"info 24 bits", info(24, 0), 0, 40},
        {"info 32 bits", info(32, 0), 0, 40},
        {"8 bits, 5 used", info(8, 5), 5, 60},
        {"24 bits, 3 used", info(24, 3), 3, 52},
        {"bit fields after a 40-byte header", info(16, 0, 3), 0, 52},
        {"bit fields, 2 used", info(32, 2, 3), 2, 60},
        {"bit fields inside a 108-byte header", info(16, 0, 3, 108), 0, 108},
        {"124-byte header, 8 bits", info(8, 0, 0, 124), 256, 124 + 1024},
        {"block of 2 bytes", Hex("2800"), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DibColorCount(c.header), c.colors) << c.name;
        EXPECT_EQ(DibBits(c.header), c.bits) << c.name;
    }
}

// --- uncompressed -------------------------------------------------------------------------------

TEST(DIBToBitmap, ReadsACoreHeaderWithThreeByteColourEntries) {
    Bytes dib;
    dib.Raw(Hex("0C000000 0300 0200 0100 0400"));  // 3 x 2, 4 bits
    for (int i = 0; i < 16; ++i)
        dib.Raw({static_cast<std::uint8_t>(ColorBlue(Entry(i))),
                 static_cast<std::uint8_t>(ColorGreen(Entry(i))),
                 static_cast<std::uint8_t>(ColorRed(Entry(i)))});
    // Three 4-bit pixels fill a byte and a half and the row is padded to four bytes, so the last
    // nibble of FE D0 is not a pixel.
    dib.Raw(Hex("01 20 00 00 | FE D0 00 00"));  // bottom row 0 1 2, top row 15 14 13
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    // The 4-bit picture comes out 32 bits deep, its table indices already turned into colours.
    EXPECT_EQ(bitmap->BitCount(), 32);
    EXPECT_EQ(RowsOf(*bitmap),
              (Rows{{Entry(15), Entry(14), Entry(13)}, {Entry(0), Entry(1), Entry(2)}}));
}

TEST(DIBToBitmap, ReadsACoreHeader24BitPicture) {
    // Two pixels take six bytes, so two zero bytes pad the row to eight. The bytes 00 00 FF are
    // blue 0, green 0, red 255.
    auto bitmap = Decode(Hex("0C000000 0200 0100 0100 1800 | 0000FF 00FF00 0000"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{kRed, kGreen}}));
}

TEST(DIBToBitmap, FiveColoursUsedPutThePixelsTwentyBytesAfterTheHeader) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 6, .height = 1, .bitCount = 8, .clrUsed = 5}));
    // Six one-byte pixels are followed by two bytes of row padding.
    Table(dib, 5).Raw(Hex("00 01 02 03 04 07 00 00"));
    const ByteString file = BmpFile(dib.bytes, 14 + 40 + 20);
    // Makes sure the test data is laid out as meant: the second pixel, value 1, lies at 14 + 40 +
    // 20 + 1 = 75 in the file.
    ASSERT_EQ(file[14 + 40 + 20 + 1], 0x01);
    MemoryFile in(file);
    auto bitmap = LoadBitmapFile(in);
    ASSERT_NE(bitmap, nullptr);
    // Value 7 lies beyond the five entries: black.
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{Entry(0), Entry(1), Entry(2), Entry(3), Entry(4), kBlack}}));
}

TEST(DIBToBitmap, PixelsFollowTheTableWhateverTheFileHeaderClaims) {
    // bfOffBits claims a 16-byte gap after the table, and bfSize is wrong; the pixels are
    // read directly after the table, and the 16 bytes at the end are surplus.
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 4, .height = 1, .bitCount = 8, .clrUsed = 2}));
    // A reader that believed bfOffBits would find 0xEE bytes in place of the pixels; that value
    // lies beyond the two entries, so the colours would not match.
    Table(dib, 2).Raw(Hex("01 00 01 01")).Raw(ByteString(16, 0xEE));
    ByteString file = BmpFile(dib.bytes, 14 + 40 + 8 + 16);
    // bfSize lies at byte 2 of the file header, and 3 is less than even the 14 bytes of that
    // header.
    StoreLe32(file.data() + 2, 3);
    MemoryFile in(file);
    auto bitmap = LoadBitmapFile(in);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{Entry(1), Entry(0), Entry(1), Entry(1)}}));
}

TEST(DIBToBitmap, ReadsOneBitRowsBottomUpWithPadding) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 10, .height = 2, .bitCount = 1}));
    // The highest bit is the leftmost pixel: A5 40 starts with 10100101 01, the ten pixels of the
    // bottom row. The top row has its padding bits set to 1, which must not show up as pixels.
    Table(dib, 2).Raw(Hex("A5 40 00 00 | FF C0 FF FF"));
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    const Color o = Entry(0), l = Entry(1);
    EXPECT_EQ(RowsOf(*bitmap),
              (Rows{{l, l, l, l, l, l, l, l, l, l}, {l, o, l, o, o, l, o, l, o, l}}));
}

TEST(DIBToBitmap, ReadsSixteenBitRowsAsFiveFiveFive) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 6, .height = 1, .bitCount = 16}));
    // red, green, blue, white, the unused top bit alone, and 16 in each channel
    dib.Raw(Hex("007C E003 1F00 FF7F 0080 1042"));
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    // A five-bit value widens to eight bits by repeating its top bits below: 16 is 10000, which
    // becomes 10000100, or 132.
    EXPECT_EQ(RowsOf(*bitmap),
              (Rows{{kRed, kGreen, kBlue, kWhite, kBlack, MakeColor(132, 132, 132)}}));
}

TEST(DIBToBitmap, ReadsTopDownRowsForANegativeHeight) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 1, .height = -2, .bitCount = 24}));
    // With the height at -2 the first stored row is the top one, so red comes above blue. Each
    // three-byte pixel needs one byte of padding.
    dib.Raw(Hex("0000FF 00 | FF0000 00"));
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{kRed}, {kBlue}}));
}

TEST(DIBToBitmap, ReadsThirtyTwoBitRowsAsBlueGreenRedAndDropsTheFourthByte) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 2, .height = 1, .bitCount = 32}));
    dib.Raw(Hex("112233FF 0000FF80"));
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    // The bytes are the display pixel's own, but the fourth: in memory every pixel is opaque.
    EXPECT_EQ(bitmap->Row32(0)[0], 0xFF332211u);
    // The stored fourth byte is 0x80 here, yet the pixel in memory has 0xFF in its place.
    EXPECT_EQ(bitmap->Row32(0)[1], 0xFFFF0000u);
    EXPECT_EQ(bitmap->PixelColor(0, 0), MakeColor(0x33, 0x22, 0x11));
    EXPECT_EQ(bitmap->PixelColor(1, 0), kRed);
}

TEST(DIBToBitmap, SkipsAColourTableBeforeDeepPixelsAndIgnoresEntriesBeyond256) {
    Bytes deep;
    // The three entries take 12 bytes, which have to be skipped although 24-bit pixels carry their
    // own colours.
    deep.Raw(InfoHeaderBytes({.width = 1, .height = 1, .bitCount = 24, .clrUsed = 3}));
    Table(deep, 3).Raw(Hex("FF0000 00"));
    auto bitmap = Decode(deep.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelColor(0, 0), kBlue);

    Bytes wide;
    // All 300 entries are stored, so the pixels begin 1200 bytes after the header, although an
    // 8-bit value can reach only the first 256 of them.
    wide.Raw(InfoHeaderBytes({.width = 2, .height = 1, .bitCount = 8, .clrUsed = 300}));
    Table(wide, 300).Raw(Hex("FF 05 00 00"));
    bitmap = Decode(wide.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{Entry(255), Entry(5)}}));
}

TEST(DIBToBitmap, ReadsLongerHeadersWithTheSameFields) {
    // The same two pixels must be found at offsets from 52 to 124, so their position has to follow
    // the header's size field and not a fixed 40 bytes.
    for (std::uint32_t size : {52u, 56u, 64u, 108u, 124u}) {
        Bytes dib;
        dib.Raw(InfoHeaderBytes({.size = size, .width = 2, .height = 1, .bitCount = 24}));
        dib.Raw(Hex("0000FF 00FF00 0000"));
        auto bitmap = Decode(dib.bytes);
        ASSERT_NE(bitmap, nullptr) << size;
        EXPECT_EQ(RowsOf(*bitmap), (Rows{{kRed, kGreen}})) << size;
    }
}

// --- bit fields ---------------------------------------------------------------------------------

TEST(DIBToBitmap, ReadsBitFieldMasksThatFollowAFortyByteHeader) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = 4, .height = 1, .bitCount = 16, .compression = 3}));
    dib.U32(0xF800).U32(0x07E0).U32(0x001F);  // 5-6-5
    // Values are little-endian: 00 F8 is 0xF800, full red, and 20 00 is 0x0020, the lowest bit of
    // the green mask.
    dib.Raw(Hex("00F8 E007 1F00 2000"));
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    // A 6-bit 1 widens to 4 (000001 -> 00000100 | 0).
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{kRed, kGreen, kBlue, MakeColor(0, 4, 0)}}));
}

TEST(DIBToBitmap, ReadsBitFieldsFollowedByAColourTable) {
    Bytes dib;
    dib.Raw(
        InfoHeaderBytes({.width = 1, .height = 1, .bitCount = 32, .compression = 3, .clrUsed = 2}));
    // Masks come before the table, so the single pixel starts at 40 + 12 + 8 = 60.
    dib.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF);
    Table(dib, 2).U32(0x00102030);
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelColor(0, 0), MakeColor(0x10, 0x20, 0x30));
}

TEST(DIBToBitmap, ReadsBitFieldMasksHeldInLongHeaders) {
    // 108 bytes, 32 bits, red in the low byte; and 124 bytes, 16-bit 5-5-5, top-down.
    InfoHeader v4{.size = 108, .width = 2, .height = 1, .bitCount = 32, .compression = 3};
    v4.masks[0] = 0x000000FF;
    v4.masks[1] = 0x0000FF00;
    v4.masks[2] = 0x00FF0000;
    Bytes a;
    // 0xAA332211 gives red 0x11, green 0x22 and blue 0x33, because the red mask covers the low
    // byte. The 0xAA lies under no mask and has no effect.
    a.Raw(InfoHeaderBytes(v4)).U32(0xAA332211).U32(0x000000FF);
    auto bitmap = Decode(a.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{MakeColor(0x11, 0x22, 0x33), kRed}}));

    InfoHeader v5{.size = 124, .width = 1, .height = -2, .bitCount = 16, .compression = 3};
    v5.masks[0] = 0x7C00;
    v5.masks[1] = 0x03E0;
    v5.masks[2] = 0x001F;
    Bytes b;
    // Each row is one two-byte pixel and two bytes of padding, and the negative height puts the
    // first row on top.
    b.Raw(InfoHeaderBytes(v5)).Raw(Hex("007C 0000 | 1F00 0000"));
    bitmap = Decode(b.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{kRed}, {kBlue}}));
}

TEST(DIBToBitmap, KeepsTheTopEightBitsOfWideChannels) {
    InfoHeader h{.size = 56, .width = 1, .height = 1, .bitCount = 32, .compression = 3};
    h.masks[0] = 0x3FF00000;  // 10 bits each
    h.masks[1] = 0x000FFC00;
    h.masks[2] = 0x000003FF;
    Bytes dib;
    // The ten-bit values are 1023, 512 and 255. Dropping the two lowest bits of each leaves 255,
    // 128 and 63.
    dib.Raw(InfoHeaderBytes(h)).U32(0x3FF00000 | (0x200 << 10) | 0x0FF);
    auto bitmap = Decode(dib.bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelColor(0, 0), MakeColor(255, 128, 63));
}

// --- run-length encodings -----------------------------------------------------------------------

ByteString RleDib(int width, int height, int bitCount, const ByteString& stream) {
    Bytes dib;
    // Compression 1 is RLE8 and 2 is RLE4. The table is written at full size for the depth, so
    // every index in a stream has an entry, and black in a result means a pixel that the stream
    // did not reach.
    dib.Raw(InfoHeaderBytes({.width = width,
                             .height = height,
                             .bitCount = static_cast<std::uint16_t>(bitCount),
                             .compression = bitCount == 8 ? 1u : 2u}));
    Table(dib, bitCount == 8 ? 256 : 16).Raw(stream);
    return dib.bytes;
}

TEST(DIBToBitmap, DecodesRle8RunsEscapesAndCutsAtTheRightEdge) {
    // A non-zero first byte is a run length. After a zero, the second byte is 0 for end of line, 1
    // for end of bitmap, 2 for a move by the next two bytes, and from 3 up the length of an
    // absolute run. The second end of line leads to row 2 from the bottom, column 0; the move then
    // skips the rest of that row, which stays black.
    const ByteString stream =
        Hex("03 01"              // bottom row: three of 1
            "00 00"              // end of line
            "00 03 02 03 04 00"  // absolute 2 3 4, padded to a word
            "06 05"              // six of 5 from column 3: one fits, the rest is cut
            "00 00"              // end of line
            "00 02 01 01"        // move right 1, up 1: row 3, column 1
            "02 06"              // two of 6
            "00 01"              // end of bitmap
            "09 09");            // after the end: ignored
    auto bitmap = Decode(RleDib(4, 4, 8, stream));
    ASSERT_NE(bitmap, nullptr);
    const Color k = kBlack;
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{k, Entry(6), Entry(6), k},
                                     {k, k, k, k},
                                     {Entry(2), Entry(3), Entry(4), Entry(5)},
                                     {Entry(1), Entry(1), Entry(1), k}}));
}

TEST(DIBToBitmap, DecodesRle4RunsOfAlternatingNibblesAndAbsoluteRuns) {
    // Counts are in pixels, not bytes, and a run alternates the high and the low nibble, so 05 12
    // gives 1 2 1 2 1. The five absolute pixels 89 AB C0 use only the high nibble of their third
    // byte, and the pad byte makes the data four bytes long.
    const ByteString stream =
        Hex("05 12"  // 1 2 1 2 1
            "00 00"
            "00 03 34 50"  // absolute 3 4 5: two bytes, already a word
            "04 67"        // 6 7 from column 3, the rest cut
            "00 00"
            "00 05 89 AB C0 00"  // absolute of five: three bytes and a pad byte
            "00 01");
    auto bitmap = Decode(RleDib(5, 3, 4, stream));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(RowsOf(*bitmap), (Rows{{Entry(8), Entry(9), Entry(10), Entry(11), Entry(12)},
                                     {Entry(3), Entry(4), Entry(5), Entry(6), Entry(7)},
                                     {Entry(1), Entry(2), Entry(1), Entry(2), Entry(1)}}));
}

TEST(DIBToBitmap, RleStreamsThatRunPastThePictureOrEndEarlyAreCut) {
    struct Case {
        const char* name;
        ByteString stream;
        Rows expected;  // 2 x 2, top row first
    };
    const Color a = Entry(1), b = Entry(2), k = kBlack;
    // After a move past the right edge the next run is lost, but the end of line returns to column
    // 0 of the row above, where 01 02 draws one pixel. An absolute run or a move whose own bytes
    // are cut short draws nothing. A complete absolute run that is too long for the row loses its
    // tail and does not wrap: of 1 2 1 2 only the first two remain.
    const Case cases[] = {
        {"moved past the top", Hex("02 01 00 02 00 05 02 02"), {{k, k}, {a, a}}},
        {"moved past the right edge", Hex("00 02 05 00 02 01 00 00 01 02"), {{b, k}, {k, k}}},
        {"no end of bitmap", Hex("02 01 00 00 01 02"), {{b, k}, {a, a}}},
        {"absolute run longer than the stream", Hex("02 01 00 00 00 05 01 02"), {{k, k}, {a, a}}},
        {"half a pair at the end", Hex("02 01 00 00 01"), {{k, k}, {a, a}}},
        {"move cut short", Hex("02 01 00 00 00 02 05"), {{k, k}, {a, a}}},
        {"absolute run past the edge", Hex("00 04 01 02 01 02"), {{k, k}, {a, b}}},
        {"lines past the top", Hex("00 00 00 00 00 00 02 01"), {{k, k}, {k, k}}},
    };
    for (const Case& c : cases) {
        auto bitmap = Decode(RleDib(2, 2, 8, c.stream));
        // A damaged stream still has to give a picture, not null.
        ASSERT_NE(bitmap, nullptr) << c.name;
        EXPECT_EQ(RowsOf(*bitmap), c.expected) << c.name;
    }
}

TEST(DIBToBitmap, ANullDibGivesNoPicture) {
    // The cast selects the overload that takes a pointer; the other tests pass the block by
    // reference.
    EXPECT_EQ(DIBToBitmap(static_cast<const PackedDib*>(nullptr)), nullptr);
}

}  // namespace
