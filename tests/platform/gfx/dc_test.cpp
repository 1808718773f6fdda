/*
 * Checks the drawing context: its default state, selecting and restoring drawing objects, reading
 * and writing single pixels, and filling blocks. A context draws into a bitmap it is given by
 * pointer, which the tests create first and keep alive, and they then read that bitmap back as
 * letters. Calls with no bitmap, outside the bitmap or with an empty block must leave pixels
 * alone, and the tests check this beside the normal results.
 */
#include "platform/gfx/dc.h"

#include <gtest/gtest.h>

#include <climits>

#include "pixel_grid.h"

using pixel_grid::Join;
using pixel_grid::Picture;

namespace {

TEST(Dc, StartsWithBlackPenWhiteBrushCopyModeAtTheOrigin) {
    const Dc dc;
    EXPECT_EQ(dc.SelectedBitmap(), nullptr);
    // A default DcState has to describe a new context exactly, so a change to either set of
    // defaults must be made in both.
    EXPECT_EQ(dc.SaveState(), DcState{});
    EXPECT_EQ(dc.CurrentPen(), kBlackPen);
    EXPECT_EQ(dc.CurrentBrush(), kWhiteBrush);
    EXPECT_EQ(dc.CurrentMixMode(), MixMode::Copy);
    EXPECT_EQ(dc.CurrentPosition(), (PixelPoint{0, 0}));
}

TEST(Dc, SelectingReturnsThePreviousObject) {
    auto a = Bitmap::Create(1, 1, 32), b = Bitmap::Create(1, 1, 32);
    Dc dc(a.get());
    EXPECT_EQ(dc.SelectBitmap(b.get()), a.get());
    // Each setter returns what it replaced, which lets a caller put the old object back
    // afterwards.
    EXPECT_EQ(dc.SelectPen(kWhitePen), kBlackPen);
    EXPECT_EQ(dc.SelectPen(kNullPen), kWhitePen);
    EXPECT_EQ(dc.SelectBrush(kBlackBrush), kWhiteBrush);
    EXPECT_EQ(dc.SetMixMode(MixMode::Xor), MixMode::Copy);
    EXPECT_EQ(dc.SetMixMode(MixMode::Copy), MixMode::Xor);
}

TEST(Dc, SavedStateIsRestoredWhole) {
    Dc dc;
    dc.SelectPen(SolidPen(3, MakeColor(1, 2, 3)));
    dc.MoveTo(4, 5);
    // The saved state is a value of its own: the changes below do not reach it, and restoring
    // brings back pen, brush, mix mode and position together.
    const DcState saved = dc.SaveState();
    dc.SelectPen(kNullPen);
    dc.SelectBrush(kNullBrush);
    dc.SetMixMode(MixMode::Xor);
    dc.MoveTo(9, 9);
    dc.RestoreState(saved);
    EXPECT_EQ(dc.SaveState(), saved);
    EXPECT_EQ(dc.CurrentPen(), SolidPen(3, MakeColor(1, 2, 3)));
    EXPECT_EQ(dc.CurrentPosition(), (PixelPoint{4, 5}));
}

TEST(Dc, WithoutABitmapDrawsNothingAndReadsInvalid) {
    Dc dc;
    auto src = pixel_grid::Filled(2, 2, 'r');
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    dc.Ellipse(0, 0, 4, 4);
    dc.Pie(0, 0, 4, 4, 4, 2, 2, 0);
    dc.PatBlt(0, 0, 2, 2);
    dc.FillRect({0, 0, 2, 2}, kWhite);
    dc.BitBlt(0, 0, 2, 2, *src, 0, 0);
    dc.StretchBlt(0, 0, 4, 4, *src, 0, 0, 2, 2);
    EXPECT_EQ(dc.SetPixel(0, 0, kWhite), kInvalidColor);
    EXPECT_EQ(dc.GetPixel(0, 0), kInvalidColor);
    // The position is kept apart from the pixels, so LineTo moves it even with nothing to draw on,
    // and the figures and fills after it leave it there.
    EXPECT_EQ(dc.CurrentPosition(), (PixelPoint{5, 5}));
    // A source context without a bitmap copies nothing either.
    auto dst = pixel_grid::Filled(2, 2, '.');
    // Here the target has a bitmap and only the source lacks one, so the black pixels must stay as
    // they are.
    Dc(dst.get()).BitBlt(0, 0, 2, 2, dc, 0, 0);
    Dc(dst.get()).StretchBlt(0, 0, 2, 2, dc, 0, 0, 1, 1);
    EXPECT_EQ(Picture(*dst), Join({"..", ".."}));
}

TEST(Dc, GetAndSetPixelInsideAndOutside) {
    auto b = pixel_grid::Filled(3, 2, '.');
    Dc dc(b.get());
    EXPECT_EQ(dc.SetPixel(2, 1, MakeColor(10, 20, 30)), MakeColor(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(2, 1), MakeColor(10, 20, 30));
    // 3 and 2 are the width and height, the first coordinates past the edge; the INT_MIN and
    // INT_MAX pair tests the range check at its extremes.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}};
    for (const auto& p : outside) {
        EXPECT_EQ(dc.GetPixel(p[0], p[1]), kInvalidColor);
        EXPECT_EQ(dc.SetPixel(p[0], p[1], kWhite), kInvalidColor);
    }
    // The picture shows '?' for a colour without a letter, here 10,20,30. The other pixels prove
    // that the refused writes changed nothing.
    EXPECT_EQ(Picture(*b), Join({"...", "..?"}));
}

// SetPixel stores the nearest colour the bitmap can hold and says which.
TEST(Dc, SetPixelReturnsTheColourStored) {
    auto b16 = Bitmap::Create(1, 1, 16);
    // With 32 levels to a channel, blue 100 becomes level 12 of 31, which reads back as 99. A
    // caller comparing with the colour it asked for would see a difference.
    EXPECT_EQ(Dc(b16.get()).SetPixel(0, 0, MakeColor(255, 9, 100)), MakeColor(255, 8, 99));
    auto b8 = pixel_grid::Filled(1, 1, '.', 8);
    Dc dc8(b8.get());
    EXPECT_EQ(dc8.SetPixel(0, 0, MakeColor(240, 30, 20)), MakeColor(255, 0, 0));
    EXPECT_EQ(dc8.NearestColor(MakeColor(10, 250, 240)), MakeColor(0, 255, 255));
    // With no bitmap there is no format to round to, so the colour comes back unchanged.
    EXPECT_EQ(Dc().NearestColor(MakeColor(1, 2, 3)), MakeColor(1, 2, 3));
}

TEST(Dc, SetPixelIgnoresTheMixMode) {
    auto b = pixel_grid::Filled(1, 1, 'r');
    Dc dc(b.get());
    dc.SetMixMode(MixMode::Xor);
    // Had the mix mode applied, red xor blue would have given magenta.
    dc.SetPixel(0, 0, MakeColor(0, 0, 255));
    EXPECT_EQ(Picture(*b), "b");
}

// --- Fills ----------------------------------------------------------------------------------

struct FillCase {
    const char* name;
    // A size and not an end point: the block covers columns x to x + w - 1, and likewise for rows.
    int x, y, w, h;
    std::vector<std::string> expected;
};

class PatBltFills : public ::testing::TestWithParam<FillCase> {};

TEST_P(PatBltFills, FillTheBlockClippedToTheBitmap) {
    const FillCase& c = GetParam();
    auto b = pixel_grid::Filled(4, 3, '.');
    Dc dc(b.get());
    dc.SelectBrush(SolidBrush(MakeColor(0, 255, 0)));
    dc.PatBlt(c.x, c.y, c.w, c.h);
    EXPECT_EQ(Picture(*b), Join(c.expected));
}

// NegativeOrigin covers columns -1 and 0 and rows -1 to 1, so two pixels of column 0 remain.
// Everything ends at INT_MIN + INT_MAX = -1 and, despite its name, fills nothing. NegativeSize is
// not turned round into a block to the upper left; it is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatBltFills,
    ::testing::Values(
        FillCase{"Inside", 1, 1, 2, 1, {"....", ".gg.", "...."}},
        FillCase{"NegativeOrigin", -1, -1, 2, 3, {"g...", "g...", "...."}},
        FillCase{"BeyondRightAndBottom", 2, 1, 9, 9, {"....", "..gg", "..gg"}},
        FillCase{"Everything", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"....", "....", "...."}},
        FillCase{"WholeBitmap", 0, 0, INT_MAX, INT_MAX, {"gggg", "gggg", "gggg"}},
        FillCase{"ZeroWidth", 0, 0, 0, 3, {"....", "....", "...."}},
        FillCase{"NegativeSize", 3, 2, -2, -2, {"....", "....", "...."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatBlt, XorTogglesAndNullBrushFillsNothing) {
    auto b = pixel_grid::Make({"rgb", "cmy"});
    Dc dc(b.get());
    dc.SelectBrush(kWhiteBrush);
    // Xor with white inverts each channel, so red, green and blue become cyan, magenta and yellow.
    // The height of 1 keeps the second row out.
    dc.PatBlt(0, 0, 3, 1, Dc::PatternOp::Xor);
    EXPECT_EQ(Picture(*b), Join({"cmy", "cmy"}));
    dc.SelectBrush(kNullBrush);
    dc.PatBlt(0, 0, 3, 2);
    EXPECT_EQ(Picture(*b), Join({"cmy", "cmy"}));
}

TEST(PatBlt, FillsEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        auto b = pixel_grid::Filled(11, 2, '.', bits);
        Dc dc(b.get());
        // The block starts and ends inside the row, so at 1 and 4 bits its first byte also holds a
        // pixel that must stay black. The brush is the default white one.
        dc.PatBlt(1, 0, 9, 2);
        EXPECT_EQ(Picture(*b), Join({".#########.", ".#########."}));
    }
}

TEST(FillRect, FillsTheRectangleButNotASwappedOne) {
    auto b = pixel_grid::Filled(4, 3, '.');
    Dc dc(b.get());
    // Right and bottom are exclusive: columns 1 and 2 of rows 0 and 1 are filled. The colour comes
    // with the call, and no brush is selected.
    dc.FillRect({1, 0, 3, 2}, MakeColor(255, 255, 0));
    dc.FillRect({4, 3, 0, 0}, kWhite);
    // Clipping leaves only column 0 of row 2.
    dc.FillRect({-5, 2, 1, 99}, MakeColor(255, 0, 255));
    EXPECT_EQ(Picture(*b), Join({".yy.", ".yy.", "m..."}));
}

}  // namespace
