/*
 * Tests the sprite bitmap, a picture paired with a mask that is white where the sprite is
 * transparent and black where it is opaque. Most tests build a small picture from a list of
 * colours, load it through an in-memory BMP so that the key and mask steps run, and compare the
 * resulting picture and mask, or what lands on a blue target. Others reach the sprite by file,
 * clipboard, copy, grab or rescaling. Throughout, picture and mask must stay the same size, and a
 * transparent pixel must be black in the picture.
 */
#include "kivra/sprites/transparent_bitmap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "platform/sys/clipboard.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/temp_folder_test.h"

namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color W = kWhite;
constexpr Color B = kBlack;

using Colors = std::vector<Color>;

// A w x h picture from its colours, top row first.
std::unique_ptr<Bitmap> Picture(int w, int h, const Colors& colors) {
    // The list must hold w * h colours; pixel (x, y) is entry y * w + x, so in a 3 x 2 picture (1,
    // 1) is entry 4.
    auto bitmap = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->Row32(y)[x] = ToPixel32(colors[static_cast<std::size_t>(y * w + x)]);
    return bitmap;
}

std::vector<std::uint8_t> BmpBytes(const Bitmap& picture) {
    MemoryFile file;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
    // function has one to return.
    EXPECT_EQ(SaveBitmapFile(file, picture), 0);
    return file.Bytes();
}

// Loads the picture into the sprite as a BMP file, key and mask steps included.
void Load(TransparentBitmap& sprite, int w, int h, const Colors& colors) {
    // A new MemoryFile over the bytes starts reading at the beginning, whereas the one just
    // written stands at its end.
    MemoryFile file(BmpBytes(*Picture(w, h, colors)));
    ASSERT_TRUE(sprite.ReadFrom(file));
}

// Reads row by row from the top, the order Picture() takes, so the lists in the tests can be
// compared directly.
Colors Pixels(const Dc& dc, int w, int h) {
    Colors out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

Colors MaskOf(const TransparentBitmap& sprite) {
    return Pixels(*sprite.mask, sprite.mask->Width(), sprite.mask->Height());
}

// A plain bitmap of one colour to draw onto.
std::unique_ptr<MemoryBitmap> Target(int w, int h, Color c) {
    auto target = std::make_unique<MemoryBitmap>();
    target->Resize(w, h);
    // Clear() fills with the current colour, so the colour is set first; a later Clear() on the
    // target brings the same background back.
    target->SetColor(c);
    target->Clear();
    return target;
}

// Mask white with picture black, or mask black: at every pixel.
void ExpectInvariant(const TransparentBitmap& sprite) {
    ASSERT_NE(sprite.mask, nullptr);
    // The sizes are settled first, since the loop reads picture and mask at the same coordinates.
    // The check covers how the two agree, not which pixels are transparent; MaskOf() shows that.
    ASSERT_EQ(sprite.mask->Width(), sprite.Width());
    ASSERT_EQ(sprite.mask->Height(), sprite.Height());
    for (int y = 0; y < sprite.Height(); ++y)
        for (int x = 0; x < sprite.Width(); ++x) {
            const Color m = sprite.mask->GetPixel(x, y);
            ASSERT_TRUE(m == kBlack || (m == kWhite && sprite.GetPixel(x, y) == kBlack))
                << x << "," << y;
        }
}

// --- the key and the mask -----------------------------------------------------------------------

TEST(TransparentBitmap, StartsAsAWhiteKeyedOneByOneWithItsMaskBuilt) {
    TransparentBitmap sprite;
    EXPECT_EQ(sprite.color, kWhite);
    EXPECT_TRUE(sprite.cornerKey);
    EXPECT_TRUE(sprite.keepLoadedSize);
    EXPECT_EQ(sprite.Width(), 1);
    ASSERT_NE(sprite.mask, nullptr);
    EXPECT_EQ(MaskOf(sprite), (Colors{B}));  // its black picture is not the key
    ExpectInvariant(sprite);
}

TEST(TransparentBitmap, KeyPixelsBecomeTransparentAndTheRestDrawsOverTheTarget) {
    TransparentBitmap sprite;
    Load(sprite, 3, 1, {W, kRed, W});
    EXPECT_EQ(sprite.color, kWhite);
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, W}));
    // The key pixels were blackened in the picture once the mask had recorded them.
    EXPECT_EQ(Pixels(sprite, 3, 1), (Colors{B, kRed, B}));
    auto target = Target(3, 1, kBlue);
    sprite.DrawAt(*target, {0, 0});
    EXPECT_EQ(Pixels(*target, 3, 1), (Colors{kBlue, kRed, kBlue}));
}

