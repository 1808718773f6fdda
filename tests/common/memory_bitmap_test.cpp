/*
 * Takes MemoryBitmap through creation, drawing, size changes, loading, saving and the clipboard,
 * comparing pixels after each operation. Most tests paint a picture whose colours depend on
 * position, so a shifted, swapped or lost row shows up. A WarningCapture made before the calls
 * under test collects their message boxes, and failure tests check the boxes and their order
 * together with what is left of the picture or file. Screen metrics, registered resources and the
 * clipboard lie outside the bitmap, so what one test puts there can reach the next unless it is
 * put back.
 */
#include "common/memory_bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/quilddib_messages.h"
#include "platform/sys/clipboard.h"
#include "platform/sys/resources.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/temp_folder_test.h"

namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);

// A distinct colour for every pixel of pictures up to 256 x 256.
Color Pattern(int x, int y) {
    // Red holds the column and green the row, so a wrong pixel's colour tells where it came from.
    // Pixel (4, 2) gets blue 4 * 7 + 2 * 13 = 54.
    return MakeColor(x, y, (x * 7 + y * 13) & 0xFF);
}

// Fills the bitmap with Pattern.
void Paint(MemoryBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.SetPixel(x, y, Pattern(x, y));
}

// Writes the rows directly and not through MemoryBitmap, so the input of the loading tests does
// not depend on the class they test. The rows hold pixels in the 32-bit format, hence the
// ToPixel32.
std::unique_ptr<Bitmap> PatternBitmap(int w, int h) {
    auto bitmap = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->Row32(y)[x] = ToPixel32(Pattern(x, y));
    return bitmap;
}

// The expected colours in the order in which Pixels reads them, row by row from the top; the two
// must keep the same order for their lists to be comparable.
std::vector<Color> PatternPixels(int w, int h) {
    std::vector<Color> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(Pattern(x, y));
    return out;
}

