/*
 * Checks the BMP file routines through files held in memory: reading a file into a packed DIB,
 * writing such a block out, and saving or loading a whole picture. The tests feed MemoryFile or
 * ScriptedFile objects to the routines, then look at the result, the bytes and piece sizes that
 * passed, and the warnings a WarningCapture collected. Reading starts at the file's current
 * position, so a file just written must be rewound before it is loaded. The write and save
 * routines answer 0 for success and -1 for failure. Later tests compare the streaming save with
 * the packed DIB written whole.
 */
#include "common/bitmap_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/dib_conversion.h"
#include "common/quilddib_messages.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning_capture.h"
#include "tests/common/bmp_test_support.h"
#include "tests/support/failing_allocator.h"

namespace {

using namespace bmp_test;

// Puts each text under the module's caption, in the order given. Comparing the result with
// capture.entries therefore checks the number, order and caption of the warnings as well as their
// wording.
std::vector<WarningCapture::Entry> Boxes(std::initializer_list<std::string_view> texts) {
    std::vector<WarningCapture::Entry> out;
    for (auto text : texts)
        out.push_back({std::string(kQuilddibCaption), std::string(text), false});
    return out;
}

// A 24-bit picture stored bottom-up, with a distinct colour per pixel.
ByteString File24(int width, int height) {
    Bytes dib;
    dib.Raw(InfoHeaderBytes({.width = width, .height = height, .bitCount = 24}));
    // Rows are padded to a multiple of 4 bytes. Width 3 gives 9 bytes and 3 of padding; width 4
    // gives 12 bytes, where the outer % 4 turns a padding of 4 into 0.
    const int pad = (4 - (width * 3) % 4) % 4;
    for (int row = 0; row < height; ++row) {
        // The three bytes are blue, green and red. Row 0 is stored first and so is the bottom of
        // the picture; x wraps at 256, so column 299 is stored with blue 43.
        for (int x = 0; x < width; ++x)
            dib.Raw({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(row),
                     static_cast<std::uint8_t>(x + row)});
        dib.Zeros(pad);
    }
    // 54 is the 14-byte file header plus the 40-byte info header; a 24-bit picture has no colour
    // table between header and rows.
    return BmpFile(dib.bytes, 54);
}

// Offsets count from the start of the file, so a field of the info header needs 14 added. The four
// bytes from that offset must lie within the file.
std::uint32_t FileWord(const ByteString& file, std::size_t at) {
    return LoadLe32(file.data() + at);
}

// --- reading ------------------------------------------------------------------------------------

TEST(ReadBitmapFile, RefusesFilesWithoutAWholeBmFileHeader) {
    // 13 bytes is one short of the header. The last two cases are 18 bytes long, so only their
    // signature can fail them, and "BA" shows that the second letter counts too.
    const ByteString cases[] = {
        {},                                                            // empty
        Hex("42 4D 00 00 00"),                                         // "BM", then too short
        Hex("42 4D 36 00 00 00 00 00 00 00 36 00 00"),                 // 13 bytes
        Hex("4D 42 3A 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00"),  // "MB"
        Hex("42 41 3A 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00"),  // "BA"
    };
    for (const ByteString& bytes : cases) {
        // A new capture for each case, so that one refusal must give exactly one warning.
        WarningCapture capture;
        MemoryFile file(bytes);
        EXPECT_EQ(ReadBitmapFile(file), nullptr);
        EXPECT_EQ(capture.entries, Boxes({kFileHeaderReadFailed})) << bytes.size() << " bytes";
    }
}

TEST(ReadBitmapFile, TakesEverythingAfterTheFileHeaderWhateverItsFieldsSay) {
    // bfSize says 0x7FFFFFFF and bfOffBits 9999; neither matters.
    MemoryFile file(Hex("42 4D FF FF FF 7F 01 02 03 04 0F 27 00 00 | 61 62 63"));
    WarningCapture capture;
    auto dib = ReadBitmapFile(file);
    ASSERT_NE(dib, nullptr);
    // The block is the three bytes after the 14-byte header: its length comes from what the file
    // holds, not from bfSize.
    EXPECT_EQ(ByteString(dib->Bytes().begin(), dib->Bytes().end()), Hex("61 62 63"));
    EXPECT_TRUE(capture.entries.empty());
}

TEST(ReadBitmapFile, AFileWithNothingAfterItsHeaderGivesNoPicture) {
    const ByteString bytes = Hex("42 4D 0E 00 00 00 00 00 00 00 36 00 00 00");
    WarningCapture capture;
    MemoryFile file(bytes);
    auto dib = ReadBitmapFile(file);
    // An empty block is not a read error: the reader returns a block of size 0, and it is
    // LoadBitmapFile that turns it into a null picture.
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Size(), 0u);
    // A second file object over the same bytes, because the first has already been read to its
    // end.
    MemoryFile again(bytes);
    EXPECT_EQ(LoadBitmapFile(again), nullptr);
    EXPECT_TRUE(capture.entries.empty());  // the caller reports the missing picture
}