TEST(TransparentBitmap, TheCornerPixelIsTheKey) {
    TransparentBitmap sprite;
    // Red at (0, 0) becomes the key, so the red pixel at (1, 1) turns transparent too, while white
    // is now an ordinary opaque colour.
    Load(sprite, 2, 2, {kRed, kGreen, W, kRed});
    EXPECT_EQ(sprite.color, kRed);
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, B, W}));
    auto target = Target(2, 2, kBlue);
    sprite.DrawAt(*target, {0, 0});
    EXPECT_EQ(Pixels(*target, 2, 2), (Colors{kBlue, kGreen, W, kBlue}));
}

TEST(TransparentBitmap, WithoutCornerKeyTheKeyStays) {
    TransparentBitmap sprite;
    // Flag and key are set before the load because the key is chosen while loading; with the flag
    // on, the red corner would replace green.
    sprite.cornerKey = false;
    sprite.color = kGreen;
    Load(sprite, 3, 1, {kRed, kGreen, W});
    EXPECT_EQ(sprite.color, kGreen);
    EXPECT_EQ(MaskOf(sprite), (Colors{B, W, B}));
}

TEST(TransparentBitmap, APureBlackPixelStaysOpaqueAndDrawsBlack) {
    TransparentBitmap sprite;
    Load(sprite, 3, 1, {W, B, kRed});
    // In the picture, pixels 0 and 1 are both black after loading; only the mask tells the
    // transparent one from the opaque one.
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, B}));
    auto target = Target(3, 1, kBlue);
    sprite.DrawAt(*target, {0, 0});
    EXPECT_EQ(Pixels(*target, 3, 1), (Colors{kBlue, B, kRed}));
}

TEST(TransparentBitmap, MakeMaskSetsTheWaitCursor) {
    TransparentBitmap sprite;
    // Constructing the sprite has already built a mask, so the shape is reset for this call to
    // show its own effect.
    SetCursorShape(CursorShape::Arrow);
    sprite.MakeMask();
    EXPECT_EQ(CurrentCursorShape(), CursorShape::Wait);
    // The cursor shape outlives the sprite, so it is put back for the tests that follow.
    SetCursorShape(CursorShape::Arrow);
}

// --- loading ------------------------------------------------------------------------------------

class SpriteFiles : public TempFolderTest {};

// Loading by path reads through the sprite's own reader; the key and mask steps run once, so
// an opaque black pixel is not taken for the key the second time round.
TEST_F(SpriteFiles, LoadFileKeepsOpaqueBlackOpaque) {
    // Written by a plain bitmap, so the file holds the three colours as given, with no key step
    // involved.
    MemoryBitmap plain;
    plain.SetBitmap(Picture(3, 1, {W, B, kRed}));
    ASSERT_TRUE(plain.SaveFile(Path("sprite.bmp")));

    TransparentBitmap sprite;
    ASSERT_TRUE(sprite.LoadFile(Path("sprite.bmp")));
    EXPECT_EQ(sprite.color, kWhite);
    // One run leaves the picture black, black, red. A second would read black at the corner, take
    // it for the key and make pixel 1 transparent as well.
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, B}));
    auto target = Target(3, 1, kBlue);
    sprite.DrawAt(*target, {0, 0});
    EXPECT_EQ(Pixels(*target, 3, 1), (Colors{kBlue, B, kRed}));
}