// Every pixel of a w x h area of a Dc, top row first.
std::vector<Color> Pixels(const Dc& dc, int w, int h) {
    std::vector<Color> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

// The bytes of a BMP file holding the picture, as the program writes one.
std::vector<std::uint8_t> BmpBytes(const Bitmap& picture) {
    MemoryFile file;
    // Zero means success. This has to be an EXPECT, since a googletest ASSERT can't be used in a
    // function that returns a value.
    EXPECT_EQ(SaveBitmapFile(file, picture), 0);
    return file.Bytes();
}

WarningCapture::Entry Box(std::string_view caption, std::string_view text) {
    return {std::string(caption), std::string(text), false};
}

// Screen metrics set for one test, restored afterwards.
class ScopedMetrics {
  public:
    // The old metrics are saved in the initialiser, before the body replaces them; the other way
    // round the destructor would restore the test's own values.
    explicit ScopedMetrics(const ScreenMetrics& metrics) : saved_(GetScreenMetrics()) {
        SetScreenMetrics(metrics);
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests don't inherit the
    // metrics.
    ~ScopedMetrics() { SetScreenMetrics(saved_); }

  private:
    ScreenMetrics saved_;
};

// --- construction, clearing, drawing ------------------------------------------------------------

TEST(MemoryBitmap, DefaultIsAWhiteOneByOneThatKeepsLoadedSizes) {
    MemoryBitmap bitmap;
    EXPECT_EQ(bitmap.color, kWhite);
    EXPECT_EQ(bitmap.Width(), 1);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_TRUE(bitmap.keepLoadedSize);
    ASSERT_NE(bitmap.Picture(), nullptr);
    EXPECT_EQ(bitmap.SelectedBitmap(), bitmap.Picture());
    EXPECT_EQ(bitmap.Picture()->BitCount(), 32);
}

TEST(MemoryBitmap, ColouredIsAMaximisedClientLessOneMenuBarAndCleared) {
    ScreenMetrics metrics;
    metrics.fullScreenClientWidth = 40;
    metrics.fullScreenClientHeight = 30;
    metrics.menuBarHeight = 7;
    ScopedMetrics scoped(metrics);
    MemoryBitmap bitmap(kRed);
    EXPECT_EQ(bitmap.Width(), 40);
    // 30 rows of client area less the 7 of the menu bar.
    EXPECT_EQ(bitmap.Height(), 23);
    EXPECT_FALSE(bitmap.keepLoadedSize);
    EXPECT_EQ(Pixels(bitmap, 40, 23), std::vector<Color>(40 * 23, kRed));
}

TEST(MemoryBitmap, SetColorTakesEffectAtTheNextClear) {
    MemoryBitmap bitmap;
    bitmap.Resize(2, 2);
    bitmap.SetColor(kBlue);
    // Resize leaves the pixels black whatever the bitmap's colour is, and SetColor alone repaints
    // nothing.
    EXPECT_EQ(bitmap.GetPixel(1, 1), kBlack);
    bitmap.Clear();
    EXPECT_EQ(Pixels(bitmap, 2, 2), std::vector<Color>(4, kBlue));
    // Clearing leaves the Dc's own brush alone.
    EXPECT_EQ(bitmap.CurrentBrush(), kWhiteBrush);
}

TEST(MemoryBitmap, DrawWithoutAnAreaCopiesTheWholeBitmapToTheOrigin) {
    MemoryBitmap source;
    source.Resize(3, 2);
    Paint(source);
    MemoryBitmap target;
    target.Resize(5, 4);
    target.SetColor(kBlue);
    target.Clear();
    source.Draw(target, nullptr);
    // The pixels outside the 3 x 2 source are checked too: they must keep the blue they were
    // cleared to.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.GetPixel(x, y), x < 3 && y < 2 ? Pattern(x, y) : kBlue) << x << y;
}

TEST(MemoryBitmap, DrawAreaCopiesTheAreaToTheSamePlace) {
    MemoryBitmap source;
    source.Resize(4, 4);
    Paint(source);
    MemoryBitmap target;
    target.Resize(4, 4);
    target.SetColor(kBlue);
    target.Clear();
    // Right and bottom are exclusive, so this covers columns 1 and 2 and rows 2 and 3.
    const PixelRect area{1, 2, 3, 4};
    source.Draw(target, &area);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 2;
            EXPECT_EQ(target.GetPixel(x, y), inside ? Pattern(x, y) : kBlue) << x << y;
        }
}

TEST(MemoryBitmap, DrawAtCopiesTheWholeBitmapOneToOne) {
    MemoryBitmap source;
    source.Resize(2, 2);
    Paint(source);
    MemoryBitmap target;
    target.Resize(4, 4);
    // Source pixel (0, 0) lands on (2, 1), and so (1, 1) lands on (3, 2). The target was never
    // cleared, so its other pixels are still black from Resize.
    source.DrawAt(target, {2, 1});
    EXPECT_EQ(target.GetPixel(2, 1), Pattern(0, 0));
    EXPECT_EQ(target.GetPixel(3, 2), Pattern(1, 1));
    EXPECT_EQ(target.GetPixel(1, 1), kBlack);
}

TEST(MemoryBitmap, DrawStretchedFillsTheRectOrTheFittedSizeAtItsTopLeft) {
    MemoryBitmap source;
    source.Resize(2, 1);
    source.SetPixel(0, 0, kRed);
    source.SetPixel(1, 0, kBlue);
    MemoryBitmap target;
    target.Resize(8, 8);

    // Both axes double, so each source pixel becomes a 2 x 2 block.
    source.DrawStretched(target, {0, 0, 4, 2}, FIT_STRETCH);
    EXPECT_EQ(Pixels(target, 4, 2),
              (std::vector<Color>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));

    // Inside a 4 x 8 rect at (4, 4) the picture is 4 x 2, not centred: rows 4 and 5 only.
    target.Clear();
    // The rect allows a scale of 4 / 2 = 2 across and 8 / 1 = 8 down, and inside takes the
    // smaller. The rect reaches below the 8-row target, but the fit uses its full height of 8.
    source.DrawStretched(target, {4, 4, 8, 12}, FIT_INSIDE);
    EXPECT_EQ(target.GetPixel(4, 4), kRed);
    EXPECT_EQ(target.GetPixel(7, 5), kBlue);
    EXPECT_EQ(target.GetPixel(4, 6), kWhite);
}

TEST(MemoryBitmap, StretchIntoAPlainBitmapScalesOntoItsWholePicture) {
    MemoryBitmap source;
    source.Resize(1, 2);
    source.SetPixel(0, 0, kRed);
    source.SetPixel(0, 1, kBlue);
    MemoryBitmap target;
    target.Resize(3, 4);
    // The target keeps its own 3 x 4 size: the single column is widened to three and each of the
    // two rows is doubled.
    source.StretchInto(target);
    EXPECT_EQ(Pixels(target, 3, 4), (std::vector<Color>{kRed, kRed, kRed, kRed, kRed, kRed, kBlue,
                                                        kBlue, kBlue, kBlue, kBlue, kBlue}));
}

// --- size changes -------------------------------------------------------------------------------

TEST(MemoryBitmap, ResizeDiscardsTheContentEvenAtTheSameSize) {
    MemoryBitmap bitmap;
    bitmap.Resize(3, 3);
    Paint(bitmap);
    // The size is unchanged, yet the painted pixels must go: callers can rely on a black picture
    // after any successful Resize.
    bitmap.Resize(3, 3);
    EXPECT_EQ(Pixels(bitmap, 3, 3), std::vector<Color>(9, kBlack));
    bitmap.Resize(5, 2);
    EXPECT_EQ(bitmap.Picture()->Width(), 5);
    EXPECT_EQ(bitmap.Picture()->Height(), 2);
}

TEST(MemoryBitmap, CopyFromATallBitmapCopiesEveryRow) {
    MemoryBitmap source;
    source.Resize(3, 50);
    Paint(source);
    // Both fields are set away from their defaults, white and true, so that the checks on the copy
    // prove they were carried over.
    source.color = kRed;
    source.keepLoadedSize = false;
    MemoryBitmap copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 50);
    EXPECT_EQ(copy.color, kRed);
    EXPECT_FALSE(copy.keepLoadedSize);
    EXPECT_EQ(Pixels(copy, 3, 50), Pixels(source, 3, 50));
    copy.CopyFrom(copy);  // itself: nothing to do, nothing lost
    EXPECT_EQ(Pixels(copy, 3, 50), Pixels(source, 3, 50));
}