TEST(ReadBitmapFile, ReadsALargeFileInPiecesOfAtMost16384Bytes) {
    // Rows are 900 bytes without padding, so the block is 40 + 63 000 = 63 040 bytes: three pieces
    // of 16384 and a last one of 13 888.
    const ByteString bytes = File24(300, 70);  // 63 000 bytes of rows
    ScriptedFile pieces(bytes);
    auto dib = ReadBitmapFile(pieces);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(ByteString(dib->Bytes().begin(), dib->Bytes().end()),
              ByteString(bytes.begin() + 14, bytes.end()));
    ASSERT_GE(pieces.readPieces.size(), 5u);  // the file header, then four pieces
    for (std::size_t piece : pieces.readPieces)
        EXPECT_LE(piece, kBmpFilePieceSize);

    auto picture = DIBToBitmap(*dib);
    ASSERT_NE(picture, nullptr);
    // The top row of the picture is file row 69. At x = 299 the stored bytes are blue 43, green 69
    // and red 368 & 0xFF = 112, so a piece lost or misplaced on the way to the last row would show
    // here.
    EXPECT_EQ(picture->PixelColor(299, 0), MakeColor((299 + 69) & 0xFF, 69, 299 & 0xFF));
}

TEST(ReadBitmapFile, AShortReadIsReportedAndGivesNothing) {
    ScriptedFile file(File24(300, 70));
    // The limit lies past the file header and one full piece, inside the second piece. The failure
    // thus comes when part of the block has already been read, and that part must not be handed
    // out.
    file.readLimit = 14 + 20000;
    WarningCapture capture;
    EXPECT_EQ(ReadBitmapFile(file), nullptr);
    EXPECT_EQ(capture.entries, Boxes({kBmpFileReadFailed}));
}

TEST(ReadBitmapFile, RefusesToAllocateForALengthBeyondAnyPicture) {
    // Less the 14-byte file header, the second length asks for kMaxPackedDibSize + 1 bytes, the
    // smallest block that is too large. The first is far beyond it and needs 64 bits to be
    // expressed at all.
    for (std::int64_t length : {std::int64_t{1} << 40, kMaxPackedDibSize + 15}) {
        ScriptedFile file(File24(2, 2));
        // Only the length reported is huge; the contents are a 2 x 2 picture. The refusal must
        // rest on the reported length.
        file.claimedLength = length;
        WarningCapture capture;
        EXPECT_EQ(ReadBitmapFile(file), nullptr);
        EXPECT_EQ(capture.entries, Boxes({kPackedDibAllocFailed}));
        EXPECT_EQ(file.readPieces.size(), 1u);  // the file header only
    }
}