// A failed load leaves picture, key and mask as they were: the key and mask steps do not run
// again over the masked picture (which would turn its transparent pixels opaque black, or take
// black for the key).
TEST_F(SpriteFiles, AFailedLoadLeavesTheSpriteAsItWas) {
    TransparentBitmap sprite;
    Load(sprite, 3, 1, {W, B, kRed});
    WarningCapture warnings;
    // The right signature, but the file ends inside the header.
    MemoryFile broken(std::vector<std::uint8_t>{'B', 'M', 0});
    EXPECT_FALSE(sprite.ReadFrom(broken));
    EXPECT_FALSE(sprite.LoadFile(Path("missing.bmp")));
    EXPECT_FALSE(sprite.LoadFromResource("NO_SUCH_SPRITE"));
    // Three failed loads leave four warnings, so the entries do not match the calls one to one.
    EXPECT_EQ(warnings.entries.size(), 4u);
    EXPECT_EQ(sprite.color, kWhite);
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, B}));
    EXPECT_EQ(Pixels(sprite, 3, 1), (Colors{B, B, kRed}));
}

TEST_F(SpriteFiles, SaveFileWritesTheKeyColourWhereTransparent) {
    TransparentBitmap sprite;
    Load(sprite, 3, 2, {W, kRed, W, B, W, kGreen});
    ASSERT_TRUE(sprite.SaveFile(Path("saved.bmp")));
    // A plain bitmap runs no key step, so it shows the colours as they stand in the file: white
    // for the transparent pixels, black for the opaque one.
    MemoryBitmap saved;
    ASSERT_TRUE(saved.LoadFile(Path("saved.bmp")));
    EXPECT_EQ(Pixels(saved, 3, 2), (Colors{W, kRed, W, B, W, kGreen}));
    // The sprite itself is untouched.
    EXPECT_EQ(Pixels(sprite, 3, 2), (Colors{B, kRed, B, B, B, kGreen}));

    MemoryFile file;
    ASSERT_TRUE(sprite.WriteTo(file));
    MemoryFile again(file.Bytes());
    MemoryBitmap written;
    ASSERT_TRUE(written.ReadFrom(again));
    EXPECT_EQ(Pixels(written, 3, 2), (Colors{W, kRed, W, B, W, kGreen}));
}

TEST(TransparentBitmap, KeepLoadedSizeOffStretchesTheLoadedPictureOverTheSprite) {
    TransparentBitmap sprite;
    // With the flag off the sprite keeps its 4 x 2 size, and each pixel of the 2 x 1 picture
    // covers two columns and two rows; the mask therefore reads W, W, B, B in both rows.
    sprite.keepLoadedSize = false;
    sprite.Resize(4, 2);
    Load(sprite, 2, 1, {W, kRed});
    EXPECT_EQ(sprite.Width(), 4);
    EXPECT_EQ(MaskOf(sprite), (Colors{W, W, B, B, W, W, B, B}));
    ExpectInvariant(sprite);
}

// --- the flattening copy ------------------------------------------------------------------------

TEST(FlattenInto, ShowsTheKeyColourAroundTheFigure) {
    TransparentBitmap sprite;
    Load(sprite, 3, 3, {kGreen, kGreen, kGreen, kGreen, kRed, B, kGreen, kGreen, kGreen});
    ASSERT_EQ(sprite.color, kGreen);
    // Switched off only after the load, which would otherwise have squeezed the 3 x 3 picture into
    // the sprite's initial size.
    sprite.keepLoadedSize = false;
    MemoryBitmap flat;
    FlattenInto(flat, sprite);
    EXPECT_EQ(flat.Width(), 3);
    EXPECT_EQ(flat.color, kGreen);
    EXPECT_FALSE(flat.keepLoadedSize);
    auto target = Target(4, 4, kBlue);
    // Drawn at (1, 1), the flat copy covers columns and rows 1 to 3. It has no mask, so the green
    // surround covers the blue as well.
    flat.DrawAt(*target, {1, 1});
    EXPECT_EQ(Pixels(*target, 4, 4), (Colors{kBlue, kBlue, kBlue, kBlue,     //
                                             kBlue, kGreen, kGreen, kGreen,  //
                                             kBlue, kGreen, kRed, B,         //
                                             kBlue, kGreen, kGreen, kGreen}));

    const auto copy = FlattenedCopy(sprite);
    EXPECT_EQ(Pixels(*copy, 3, 3), Pixels(flat, 3, 3));
}

