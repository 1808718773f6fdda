/*
 * Feeds damaged, oversized and random DIBs to the BMP reader and checks that it refuses them or
 * yields a picture within its limits. A table of hex strings, mostly built from one valid 2 x 2
 * picture, covers header, colour table, rows, compression and bit fields. Further tests fix how
 * many pixels a compressed stream may announce for its length. The fuzz tests take valid samples,
 * cut or alter them and pass them to DecodeSafely, with a fixed random sequence so that a failing
 * input comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "common/dib_layout.h"
#include "platform/sys/warning_capture.h"
#include "tests/common/bmp_test_support.h"

namespace {

using namespace bmp_test;

// Pieces of a 2 x 2 24-bit DIB. Header fields: size, width, height, planes, bit count,
// compression, image size, x and y resolution, colours used, colours important.
const std::string kFileHeader = "424D 00000000 0000 0000 36000000 ";
// Two rows of 6 pixel bytes and 2 of padding, bottom row first, each pixel in blue, green, red
// order: red and green below, blue and white above. The strings here are initialised from top to
// bottom, so they must stay above the table that uses them.
const std::string kRows24 = " 0000FF 00FF00 0000 FF0000 FFFFFF 0000";
// Arguments are hex text in stored, little-endian order: "E8030000" is 1000 and "FEFFFFFF" is -2.
// Planes and bit count take four digits, the others eight, which makes a 40-byte header when all
// fields are joined.
std::string Info(const std::string& size, const std::string& width, const std::string& height,
                 const std::string& planes, const std::string& bits, const std::string& comp,
                 const std::string& clrUsed = "00000000") {
    return size + " " + width + " " + height + " " + planes + " " + bits + " " + comp +
           " 00000000 00000000 00000000 " + clrUsed + " 00000000 ";
}
// The sound header from which most cases differ in one field, so that a refusal can be put down to
// that field.
const std::string kValid24 = Info("28000000", "02000000", "02000000", "0100", "1800", "00000000");

struct Malformed {
    const char* name;
    std::string dib;  // hex, after the file header
};

// Several sizes are chosen for their arithmetic. 2 x (2^31 - 2) pixels is 2^32 - 4, which wraps to
// -4 in 32 bits, and 2^32 - 1 colours of 4 bytes wrap in the same way. 20000 x 20000 is 400
// million pixels. In "last row one byte short" only a padding byte is missing, so padding counts
// as part of the row. A new case must be refused by ReadDibLayout as well as by LoadBitmapFile.
const Malformed kMalformed[] = {
    // sizes
    {"width 0", Info("28000000", "00000000", "02000000", "0100", "1800", "00000000") + kRows24},
    {"width -1", Info("28000000", "FFFFFFFF", "02000000", "0100", "1800", "00000000") + kRows24},
    {"height 0", Info("28000000", "02000000", "00000000", "0100", "1800", "00000000") + kRows24},
    {"height -2^31",
     Info("28000000", "02000000", "00000080", "0100", "1800", "00000000") + kRows24},
    {"width and height 2^31-1",
     Info("28000000", "FFFFFF7F", "FFFFFF7F", "0100", "1800", "00000000") + kRows24},
    {"20000 x 20000, beyond 256 megapixels",
     Info("28000000", "204E0000", "204E0000", "0100", "0800", "01000000", "01000000") +
         "00000000 0001"},
    {"2 x (2^31 - 2) rows",
     Info("28000000", "02000000", "02000080", "0100", "1800", "00000000") + kRows24},
    // header size
    {"header size 2^32-1",
     Info("FFFFFFFF", "02000000", "02000000", "0100", "1800", "00000000") + kRows24},
    {"header size beyond the block",
     Info("C8000000", "02000000", "02000000", "0100", "1800", "00000000") + kRows24},
    {"header size 0",
     Info("00000000", "02000000", "02000000", "0100", "1800", "00000000") + kRows24},
    {"header size 16",
     Info("10000000", "02000000", "02000000", "0100", "1800", "00000000") + kRows24},
    {"header size 39",
     Info("27000000", "02000000", "02000000", "0100", "1800", "00000000") + kRows24},
    {"block of 3 bytes", "280000"},
    {"core header cut short", "0C000000 0200 0200"},
    {"core width 0", "0C000000 0000 0200 0100 1800 00000000 00000000"},
    {"core table beyond the block", "0C000000 0200 0200 0100 0800 0000 0000"},
    // colour table
    {"colours used 2^32-1",
     Info("28000000", "02000000", "02000000", "0100", "0800", "00000000", "FFFFFFFF") +
         "00000000 00000000"},
    {"colours used 1000",
     Info("28000000", "02000000", "02000000", "0100", "0800", "00000000", "E8030000") +
         "0000FF00 00FF0000 0000 0000 0000 0000"},
    {"8-bit table beyond the block",
     Info("28000000", "02000000", "02000000", "0100", "0800", "00000000") + "0000FF00 01000000"},
    // rows
    {"one row of two", kValid24 + "0000FF 00FF00 0000"},
    {"last row one byte short", kValid24 + "0000FF 00FF00 0000 FF0000 FFFFFF 00"},
    {"no rows", kValid24},
    // bit count and planes
    {"bit count 0", Info("28000000", "02000000", "02000000", "0100", "0000", "00000000") + kRows24},
    {"bit count 2", Info("28000000", "02000000", "02000000", "0100", "0200", "00000000") + kRows24},
    {"bit count 64",
     Info("28000000", "02000000", "02000000", "0100", "4000", "00000000") + kRows24},
    {"bit count 65535",
     Info("28000000", "02000000", "02000000", "0100", "FFFF", "00000000") + kRows24},
    {"planes 0", Info("28000000", "02000000", "02000000", "0000", "1800", "00000000") + kRows24},
    {"planes 2", Info("28000000", "02000000", "02000000", "0200", "1800", "00000000") + kRows24},
    {"core planes 3", "0C000000 0100 0100 0300 1800 FF0000 00"},
    // compression
    {"RLE8 at 24 bits",
     Info("28000000", "02000000", "02000000", "0100", "1800", "01000000") + kRows24},
    {"RLE4 at 8 bits",
     Info("28000000", "02000000", "02000000", "0100", "0800", "02000000") + kRows24},
    {"RLE8 at 4 bits",
     Info("28000000", "02000000", "02000000", "0100", "0400", "01000000") + kRows24},
    {"JPEG", Info("28000000", "02000000", "02000000", "0100", "0000", "04000000") + kRows24},
    {"PNG", Info("28000000", "02000000", "02000000", "0100", "0000", "05000000") + kRows24},
    {"compression 2^32-1",
     Info("28000000", "02000000", "02000000", "0100", "1800", "FFFFFFFF") + kRows24},
    {"RLE8 top-down",
     Info("28000000", "02000000", "FEFFFFFF", "0100", "0800", "01000000", "01000000") +
         "00000000 0201 0000 0201 0001"},
    {"RLE8 with no stream",
     Info("28000000", "02000000", "02000000", "0100", "0800", "01000000", "01000000") + "00000000"},
    // bit fields
    {"bit fields at 24 bits", Info("28000000", "02000000", "02000000", "0100", "1800", "03000000") +
                                  "0000FF00 00FF0000 FF000000" + kRows24},
    {"bit fields at 8 bits", Info("28000000", "02000000", "02000000", "0100", "0800", "03000000") +
                                 "0000FF00 00FF0000 FF000000" + kRows24},
    {"bit fields with a zero mask",
     Info("28000000", "02000000", "01000000", "0100", "1000", "03000000") +
         "00F80000 00000000 1F000000 0000 0000"},
    {"bit fields with overlapping masks",
     Info("28000000", "02000000", "01000000", "0100", "1000", "03000000") +
         "00F80000 00FC0000 1F000000 0000 0000"},
    {"bit fields with a broken mask",
     Info("28000000", "02000000", "01000000", "0100", "1000", "03000000") +
         "00D80000 E0070000 1F000000 0000 0000"},
    {"16-bit mask beyond 16 bits",
     Info("28000000", "02000000", "01000000", "0100", "1000", "03000000") +
         "0000FF00 E0070000 1F000000 0000 0000"},
    {"bit fields cut short",
     Info("28000000", "01000000", "01000000", "0100", "2000", "03000000") + "0000FF00"},
    {"bit fields in a 44-byte header",
     Info("2C000000", "01000000", "01000000", "0100", "2000", "03000000") +
         "0000FF00 00FF0000 FF000000 00000000"},
};

TEST(DIBToBitmap, RefusesDibsThatDoNotHoldTheirPicture) {
    for (const Malformed& m : kMalformed) {
        const ByteString file = Hex(kFileHeader + m.dib);
        WarningCapture capture;
        MemoryFile in(file);
        EXPECT_EQ(LoadBitmapFile(in), nullptr) << m.name;
        // The block was read; the picture is refused without a message of its own.
        EXPECT_TRUE(capture.entries.empty()) << m.name;
        // Skips the 14-byte file header and asks the layout reader directly: the refusal must come
        // from the header checks, before there is a picture to decode into.
        EXPECT_FALSE(ReadDibLayout(ByteString(file.begin() + 14, file.end()))) << m.name;
    }
}

// Guards the table above: if the unchanged header and rows did not load, the malformed cases could
// be refused for a reason other than the one they name.
TEST(DIBToBitmap, TheValidStartingPointOfTheMalformedCasesLoads) {
    MemoryFile in(Hex(kFileHeader + kValid24 + kRows24));
    auto bitmap = LoadBitmapFile(in);
    ASSERT_NE(bitmap, nullptr);
    // Pixel (0, 1) is bottom left, the first pixel stored; (1, 0) is top right, the last.
    EXPECT_EQ(bitmap->PixelColor(0, 1), MakeColor(255, 0, 0));
    EXPECT_EQ(bitmap->PixelColor(1, 0), kWhite);
}

// --- what a compressed picture may cost ------------------------------------------------------

// An RLE8 DIB of width x height with a two-colour table and the given stream.
ByteString Rle8Dib(std::int32_t width, std::int32_t height, const ByteString& stream) {
    Bytes b;
    b.Raw(InfoHeaderBytes(
        {.width = width, .height = height, .bitCount = 8, .compression = 1, .clrUsed = 2}));
    // Two table entries, to agree with clrUsed = 2; with a different number the stream would not
    // start where the reader looks for it.
    b.Quad(0, 0, 0).Quad(255, 255, 255).Raw(stream);
    return b.bytes;
}

// A stream of a few bytes announcing a picture of hundreds of megapixels, which it would leave
// black, is refused before the picture is made; the bound is kRlePixelsPerStreamByte pixels a
// stream byte plus kRlePixelAllowance.
TEST(DIBToBitmap, CompressedPicturesAreBoundedByTheirStream) {
    // The factor 2 is the length of the stream "0001". The two assertions tie the sizes used below
    // to the constants: 4097 * 256 = 1 048 832 pixels is exactly the bound, and 3 * 349611 = 1 048
    // 833 is one more. If a constant changes, the build stops here and both sizes must be chosen
    // anew.
    static_assert(kRlePixelsPerStreamByte * 2 + kRlePixelAllowance == 4097 * 256);
    static_assert(kRlePixelsPerStreamByte * 2 + kRlePixelAllowance + 1 == 3 * 349611);
    // The end-of-bitmap escape alone: a complete stream that draws no pixel.
    const ByteString end = Hex("0001");
    struct Case {
        const char* name;
        ByteString dib;
        bool loads;
    } cases[] = {
        {"16384 x 16384 RLE4 of a 120-byte file",
         [] {
             Bytes b;
             b.Raw(InfoHeaderBytes(
                 {.width = 16384, .height = 16384, .bitCount = 4, .compression = 2}));
             // No colours-used count is given, so the table has the full 16 entries of a 4-bit
             // picture.
             return b.Zeros(16 * 4).Raw(Hex("0001")).Zeros(2).bytes;
         }(),
         false},
        {"16384 x 16384 RLE8", Rle8Dib(16384, 16384, end), false},
        {"at the bound", Rle8Dib(4097, 256, end), true},
        {"one pixel beyond it", Rle8Dib(3, 349611, end), false},
    };
    for (const Case& c : cases) {
        // The layout reader and the loader must agree on each case, so the bound is applied before
        // any picture memory is asked for.
        EXPECT_EQ(ReadDibLayout(c.dib).has_value(), c.loads) << c.name;
        WarningCapture capture;
        MemoryFile in(BmpFile(c.dib));
        const std::unique_ptr<Bitmap> bitmap = LoadBitmapFile(in);
        EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
        EXPECT_TRUE(capture.entries.empty()) << c.name;
    }
}

// The densest stream the encoder writes, long rows of one colour, stays within the bound
// without the allowance and decodes whole.
TEST(DIBToBitmap, LongRunsOfOneColourAreWithinTheBound) {
    // 255 is the longest run an RLE record can count, in 2 bytes, which makes 127.5 pixels a byte.
    // A width of 64 whole runs leaves no short run at the row's end to thin the stream out.
    const int width = 255 * 64, height = 256;
    const auto picture = MakeBitmap(width, height, 8, [](int, int) { return 1; });
    // A colour other than black, so that pixels the decoder left untouched would differ from it.
    picture->Palette()[1] = MakeColor(10, 20, 30);
    const std::unique_ptr<PackedDib> dib = BitmapToDIB(*picture, true);
    ASSERT_NE(dib, nullptr);
    const std::optional<DibLayout> layout = ReadDibLayout(dib->Bytes());
    ASSERT_TRUE(layout);
    // Multiplied in 64 bits. The allowance is left out on purpose: it is there for small pictures,
    // and a dense stream must not depend on it.
    EXPECT_LE(std::int64_t{width} * height, layout->bitsSize * kRlePixelsPerStreamByte);
    const std::unique_ptr<Bitmap> decoded = DIBToBitmap(*dib);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->PixelColor(0, 0), MakeColor(10, 20, 30));
    // The corner opposite the first pixel shows that decoding went on to the last row and column.
    EXPECT_EQ(decoded->PixelColor(width - 1, height - 1), MakeColor(10, 20, 30));
}

// --- fuzzing ------------------------------------------------------------------------------------

// A fixed sequence of test inputs (SplitMix64).
class Draws {
  public:
    std::uint64_t Next() {
        // The unsigned arithmetic wraps by design. Only state_ carries over from one call to the
        // next; the steps below merely mix a copy of it.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be 0, as the remainder would be undefined. The result runs from 0 to n - 1.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

  private:
    // A fixed start, so each run of the tests sees the same inputs.
    std::uint64_t state_ = 12345;
};

// Returns 14 DIBs: six depths, each with and without compression, and two header forms built by
// hand. Each of them must load, as the truncation test asserts before it starts cutting.
std::vector<ByteString> Samples() {
    std::vector<ByteString> samples;
    // Gives runs of three pixels with a lone odd value at x = 7, so that a compressed row holds
    // both runs and single pixels.
    auto pattern = [](int x, int y) { return (x / 3 + y * y) % 13 + (x == 7 ? 200 : 0); };
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        for (bool compress : {false, true}) {
            auto picture = MakeBitmap(9, 5, bitCount, pattern);
            auto dib = BitmapToDIB(*picture, compress);
            samples.emplace_back(dib->Bytes().begin(), dib->Bytes().end());
        }
    }
    // A 12-byte core header with 16-bit sizes, 3 x 2 at 1 bit, and a table of 3-byte entries. The
    // rows 0x40 and 0xA0 hold the bits 010 and 101, each padded to 4 bytes.
    samples.push_back(Hex("0C000000 0300 0200 0100 0100 000000 FFFFFF 40000000 A0000000"));
    // A 124-byte header carries its masks inside itself, here 5-6-5 bits for red, green and blue.
    // The height of -2 means two rows stored top-down.
    InfoHeader v5{.size = 124, .width = 3, .height = -2, .bitCount = 16, .compression = 3};
    v5.masks[0] = 0xF800;
    v5.masks[1] = 0x07E0;
    v5.masks[2] = 0x001F;
    Bytes fields;
    // Each row has three 16-bit pixels and 2 bytes of padding; the first holds pure red, green and
    // blue.
    fields.Raw(InfoHeaderBytes(v5)).Raw(Hex("00F8 E007 1F00 0000 FFFF 0100 0200 0000"));
    samples.push_back(fields.bytes);
    return samples;
}

// Decodes and checks what it can of the result; the sanitizer build checks the rest.
void DecodeSafely(const ByteString& bytes) {
    // The block is just as long as the input, so a read past the input is also a read past the
    // block, which a sanitizer can report.
    auto dib = PackedDib::Allocate(bytes.size());
    std::copy(bytes.begin(), bytes.end(), dib->Data());
    auto bitmap = DIBToBitmap(*dib);
    // A null result is as good as a picture here: damaged input may be refused or decoded, but
    // what is decoded must keep to the limits.
    if (bitmap) {
        EXPECT_EQ(bitmap->BitCount(), 32);
        EXPECT_LE(std::int64_t{bitmap->Width()} * bitmap->Height(), Bitmap::kMaxPixels);
    }
}

// A mutated header may ask for a picture of up to 256 megapixels, which is allowed; the fuzz
// loop leaves those out to stay quick.
bool AsksForAHugePicture(const ByteString& dib) {
    // The sizes of the longer header end at byte 12; a shorter block cannot hold them and is left
    // to the decoder.
    if (dib.size() < 12)
        return false;
    std::int64_t w, h;
    if (LoadLe32(dib.data()) == 12) {
        w = LoadLe16(dib.data() + 4);
        h = LoadLe16(dib.data() + 6);
    } else {
        // A negative width makes the product negative, so such a header is not filtered out and
        // still reaches the decoder. The height is widened before its sign is dropped, so -2^31
        // becomes 2^31 without overflow.
        w = static_cast<std::int32_t>(LoadLe32(dib.data() + 4));
        h = std::llabs(static_cast<std::int32_t>(LoadLe32(dib.data() + 8)));
    }
    // The limit is 1 048 576 pixels, about 4 MB once decoded to 32 bits.
    return w * h > (1 << 20);
}

TEST(DIBToBitmap, SurvivesEveryTruncationOfValidDibs) {
    for (const ByteString& sample : Samples()) {
        // The uncut sample must load first, otherwise its truncations would test little. The
        // temporary block lives until the end of the whole expression, so it is still there while
        // DIBToBitmap reads it.
        ASSERT_NE(DIBToBitmap(*[&] {
                      auto d = PackedDib::Allocate(sample.size());
                      std::copy(sample.begin(), sample.end(), d->Data());
                      return d;
                  }()),
                  nullptr);
        // Runs from the empty block to one byte short of the whole. The size fields are never
        // altered, only cut off, so no filter for huge pictures is needed.
        for (std::size_t n = 0; n < sample.size(); ++n)
            DecodeSafely(ByteString(sample.begin(), sample.begin() + n));
    }
}

TEST(DIBToBitmap, SurvivesRandomlyDamagedDibs) {
    // One sequence serves all samples and rounds. An extra draw anywhere shifts the inputs that
    // follow it, while a sample added at the end leaves the earlier ones as they were.
    Draws draws;
    // Values at the edges of signed and unsigned bytes, and the small ones that act as compression
    // codes and RLE escapes.
    const std::uint8_t interesting[] = {0x00, 0x01, 0x02, 0x03, 0x7F, 0x80, 0xFE, 0xFF};
    for (const ByteString& sample : Samples()) {
        for (int round = 0; round < 1500; ++round) {
            ByteString damaged = sample;
            // One to four changes, which may fall on the same byte or write the value already
            // there.
            const std::size_t changes = 1 + draws.Below(4);
            for (std::size_t c = 0; c < changes; ++c) {
                // Half the changes hit the header and table, where the counts live.
                const std::size_t at = draws.Below(2)
                                           ? draws.Below(std::min<std::size_t>(damaged.size(), 64))
                                           : draws.Below(damaged.size());
                // Half the new values come from the list, the other half are arbitrary bytes.
                damaged[at] = draws.Below(2) ? interesting[draws.Below(8)]
                                             : static_cast<std::uint8_t>(draws.Next());
            }
            if (!AsksForAHugePicture(damaged))
                DecodeSafely(damaged);
        }
    }
}

}  // namespace