TEST(ReadBitmapFile, ReadsFromTheFilesCurrentPosition) {
    // A picture that starts part way into its file takes the bytes to the end, not the file's
    // whole length less 14.
    ByteString bytes = Hex("00 11 22 33 44");
    const ByteString bmp = File24(3, 2);
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    // The BMP is 78 bytes, the whole file 83. After the seek and the file header 64 bytes remain,
    // while the whole length less 14 would be 69, five more than can be read.
    MemoryFile file(bytes);
    ASSERT_TRUE(file.Seek(5, File::SeekOrigin::Begin));
    WarningCapture capture;
    auto picture = LoadBitmapFile(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_TRUE(capture.entries.empty());
}

// --- writing ------------------------------------------------------------------------------------

TEST(WriteBitmapFile, ANullDibWarnsAndWritesNothing) {
    ScriptedFile file;
    WarningCapture capture;
    // The missing block is noticed before the file header goes out, so a failed call leaves no
    // stray 14 bytes in the file.
    EXPECT_EQ(WriteBitmapFile(file, nullptr), -1);
    EXPECT_EQ(capture.entries, Boxes({kWriteDibLockFailed}));
    EXPECT_TRUE(file.writePieces.empty());
}

TEST(WriteBitmapFile, WritesTheFileHeaderAndTheWholeBlockSurplusIncluded) {
    // A 1 x 1 24-bit DIB in a block 100 bytes long: the 54 unused bytes go out too.
    auto dib = PackedDib::Allocate(100);
    const ByteString header = InfoHeaderBytes({.width = 1, .height = 1, .bitCount = 24});
    std::copy(header.begin(), header.end(), dib->Data());
    dib->Data()[40] = 0xAB;
    MemoryFile file;
    EXPECT_EQ(WriteBitmapFile(file, dib.get()), 0);
    const ByteString& out = file.Bytes();
    ASSERT_EQ(out.size(), 114u);
    // The size field is 0x72 = 114, the 100-byte block plus 14: it follows the block's length, not
    // what a 1 x 1 picture needs. The offset field is 0x36 = 54.
    EXPECT_EQ(ByteString(out.begin(), out.begin() + 14),
              Hex("42 4D 72 00 00 00 00 00 00 00 36 00 00 00"));
    EXPECT_EQ(ByteString(out.begin() + 14, out.end()),
              ByteString(dib->Bytes().begin(), dib->Bytes().end()));
}

TEST(WriteBitmapFile, WritesALargeBlockInPiecesOfAtMost16384Bytes) {
    auto picture = MakeBitmap(200, 100, 32, [](int x, int y) { return MakeColor(x, y, x ^ y); });
    auto dib = BitmapToDIB(*picture, true);
    ScriptedFile file;
    EXPECT_EQ(WriteBitmapFile(file, dib.get()), 0);
    // The block is 40 + 200 * 100 * 4 = 80 040 bytes: four full pieces and one of 14 504, after
    // the file header's own write.
    ASSERT_GE(file.writePieces.size(), 6u);
    EXPECT_EQ(file.writePieces.front(), 14u);
    for (std::size_t piece : file.writePieces)
        EXPECT_LE(piece, kBmpFilePieceSize);
    EXPECT_EQ(file.Contents().size(), 14 + dib->Size());
    MemoryFile back(file.Contents());
    auto reread = LoadBitmapFile(back);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(Colors(*reread), Colors(*picture));
}

TEST(WriteBitmapFile, AFileThatTakesFewerBytesIsReported) {
    auto picture = MakeBitmap(200, 100, 24, [](int x, int y) { return MakeColor(x, y, 7); });
    auto dib = BitmapToDIB(*picture, true);
    // The limits make the write fail at the file header, at the first byte of the block and inside
    // its second piece. Each must give a single warning and -1.
    for (std::int64_t limit : {0, 14, 20000}) {
        ScriptedFile file;
        file.writeLimit = limit;
        WarningCapture capture;
        EXPECT_EQ(WriteBitmapFile(file, dib.get()), -1);
        EXPECT_EQ(capture.entries, Boxes({kBmpFileWriteFailed}));
    }
}

// --- saving and loading -------------------------------------------------------------------------

TEST(SaveBitmapFile, LaysOutTheFileForEachDepth) {
    struct Case {
        int bitCount;
        std::uint32_t offBits;
        std::uint32_t compression;
    };
    // The offset is 54 plus 4 bytes for each colour table entry: 256 entries give 1078, 16 give
    // 118 and 2 give 62. Only the 8-bit and 4-bit files are compressed, as RLE8 (1) and RLE4 (2).
    const Case cases[] = {{32, 54, 0},  {24, 54, 0}, {16, 54, 0},
                          {8, 1078, 1}, {4, 118, 2}, {1, 62, 0}};
    for (const Case& c : cases) {
        auto picture = MakeBitmap(13, 5, c.bitCount, [](int x, int y) { return x / 4 + y; });
        MemoryFile file;
        WarningCapture capture;
        ASSERT_EQ(SaveBitmapFile(file, *picture), 0);
        const ByteString& out = file.Bytes();
        SCOPED_TRACE(c.bitCount);
        EXPECT_EQ(out[0], 'B');
        EXPECT_EQ(out[1], 'M');
        EXPECT_EQ(FileWord(out, 2), out.size());  // block size + 14
        EXPECT_EQ(FileWord(out, 6), 0u);          // reserved
        EXPECT_EQ(FileWord(out, 10), c.offBits);
        EXPECT_EQ(FileWord(out, 14), 40u);
        // Bit count and compression sit at bytes 14 and 16 of the info header, which itself starts
        // at byte 14 of the file.
        EXPECT_EQ(LoadLe16(out.data() + 14 + 14), c.bitCount);
        EXPECT_EQ(FileWord(out, 14 + 16), c.compression);
        EXPECT_TRUE(capture.entries.empty());
    }
}

TEST(SaveBitmapFile, WhatIsSavedLoadsBackToTheSamePixelsAtEveryDepth) {
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        // The small widths need different row padding at the various depths; 260 is more than the
        // 255 pixels one RLE run can count.
        for (int width : {1, 2, 3, 7, 33, 260}) {
            auto picture = MakeBitmap(width, 6, bitCount, [bitCount](int x, int y) {
                const std::uint32_t v = static_cast<std::uint32_t>(x / 3 * 7 + y * (x % 5));
                // The multiplication binds before the mask. 0x10305 spreads a small value over all
                // three channels: v = 1 gives 0x010305.
                return bitCount >= 24 ? v * 0x10305u & 0xFFFFFF : v * 977u;
            });
            MemoryFile file;
            ASSERT_EQ(SaveBitmapFile(file, *picture), 0);
            // Saving leaves the position at the end, and loading reads from the position onwards.
            ASSERT_TRUE(file.Seek(0, File::SeekOrigin::Begin));
            auto loaded = LoadBitmapFile(file);
            ASSERT_NE(loaded, nullptr);
            // Loading gives 32 bits whatever the depth saved, so colours are compared rather than
            // stored pixel values.
            EXPECT_EQ(loaded->BitCount(), 32);
            EXPECT_EQ(Colors(*loaded), Colors(*picture)) << bitCount << " bits, width " << width;
        }
    }
}