TEST(FlattenInto, WithCornerKeyPaintsTheCornerInTheKeyColour) {
    TransparentBitmap sprite;
    sprite.cornerKey = false;
    Load(sprite, 2, 1, {kRed, W});  // key stays white: the corner is opaque red
    MemoryBitmap flat;
    FlattenInto(flat, sprite);
    EXPECT_EQ(Pixels(flat, 2, 1), (Colors{kRed, W}));
    // The flag is read when flattening, not just when loading: the opaque red corner is now
    // painted white. A corner-key load of the flat picture would then find the right key.
    sprite.cornerKey = true;
    FlattenInto(flat, sprite);
    EXPECT_EQ(Pixels(flat, 2, 1), (Colors{W, W}));
}

TEST(FlattenInto, ASpriteTargetEndsUpACopyWithItsMaskBuilt) {
    TransparentBitmap sprite;
    Load(sprite, 3, 1, {W, kRed, B});
    TransparentBitmap other;
    // The target is a sprite itself, so the flattened white, red, black has to go through its key
    // and mask steps again.
    FlattenInto(other, sprite);
    EXPECT_EQ(MaskOf(other), (Colors{W, B, B}));
    EXPECT_EQ(Pixels(other, 3, 1), (Colors{B, kRed, B}));
}

// --- copies, grabs, the clipboard ---------------------------------------------------------------

TEST(TransparentBitmap, CopyFromASpriteCopiesPictureMaskKeyAndCornerKey) {
    TransparentBitmap sprite;
    sprite.cornerKey = false;
    sprite.color = kGreen;
    Load(sprite, 2, 3, {kGreen, kRed, B, kGreen, kGreen, kBlue});
    TransparentBitmap copy;
    // The opposite of the source's setting, so that a copied flag would show.
    copy.keepLoadedSize = false;
    copy.CopyFrom(sprite);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.color, kGreen);
    EXPECT_FALSE(copy.cornerKey);
    EXPECT_FALSE(copy.keepLoadedSize);  // not taken
    EXPECT_EQ(MaskOf(copy), MaskOf(sprite));
    EXPECT_EQ(Pixels(copy, 2, 3), Pixels(sprite, 2, 3));
}

TEST(TransparentBitmap, CopyFromAPlainBitmapBuildsTheMaskFromItsOwnKey) {
    MemoryBitmap plain;
    plain.SetBitmap(Picture(3, 1, {kRed, W, kGreen}));
    plain.color = kRed;
    TransparentBitmap sprite;
    sprite.CopyFrom(plain);
    EXPECT_EQ(sprite.color, kRed);  // a plain copy takes the colour, which is now the key
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, B}));
}

TEST(TransparentBitmap, GrabBuildsTheMask) {
    MemoryBitmap source;
    source.SetBitmap(Picture(3, 2, {W, W, kRed, W, kGreen, W}));
    TransparentBitmap sprite;
    // The rectangle is left, top, right, bottom, with right and bottom excluded. Columns 1 and 2
    // of both rows give W, red, green, W, and the white corner becomes the key.
    sprite.Grab(source, {1, 0, 3, 2});
    EXPECT_EQ(sprite.Width(), 2);
    EXPECT_EQ(MaskOf(sprite), (Colors{W, B, B, W}));
    ExpectInvariant(sprite);
}

TEST(TransparentBitmap, ClipboardCopiesAreFlattenedAndPastesAreMasked) {
    TransparentBitmap sprite;
    Load(sprite, 3, 1, {W, kRed, W});
    sprite.CopyToClipboard({0, 0, 3, 1});
    const Bitmap* held = GetClipboardBitmap();
    ASSERT_NE(held, nullptr);
    // The clipboard gets the key colour, not the black the sprite holds there, which lets the
    // paste below find its key in the corner.
    EXPECT_EQ(held->PixelColor(0, 0), kWhite);
    EXPECT_EQ(held->PixelColor(1, 0), kRed);

    TransparentBitmap pasted;
    ASSERT_TRUE(pasted.PasteFromClipboard());
    EXPECT_EQ(pasted.Width(), 3);
    EXPECT_EQ(MaskOf(pasted), (Colors{W, B, W}));

    // With the clipboard emptied the paste fails, and it must leave the earlier picture and mask
    // in place.
    PutClipboardBitmap(nullptr);
    EXPECT_FALSE(pasted.PasteFromClipboard());
    EXPECT_EQ(MaskOf(pasted), (Colors{W, B, W}));
    EXPECT_EQ(Pixels(pasted, 3, 1), (Colors{B, kRed, B}));
}