TEST(MemoryBitmap, SetBitmapTakesThePictureAndItsSize) {
    MemoryBitmap bitmap;
    auto picture = PatternBitmap(4, 3);
    // Kept before the move, which empties the unique_ptr. The same address afterwards shows that a
    // 32-bit picture is adopted and not copied.
    const Bitmap* raw = picture.get();
    bitmap.SetBitmap(std::move(picture));
    EXPECT_EQ(bitmap.Picture(), raw);
    EXPECT_EQ(bitmap.SelectedBitmap(), raw);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Height(), 3);

    // A picture of another depth is taken in the display format.
    auto palette = Bitmap::Create(2, 1, 8);
    // Pixel 1 uses palette entry 1, which is red, and pixel 0 stays at entry 0, which is black.
    // After conversion the pixels must show these colours and not the indices.
    palette->Palette()[1] = kRed;
    palette->Scanline(0)[1] = 1;
    bitmap.SetBitmap(std::move(palette));
    EXPECT_EQ(bitmap.Picture()->BitCount(), 32);
    EXPECT_EQ(Pixels(bitmap, 2, 1), (std::vector<Color>{kBlack, kRed}));

    bitmap.SetBitmap(nullptr);  // nothing to take
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(Pixels(bitmap, 2, 1), (std::vector<Color>{kBlack, kRed}));
}