// A file that holds nothing: it compares what is written with the bytes expected, so that
// writing to it asks for no memory.
class ComparingFile final : public File {
  public:
    // Keeps a reference, not a copy: the expected bytes must outlive this object and stay
    // unchanged while it is written to.
    explicit ComparingFile(const ByteString& expected) : expected_(expected) {}
    std::size_t Read(void*, std::size_t) override { return 0; }
    bool Write(const void* buffer, std::size_t count) override {
        largestPiece = std::max(largestPiece, count);
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        // Once false, same stays false. The length test comes before std::equal, so surplus output
        // counts as a mismatch and is not compared beyond the end of expected_.
        same = same && position_ + count <= expected_.size() &&
               std::equal(bytes, bytes + count, expected_.begin() + position_);
        position_ += count;
        // A mismatch does not fail the write; it shows only in Complete(), so the saver runs to
        // its end either way.
        return true;
    }
    // Refusing to seek means the saver has to produce its output strictly front to back, with no
    // header patched afterwards.
    bool Seek(std::int64_t, SeekOrigin) override { return false; }
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    std::int64_t Length() override { return Position(); }

    // The position must be checked as well, since output that stops early matches as far as it
    // goes.
    bool Complete() const { return same && position_ == expected_.size(); }
    std::size_t largestPiece = 0;

  private:
    const ByteString& expected_;
    std::size_t position_ = 0;
    bool same = true;
};

// Saving writes the rows as it makes them: the very bytes of the packed DIB written whole, in
// pieces of at most 16384 bytes, without asking for memory of the picture's size.
TEST(SaveBitmapFile, StreamsTheSameBytesAsTheWholeDibWithoutACopyOfThePicture) {
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        for (int width : {1, 3, 8, 255, 700, 1024}) {
            const int height = width == 1024 ? 1024 : 37;  // 4 MB at 32 bits
            auto picture = MakeBitmap(width, height, bitCount, [](int x, int y) {
                return (x / 9 + y / 4) % 3 == 0 ? 5 : x * 131 + y * 7;
            });
            MemoryFile whole;
            ASSERT_EQ(WriteBitmapFile(whole, BitmapToDIB(*picture, true).get()), 0);
            ComparingFile streamed(whole.Bytes());
            {
                // Refuses large allocations, with a threshold of 64 KB, room for four file pieces
                // but far less than the 4 MB picture. The picture and the expected bytes are made
                // before this scope, so that only the save runs under the limit.
                FailLargeAllocations fail(64 << 10);
                ASSERT_EQ(SaveBitmapFile(streamed, *picture), 0);
                // Without this check, a save that tried a large allocation and then fell back to a
                // smaller one would pass.
                EXPECT_EQ(fail.Refused(), 0);
            }
            EXPECT_TRUE(streamed.Complete()) << bitCount << " bits, width " << width;
            EXPECT_LE(streamed.largestPiece, kBmpFilePieceSize);
        }
    }
}