// --- drawing and rescaling ----------------------------------------------------------------------

TEST(TransparentBitmap, DrawAreaAndDrawStretchedAreMasked) {
    TransparentBitmap sprite;
    Load(sprite, 2, 1, {W, kRed});
    auto target = Target(4, 2, kBlue);
    sprite.DrawStretched(*target, {0, 0, 4, 2}, FIT_STRETCH);
    EXPECT_EQ(Pixels(*target, 4, 2), (Colors{kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed}));

    target->Clear();
    // The picture grows by the smaller of the factors 4 / 2 and 4 / 1, so by 2.
    sprite.DrawStretched(*target, {0, 0, 4, 4}, FIT_INSIDE);  // 4 x 2 at the top-left
    EXPECT_EQ(Pixels(*target, 4, 2), (Colors{kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed}));

    target->Clear();
    // The area covers just the red pixel. It is drawn at its own place, x = 1; moved to the origin
    // it would leave red at x = 0.
    const PixelRect area{1, 0, 2, 1};
    sprite.Draw(*target, &area);
    sprite.Draw(*target, nullptr);
    EXPECT_EQ(Pixels(*target, 4, 1), (Colors{kBlue, kRed, kBlue, kBlue}));
}

// Measured spans hold until the picture changes size; drawing through them gives DrawAt's
// pixels, and without them it is DrawAt.
TEST(TransparentBitmap, DrawMeasuredIsDrawAtWhileTheSpansFit) {
    TransparentBitmap sprite;
    Load(sprite, 4, 3, {W, W, W, W, W, kRed, B, W, kGreen, W, W, kBlue});
    EXPECT_FALSE(sprite.SpansMeasured());
    sprite.MeasureSpans();
    EXPECT_TRUE(sprite.SpansMeasured());
    // Row 0 is wholly transparent, so the bounds start at row 1; green at column 0 and blue at
    // column 3 give the full width. Right and bottom are excluded.
    EXPECT_EQ(sprite.Spans().Bounds(), (PixelRect{0, 1, 4, 3}));
    // One position inside the target, one past its right edge (3 + 4 is more than 6) and one cut
    // off at the left and top.
    for (const PixelPoint at : {PixelPoint{0, 0}, PixelPoint{3, 1}, PixelPoint{-2, -1}}) {
        auto expected = Target(6, 4, kBlue);
        auto actual = Target(6, 4, kBlue);
        sprite.DrawAt(*expected, at);
        sprite.DrawMeasured(*actual, at);
        EXPECT_EQ(Pixels(*actual, 6, 4), Pixels(*expected, 6, 4)) << at.x << "," << at.y;
    }

    sprite.Resize(5, 3);
    EXPECT_FALSE(sprite.SpansMeasured());
    sprite.FillRect({0, 0, 5, 3}, kRed);
    // Resize() left the sprite wholly transparent, and filling the sprite changes only its
    // picture; the mask must be blackened separately for the red to show.
    sprite.mask->FillRect({0, 0, 5, 3}, kBlack);
    auto target = Target(6, 4, kBlue);
    sprite.DrawMeasured(*target, {1, 1});
    // This is the sprite's last pixel, (4, 2). It lies in the column the resize added, which spans
    // measured at width 4 would not reach.
    EXPECT_EQ(target->GetPixel(5, 3), kRed);
}