TEST(MemoryBitmap, GrabCopiesAnAreaOfAnyDcItsOwnIncluded) {
    MemoryBitmap source;
    source.Resize(4, 4);
    Paint(source);
    MemoryBitmap grabbed;
    // The new size is that of the area, 3 - 1 = 2 by 4 - 1 = 3, and the area's top left corner
    // becomes (0, 0).
    grabbed.Grab(source, {1, 1, 3, 4});
    EXPECT_EQ(grabbed.Width(), 2);
    EXPECT_EQ(grabbed.Height(), 3);
    EXPECT_EQ(grabbed.GetPixel(0, 0), Pattern(1, 1));
    EXPECT_EQ(grabbed.GetPixel(1, 2), Pattern(2, 3));

    // Source and destination are the same object, so the area must be read before the old picture
    // is let go; otherwise these pixels would be lost.
    source.Grab(source, {2, 0, 4, 2});
    EXPECT_EQ(source.Width(), 2);
    EXPECT_EQ(Pixels(source, 2, 2),
              (std::vector<Color>{Pattern(2, 0), Pattern(3, 0), Pattern(2, 1), Pattern(3, 1)}));
}

// A size that cannot be had: the box, no bitmap, the size fields as asked; the object stays
// usable and takes the next size that can be had.
TEST(MemoryBitmap, ASizeThatCannotBeHadLeavesAUsableObjectWithoutABitmap) {
    struct Case {
        const char* name;
        void (*change)(MemoryBitmap&);
        int width, height;
    };
    // 32768 x 16384 is 2^29 pixels, which would take 2 GiB at 32 bits each. The negative width has
    // to fail in the same way and still be reported back by Width.
    const Case cases[] = {
        {"Resize beyond the limit", [](MemoryBitmap& b) { b.Resize(1 << 15, 1 << 14); }, 1 << 15,
         1 << 14},
        {"Resize negative", [](MemoryBitmap& b) { b.Resize(-3, 4); }, -3, 4},
        {"Grab beyond the limit",
         [](MemoryBitmap& b) {
             // The source is only 1 x 1, so it is the size of the area asked for that makes this
             // fail.
             MemoryBitmap source;
             b.Grab(source, {0, 0, 1 << 15, 1 << 14});
         },
         1 << 15, 1 << 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBitmap bitmap;
        WarningCapture warnings;
        c.change(bitmap);
        EXPECT_EQ(warnings.entries, std::vector{Box(kBitmapAllocCaption, kMemoryProblemsText)});
        EXPECT_EQ(bitmap.Picture(), nullptr);
        EXPECT_EQ(bitmap.SelectedBitmap(), nullptr);
        EXPECT_EQ(bitmap.Width(), c.width);
        EXPECT_EQ(bitmap.Height(), c.height);

        // Drawing from it and into it does nothing.
        MemoryBitmap other;
        // Freshly resized and therefore black; the check after the drawing calls relies on that to
        // show that none of them changed it.
        other.Resize(2, 2);
        bitmap.DrawAt(other, {0, 0});
        bitmap.Draw(other, nullptr);
        bitmap.DrawStretched(other, {0, 0, 2, 2}, FIT_STRETCH);
        other.DrawAt(bitmap, {0, 0});
        bitmap.Clear();
        EXPECT_EQ(Pixels(other, 2, 2), std::vector<Color>(4, kBlack));

        bitmap.Resize(2, 2);
        ASSERT_NE(bitmap.Picture(), nullptr);
        EXPECT_EQ(bitmap.SelectedBitmap(), bitmap.Picture());
        // Still the one box from the failed change: neither the drawing without a bitmap nor the
        // successful Resize adds another.
        EXPECT_EQ(warnings.entries.size(), 1u);
    }
}

// --- loading ------------------------------------------------------------------------------------

TEST(MemoryBitmap, LoadingIntoAKeepSizeBitmapTakesThePictureAtItsSize) {
    // The file is read from its start, and its picture is 64 x 64 while the bitmap begins as 1 x
    // 1, so the size must come from the file.
    MemoryFile file(BmpBytes(*PatternBitmap(64, 64)));
    MemoryBitmap bitmap;
    WarningCapture warnings;
    ASSERT_TRUE(bitmap.ReadFrom(file));
    EXPECT_EQ(bitmap.Width(), 64);
    EXPECT_EQ(bitmap.Height(), 64);
    EXPECT_EQ(Pixels(bitmap, 64, 64), PatternPixels(64, 64));
    EXPECT_TRUE(warnings.entries.empty());
}

TEST(MemoryBitmap, LoadingIntoAFixedSizeBitmapStretchesThePictureOverIt) {
    ScreenMetrics metrics;
    metrics.fullScreenClientWidth = 1024;
    metrics.fullScreenClientHeight = 719;
    metrics.menuBarHeight = 19;
    ScopedMetrics scoped(metrics);
    MemoryBitmap bitmap(kBlue);
    // 719 - 19 = 700. The loop below reads pixels up to that height, so the test stops here if the
    // size differs.
    ASSERT_EQ(bitmap.Height(), 700);

    MemoryFile file(BmpBytes(*PatternBitmap(64, 64)));
    ASSERT_TRUE(bitmap.ReadFrom(file));
    EXPECT_EQ(bitmap.Width(), 1024);
    EXPECT_EQ(bitmap.Height(), 700);
    ASSERT_EQ(bitmap.Picture()->Width(), 1024);
    // Every pixel is the picture's pixel under its centre: 16 columns and about 11 rows each.
    for (int y = 0; y < 700; y += 7)
        for (int x = 0; x < 1024; x += 5)
            ASSERT_EQ(bitmap.GetPixel(x, y),
                      Pattern((2 * x + 1) * 64 / 2048, (2 * y + 1) * 64 / 1400))
                << x << "," << y;
    // The steps above end at column 1020 and row 693, so the last corner is checked by itself:
    // 2047 * 64 / 2048 and 1399 * 64 / 1400 both truncate to 63.
    EXPECT_EQ(bitmap.GetPixel(1023, 699), Pattern(63, 63));
}

TEST(MemoryBitmap, LoadFromResourceLoadsByNameAndWarnsWithAnUnknownName) {
    // Static storage keeps the bytes and the table valid after the test ends, since the test
    // registers them and never takes them back.
    static const std::vector<std::uint8_t> kBytes = BmpBytes(*PatternBitmap(5, 3));
    // The right signature, but five bytes are fewer than the 14 of a file header.
    static const std::vector<std::uint8_t> kBroken = {'B', 'M', 1, 2, 3};
    static const EmbeddedResource kTable[] = {
        {"MB_TEST_PICTURE", kBytes},
        {"#7", kBytes},
        {"MB_TEST_BROKEN", kBroken},
    };
    RegisterResources(kTable);

    MemoryBitmap bitmap;
    WarningCapture warnings;
    ASSERT_TRUE(bitmap.LoadFromResource("MB_TEST_PICTURE"));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.GetPixel(4, 2), Pattern(4, 2));
    EXPECT_TRUE(warnings.entries.empty());

    // Pattern(0, 0) is black, so this red pixel marks the picture that must survive the failed
    // loads.
    bitmap.SetPixel(0, 0, kRed);
    EXPECT_FALSE(bitmap.LoadFromResource("NO_SUCH_PICTURE"));
    EXPECT_FALSE(bitmap.LoadFromResource("MB_TEST_BROKEN"));
    // 65544 modulo 65536 is 8, and no "#8" is registered, so the box shows the reduced name.
    EXPECT_FALSE(bitmap.LoadFromResource(65536 + 8));
    // Each failed load gives one box with the resource's name, also for the broken picture, where
    // ReadFrom on a bad file gives two.
    EXPECT_EQ(warnings.entries, (std::vector{Box(kBitmapLoadCaption, "NO_SUCH_PICTURE"),
                                             Box(kBitmapLoadCaption, "MB_TEST_BROKEN"),
                                             Box(kBitmapLoadCaption, "#8")}));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.GetPixel(0, 0), kRed);

    // The numeric form names "#<id>", the id taken modulo 65536.
    bitmap.Resize(1, 1);
    // The bitmap was shrunk to 1 x 1 first, so a width of 5 can only come from the picture loaded
    // here.
    EXPECT_TRUE(bitmap.LoadFromResource(65536 + 7));
    EXPECT_EQ(bitmap.Width(), 5);
}