TEST(SaveBitmapFile, AFileThatTakesFewerBytesIsReported) {
    // Neighbouring values of x * y seldom repeat, so RLE gains little and the file still outgrows
    // the largest limit below.
    auto picture = MakeBitmap(200, 100, 8, [](int x, int y) { return x * y; });
    for (std::int64_t limit : {0, 14, 20000}) {
        ScriptedFile file;
        file.writeLimit = limit;
        WarningCapture capture;
        EXPECT_EQ(SaveBitmapFile(file, *picture), -1);
        EXPECT_EQ(capture.entries, Boxes({kBmpFileWriteFailed}));
    }
}

TEST(SaveBitmapFile, NoPictureToConvertGivesTheLockWarningAndWritesNothing) {
    auto empty = Bitmap::Create(0, 0, 32);
    // Both forms of "no picture" go through the pointer overload. The casts give the two list
    // elements one type, which the braced list needs.
    for (const Bitmap* picture :
         {static_cast<const Bitmap*>(empty.get()), static_cast<const Bitmap*>(nullptr)}) {
        ScriptedFile file;
        WarningCapture capture;
        EXPECT_EQ(SaveBitmapFile(file, picture), -1);
        EXPECT_EQ(capture.entries, Boxes({kWriteDibLockFailed}));
        EXPECT_TRUE(file.writePieces.empty());
    }
}

// The wait cursor is set once, where the user's action starts; the file routines below it
// leave the cursor alone, so that they cannot undo or outlast the caller's.
TEST(BitmapFileRoutines, LoadingAndSavingLeaveTheCursorAlone) {
    auto picture = MakeBitmap(4, 4, 24, [](int x, int y) { return x * y; });
    MemoryFile file;
    // Starting from Arrow catches a routine that leaves the wait cursor set; starting from Wait
    // catches one that resets it to the arrow.
    for (CursorShape shape : {CursorShape::Arrow, CursorShape::Wait}) {
        SetCursorShape(shape);
        ASSERT_TRUE(file.Seek(0, File::SeekOrigin::Begin));
        EXPECT_EQ(SaveBitmapFile(file, *picture), 0);
        EXPECT_EQ(CurrentCursorShape(), shape);
        ASSERT_TRUE(file.Seek(0, File::SeekOrigin::Begin));
        EXPECT_NE(LoadBitmapFile(file), nullptr);
        EXPECT_EQ(CurrentCursorShape(), shape);
    }
    // The cursor shape outlives the test, so it is put back for those that run later.
    SetCursorShape(CursorShape::Arrow);
}

// The other tests compare warnings with the constants themselves and would not notice a changed
// wording; here the texts are spelled out.
TEST(BitmapFileRoutines, MessageTextsAreTheProgramsOwn) {
    EXPECT_EQ(kQuilddibCaption, "QUILDDIB module");
    EXPECT_EQ(kOpenBitmapFileFailed, "ReadBitmapFile(): Unable to open bitmap file");
    EXPECT_EQ(kCreateBitmapFileFailed, "ReadBitmapFile(): Unable to open bitmap file for writing");
    EXPECT_EQ(kFileHeaderReadFailed, "ReadBitmapFile(): Error reading BITMAPFILEHEADER");
    EXPECT_EQ(kPackedDibAllocFailed, "ReadBitmapFile(): Unable to allocate memory for packed DIB");
    EXPECT_EQ(kPackedDibLockFailed, "ReadBitmapFile(): Error locking packed DIB memory");
    EXPECT_EQ(kBmpFileReadFailed, "ReadBitmapFile(): Error reading BMP file");
    EXPECT_EQ(kNoMainWindowDc, "BitmapToDIB(): Unable to get DC from main window");
    EXPECT_EQ(kDibLockFailed, "BitmapToDIB(): Unable to lock DIB memory");
    EXPECT_EQ(kWriteDibLockFailed, "WriteBitmapFile(): Error locking bitmap into memory");
}

}  // namespace