// A sprite rescaled as a critter does it: Resize, then the shared picture stretched in. Picture
// and mask come out at exactly the new size and in register, and the mask is the stretched
// mask, not one rebuilt from the key.
TEST(TransparentBitmap, ResizeAndStretchIntoKeepPictureAndMaskInRegister) {
    TransparentBitmap image;
    Colors colors;
    // A pattern of 5 x 3 blocks whose coloured pixels differ from one another, so that a sample
    // from the wrong place shows. The largest components, 39 * 6 = 234 and 29 * 8 = 232, still fit
    // a byte.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            colors.push_back((x / 5 + y / 3) % 2 ? W : MakeColor(x * 6, y * 8, 100));
    Load(image, 40, 30, colors);

    TransparentBitmap sprite;
    sprite.color = kRed;  // a key of its own: only a rebuilt mask would use it
    sprite.Resize(17, 11);
    image.StretchInto(sprite);
    ASSERT_EQ(sprite.Width(), 17);
    ASSERT_EQ(sprite.Height(), 11);
    ASSERT_EQ(sprite.Picture()->Width(), 17);
    ASSERT_EQ(sprite.mask->Picture()->Width(), 17);
    ASSERT_EQ(sprite.mask->Picture()->Height(), 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x) {
            // The source pixel under the centre of the target pixel: (x + 1/2) * 40 / 17, kept in
            // integers. Column 0 reads source column 1, and column 16 reads 1320 / 34 = 38.
            const int sx = (2 * x + 1) * 40 / 34;
            const int sy = (2 * y + 1) * 30 / 22;
            EXPECT_EQ(sprite.GetPixel(x, y), image.GetPixel(sx, sy)) << x << "," << y;
            EXPECT_EQ(sprite.mask->GetPixel(x, y), image.mask->GetPixel(sx, sy)) << x << "," << y;
        }
    ExpectInvariant(sprite);
}

TEST(TransparentBitmap, ResizeGivesAWhollyTransparentSpriteAtTheNewSize) {
    TransparentBitmap sprite;
    Load(sprite, 2, 1, {W, kRed});
    sprite.Resize(3, 2);
    // Nothing of the old picture is carried over: the six new pixels are black in the picture and
    // white in the mask.
    EXPECT_EQ(MaskOf(sprite), Colors(6, kWhite));
    ExpectInvariant(sprite);
}

TEST(TransparentBitmap, StretchIntoAPlainTargetGivesThePictureOnly) {
    TransparentBitmap sprite;
    Load(sprite, 2, 1, {W, kRed});
    MemoryBitmap plain;
    plain.Resize(4, 1);
    sprite.StretchInto(plain);
    // A plain target has no mask to receive, so the transparent pixel arrives as the black the
    // sprite stores, not as the white key.
    EXPECT_EQ(Pixels(plain, 4, 1), (Colors{B, B, kRed, kRed}));
}

TEST(TransparentBitmap, ASizeThatCannotBeHadWarnsForEachBitmapAndDrawsNothing) {
    TransparentBitmap sprite;
    Load(sprite, 2, 1, {W, kRed});
    WarningCapture warnings;
    // 32768 x 16384 is 2^29 pixels, or 2 GiB at four bytes each, and picture and mask each ask for
    // that much.
    sprite.Resize(1 << 15, 1 << 14);
    EXPECT_EQ(warnings.entries.size(), 2u);  // picture and mask
    for (const auto& entry : warnings.entries)
        EXPECT_EQ(entry, (WarningCapture::Entry{"Failure in Bitmap Allocation!", "Memory Problems!",
                                                false}));
    EXPECT_EQ(sprite.Picture(), nullptr);
    // With no picture, building the mask and drawing must do nothing, and the target stays blue.
    sprite.MakeMask();
    auto target = Target(2, 2, kBlue);
    sprite.DrawAt(*target, {0, 0});
    sprite.DrawStretched(*target, {0, 0, 2, 2}, FIT_STRETCH);
    EXPECT_EQ(Pixels(*target, 2, 2), Colors(4, kBlue));

    // The failure is not lasting: a size that can be had gives the sprite a picture and a matching
    // mask again.
    sprite.Resize(2, 2);
    ASSERT_NE(sprite.Picture(), nullptr);
    ExpectInvariant(sprite);
}

}  // namespace