TEST(MemoryBitmap, AFileThatHoldsNoPictureWarnsTwiceAndChangesNothing) {
    MemoryBitmap bitmap;
    bitmap.Resize(2, 2);
    Paint(bitmap);
    WarningCapture warnings;
    // Fifteen bytes are enough for the 14-byte file header, but the two signature letters are
    // swapped.
    MemoryFile file(std::vector<std::uint8_t>{'M', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(bitmap.ReadFrom(file));
    // The reader's box about the header comes first, then the bitmap's own about the failed load.
    EXPECT_EQ(warnings.entries, (std::vector{Box(kQuilddibCaption, kFileHeaderReadFailed),
                                             Box(kBitmapLoadCaption, kBitmapLoadFileText)}));
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(Pixels(bitmap, 2, 2),
              (std::vector<Color>{Pattern(0, 0), Pattern(1, 0), Pattern(0, 1), Pattern(1, 1)}));
}

// --- files --------------------------------------------------------------------------------------

class MemoryBitmapFiles : public TempFolderTest {};

TEST_F(MemoryBitmapFiles, SaveFileThenLoadFileGivesThePictureBack) {
    MemoryBitmap saved;
    saved.Resize(7, 5);
    Paint(saved);
    WarningCapture warnings;
    ASSERT_TRUE(saved.SaveFile(Path("pic.bmp")));
    EXPECT_EQ(ReadWhole(Path("pic.bmp")).substr(0, 2), "BM");

    MemoryBitmap loaded;
    ASSERT_TRUE(loaded.LoadFile(Path("pic.bmp")));
    EXPECT_EQ(loaded.Width(), 7);
    EXPECT_EQ(loaded.Height(), 5);
    EXPECT_EQ(Pixels(loaded, 7, 5), Pixels(saved, 7, 5));
    EXPECT_TRUE(warnings.entries.empty());
    // Only the picture itself is in the folder: a successful save leaves no temporary either.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(MemoryBitmapFiles, FilesThatCannotBeOpenedOrCreatedWarnAndChangeNothing) {
    MemoryBitmap bitmap;
    bitmap.Resize(2, 1);
    bitmap.SetPixel(0, 0, kRed);
    WarningCapture warnings;
    EXPECT_FALSE(bitmap.LoadFile(Path("missing.bmp")));
    // The path of the test's folder exists but is not a file, so it must fail in loading and
    // saving just as a missing path does.
    EXPECT_FALSE(bitmap.LoadFile(dir_.string()));
    EXPECT_FALSE(bitmap.SaveFile(Path("no/such/folder.bmp")));
    EXPECT_FALSE(bitmap.SaveFile(dir_.string()));
    // One box for each call: when the file can't be opened, the general load box seen with
    // unreadable content does not follow.
    EXPECT_EQ(warnings.entries, (std::vector{Box(kQuilddibCaption, kOpenBitmapFileFailed),
                                             Box(kQuilddibCaption, kOpenBitmapFileFailed),
                                             Box(kQuilddibCaption, kCreateBitmapFileFailed),
                                             Box(kQuilddibCaption, kCreateBitmapFileFailed)}));
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.GetPixel(0, 0), kRed);
    // The failed saves leave nothing behind, not even the missing folders of the path.
    EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(MemoryBitmapFiles, AFailedSaveKeepsTheEarlierFileWhole) {
    MemoryBitmap bitmap;
    bitmap.Resize(3, 3);
    Paint(bitmap);
    ASSERT_TRUE(bitmap.SaveFile(Path("pic.bmp")));
    const std::string earlier = ReadWhole(Path("pic.bmp"));

    // Without a bitmap there is nothing to convert: the write fails after the file was made.
    WarningCapture warnings;
    // A negative size drops the picture and raises the first of the two boxes; the save then
    // raises the second.
    bitmap.Resize(-1, -1);
    EXPECT_FALSE(bitmap.SaveFile(Path("pic.bmp")));
    EXPECT_EQ(warnings.entries, (std::vector{Box(kBitmapAllocCaption, kMemoryProblemsText),
                                             Box(kQuilddibCaption, kWriteDibLockFailed)}));
    // The earlier file must be intact although the save got as far as making a file, so the new
    // content can't have been written over the old one directly.
    EXPECT_EQ(ReadWhole(Path("pic.bmp")), earlier);
    EXPECT_EQ(EntryCount(), 1u);  // no temporary left behind
}

// A file that takes no bytes, as a full disk.
class FullFile final : public File {
  public:
    std::size_t Read(void*, std::size_t) override { return 0; }
    bool Write(const void*, std::size_t) override { return false; }
    // Seeking succeeds, so a save to this file fails only because of its writes.
    bool Seek(std::int64_t, SeekOrigin) override { return true; }
    std::int64_t Position() const override { return 0; }
    std::int64_t Length() override { return 0; }
};

TEST(MemoryBitmap, WriteToTellsWhetherTheFileTookTheBitmap) {
    MemoryBitmap bitmap;
    bitmap.Resize(2, 2);
    WarningCapture warnings;
    MemoryFile file;
    EXPECT_TRUE(bitmap.WriteTo(file));
    // File header, info header and 2 x 2 pixels of 4 bytes. Rows of 32-bit pixels need no padding.
    EXPECT_EQ(file.Bytes().size(), 14u + 40u + 16u);  // 32 bits a pixel, uncompressed
    FullFile full;
    EXPECT_FALSE(bitmap.WriteTo(full));
    // The single box belongs to the full file; the write before it raised none.
    EXPECT_EQ(warnings.entries, std::vector{Box(kQuilddibCaption, kBmpFileWriteFailed)});
}

// --- clipboard ----------------------------------------------------------------------------------

TEST(MemoryBitmap, CopyToClipboardAndPasteCarryAnArea) {
    MemoryBitmap source;
    source.Resize(4, 4);
    Paint(source);
    // The area is 4 - 1 = 3 wide and 2 high, and its corner (1, 0) becomes the clipboard picture's
    // (0, 0).
    source.CopyToClipboard({1, 0, 4, 2});
    const Bitmap* held = GetClipboardBitmap();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Width(), 3);
    EXPECT_EQ(held->Height(), 2);

    MemoryBitmap pasted;
    ASSERT_TRUE(pasted.PasteFromClipboard());
    EXPECT_EQ(pasted.Width(), 3);
    EXPECT_EQ(pasted.Height(), 2);
    EXPECT_EQ(pasted.GetPixel(0, 0), Pattern(1, 0));
    EXPECT_EQ(pasted.GetPixel(2, 1), Pattern(3, 1));
    EXPECT_NE(GetClipboardBitmap(), nullptr);  // the clipboard keeps its bitmap

    // Empties the clipboard, which outlives the test. Pasting from an empty one returns false and
    // keeps the picture pasted before.
    PutClipboardBitmap(nullptr);
    EXPECT_FALSE(pasted.PasteFromClipboard());
    EXPECT_EQ(pasted.Width(), 3);
    EXPECT_EQ(pasted.GetPixel(0, 0), Pattern(1, 0));
}

}  // namespace
