/*
 * Draws lines through a Dc onto small in-memory bitmaps and compares the result as text pictures.
 * One parameterized suite checks exact pixels for given endpoints and pen widths. A second runs a
 * shared table of endpoints at several widths and checks properties instead: xor touches each
 * pixel once, drawing twice in xor undoes itself, and clipping does not shift pixels. Single tests
 * cover the current position, the null pen, palette bitmaps and extreme coordinates. Each test
 * selects a pen and calls MoveTo first, since LineTo starts from the current position and moves
 * it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "pixel_grid.h"
#include "platform/gfx/dc.h"

using pixel_grid::Join;
using pixel_grid::Picture;

namespace {

struct LineCase {
    const char* name;
    // A width of 0 gives the same pixels as a width of 1.
    int width;
    // Start and end of the line, with y growing downwards; the order matters, because the end
    // pixel is left out and ties round by direction.
    int x0, y0, x1, y1;
    std::vector<std::string> expected;  // white line on black, 7 x 5
};

class LinePictures : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePictures, MatchTheExpectedPixels) {
    const LineCase& c = GetParam();
    auto b = pixel_grid::Filled(7, 5, '.');
    Dc dc(b.get());
    dc.SelectPen(SolidPen(c.width, kWhite));
    dc.MoveTo(c.x0, c.y0);
    dc.LineTo(c.x1, c.y1);
    EXPECT_EQ(Picture(*b), Join(c.expected));
}

// For Shallow1, y is 0.5 at x = 1 and 1.5 at x = 3; moving down from (0, 0) these become 1 and 2.
// ShallowBack1 covers the same slope from (4, 2) upwards, so they become 1 at x = 3 and 0 at x =
// 1. For Horizontal3, squares centred on x = 1 to 4 cover columns 0 to 5. The last argument names
// each test, so case names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Widths, LinePictures,
    ::testing::Values(
        // One pixel: the end pixel is left out.
        LineCase{
            "Horizontal1", 1, 1, 1, 5, 1, {".......", ".####..", ".......", ".......", "......."}},
        LineCase{
            "Leftward1", 1, 5, 1, 1, 1, {".......", "..####.", ".......", ".......", "......."}},
        LineCase{
            "Vertical1", 1, 2, 0, 2, 4, {"..#....", "..#....", "..#....", "..#....", "......."}},
        LineCase{
            "Diagonal1", 1, 0, 0, 4, 4, {"#......", ".#.....", "..#....", "...#...", "......."}},
        // Halfway steps round away from the start.
        LineCase{
            "Shallow1", 1, 0, 0, 4, 2, {"#......", ".##....", "...#...", ".......", "......."}},
        LineCase{
            "ShallowBack1", 1, 4, 2, 0, 0, {".#.....", "..##...", "....#..", ".......", "......."}},
        LineCase{"Steep1", 1, 1, 0, 3, 4, {".#.....", "..#....", "..#....", "...#...", "......."}},
        LineCase{
            "ZeroLength1", 1, 3, 3, 3, 3, {".......", ".......", ".......", ".......", "......."}},
        LineCase{"WidthZeroIsOne",
                 0,
                 1,
                 1,
                 5,
                 1,
                 {".......", ".####..", ".......", ".......", "......."}},
        // Wider pens sweep a width x width square reaching width / 2 left and up.
        LineCase{
            "Horizontal2", 2, 1, 2, 5, 2, {".......", "#####..", "#####..", ".......", "......."}},
        LineCase{
            "Horizontal3", 3, 1, 2, 5, 2, {".......", "######.", "######.", "######.", "......."}},
        LineCase{
            "Vertical3", 3, 3, 0, 3, 3, {"..###..", "..###..", "..###..", "..###..", "......."}},
        LineCase{
            "Diagonal2", 2, 1, 1, 4, 4, {"##.....", "###....", ".###...", "..##...", "......."}},
        LineCase{
            "Diagonal3", 3, 1, 1, 4, 4, {"###....", "####...", "#####..", ".####..", "..###.."}},
        LineCase{
            "ZeroLength3", 3, 3, 3, 3, 3, {".......", ".......", ".......", ".......", "......."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineTo, MovesTheCurrentPositionAndJoinsAPolyline) {
    auto b = pixel_grid::Filled(5, 4, '.');
    Dc dc(b.get());
    dc.SelectPen(kWhitePen);
    EXPECT_EQ(dc.MoveTo(0, 0), (PixelPoint{0, 0}));
    dc.LineTo(3, 0);
    // The first line stopped at (2, 0), so this one draws the corner (3, 0) as its own start
    // pixel. Joined lines therefore draw each corner once, and only the last end, (0, 3), stays
    // black.
    dc.LineTo(3, 3);
    dc.LineTo(0, 3);
    EXPECT_EQ(dc.CurrentPosition(), (PixelPoint{0, 3}));
    EXPECT_EQ(Picture(*b), Join({"####.", "...#.", "...#.", ".###."}));
}

TEST(LineTo, NullPenDrawsNothingButMoves) {
    auto b = pixel_grid::Filled(4, 4, '.');
    Dc dc(b.get());
    dc.SelectPen(kNullPen);
    dc.MoveTo(0, 0);
    dc.LineTo(3, 3);
    // The position must advance even when nothing is drawn, or a later LineTo would start from the
    // wrong point.
    EXPECT_EQ(dc.CurrentPosition(), (PixelPoint{3, 3}));
    EXPECT_EQ(Picture(*b), Join({"....", "....", "....", "...."}));
}

// Lines in every direction and at every width, some reaching far outside.
const int kEnds[][4] = {{1, 1, 9, 3},   {9, 3, 1, 1},   {2, 8, 3, 0},     {5, 5, 5, 5},
                        {0, 9, 9, 0},   {-5, 4, 20, 6}, {4, -30, 6, 40},  {-100, -90, 90, 100},
                        {3, 3, 10, 10}, {7, 2, -40, 5}, {-3, 12, 12, -3}, {5, 0, 6, 9}};

// The parameter is the pen width.
class LineWidths : public ::testing::TestWithParam<int> {};

// In xor mode a pixel combined twice would come back black, so xor on black equals copy.
TEST_P(LineWidths, XorCombinesEachPixelOnce) {
    for (const auto& e : kEnds) {
        auto copied = pixel_grid::Filled(10, 10, '.');
        auto xored = pixel_grid::Filled(10, 10, '.');
        Dc a(copied.get()), b(xored.get());
        a.SelectPen(SolidPen(GetParam(), kWhite));
        b.SelectPen(SolidPen(GetParam(), kWhite));
        // Wide pens are the hard case: at width 3, the squares of neighbouring steps overlap, so
        // combining them one by one would turn shared pixels back to black.
        b.SetMixMode(MixMode::Xor);
        a.MoveTo(e[0], e[1]);
        a.LineTo(e[2], e[3]);
        b.MoveTo(e[0], e[1]);
        b.LineTo(e[2], e[3]);
        EXPECT_EQ(Picture(*xored), Picture(*copied));
    }
}

TEST_P(LineWidths, XorTwiceRestoresThePicture) {
    for (const auto& e : kEnds) {
        auto b = pixel_grid::Make({"rgbycm#.rg", "gbycm#.rgb", "bycm#.rgby", "ycm#.rgbyc",
                                   "cm#.rgbycm", "m#.rgbycm#", "#.rgbycm#.", ".rgbycm#.r",
                                   "rgbycm#.rg", "gbycm#.rgb"});
        const std::string before = Picture(*b);
        Dc dc(b.get());
        // A colour with a zero green part, so the xor is tried on more than a plain inversion of
        // every channel.
        dc.SelectPen(SolidPen(GetParam(), MakeColor(255, 0, 255)));
        dc.SetMixMode(MixMode::Xor);
        for (int pass = 0; pass < 2; ++pass) {
            // Return to the start before each pass: LineTo leaves the position at the end, and a
            // second call from there would have zero length and draw nothing.
            dc.MoveTo(e[0], e[1]);
            dc.LineTo(e[2], e[3]);
        }
        EXPECT_EQ(Picture(*b), before);
    }
}

// A line clipped by a small bitmap shows exactly the part of the same line drawn in a large
// one that falls in the small one's place.
TEST_P(LineWidths, ClippingCutsOutTheSamePixels) {
    for (const auto& e : kEnds) {
        auto small = pixel_grid::Filled(10, 10, '.');
        auto large = pixel_grid::Filled(300, 300, '.');
        Dc s(small.get()), l(large.get());
        s.SelectPen(SolidPen(GetParam(), kWhite));
        l.SelectPen(SolidPen(GetParam(), kWhite));
        s.MoveTo(e[0], e[1]);
        s.LineTo(e[2], e[3]);
        // The shift of 150 puts coordinates from -100 to 100 at 50 to 250, so even the widest pen
        // stays inside the 300 x 300 bitmap and this line is never clipped.
        l.MoveTo(e[0] + 150, e[1] + 150);
        l.LineTo(e[2] + 150, e[3] + 150);
        auto window = pixel_grid::Filled(10, 10, '.');
        // Pixel (150, 150) of the large bitmap corresponds to (0, 0) of the small one.
        Dc(window.get()).BitBlt(0, 0, 10, 10, *large, 150, 150);
        EXPECT_EQ(Picture(*small), Picture(*window));
    }
}

// Both even and odd widths are needed, as an even pen reaches unevenly about the line: width 2
// covers one pixel before it and none after, width 3 one on each side.
INSTANTIATE_TEST_SUITE_P(Widths, LineWidths, ::testing::Values(1, 2, 3, 5));

TEST(LineTo, XorWorksOnPaletteBitmaps) {
    auto b = pixel_grid::Make({"rgby"}, 4);
    Dc dc(b.get());
    dc.SelectPen(SolidPen(1, MakeColor(255, 0, 255)));
    dc.SetMixMode(MixMode::Xor);
    dc.MoveTo(0, 0);
    // Ending at x = 4, one past the last column, covers all four pixels.
    dc.LineTo(4, 0);
    // Without this check, a line that drew nothing would also pass the comparison after the second
    // pass.
    EXPECT_NE(Picture(*b), "rgby");
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    EXPECT_EQ(Picture(*b), "rgby");
}

TEST(LineTo, ExtremeCoordinatesAreSafe) {
    auto b = pixel_grid::Filled(4, 4, '.');
    Dc dc(b.get());
    dc.SelectPen(SolidPen(3, kWhite));
    dc.MoveTo(INT_MIN, INT_MIN);
    // The distance along each axis is 4294967295, which does not fit in a 32-bit int.
    dc.LineTo(INT_MAX, INT_MAX);
    dc.LineTo(INT_MIN, INT_MAX);
    dc.SelectPen(SolidPen(INT_MAX, kWhite));
    // Starts at (INT_MIN, INT_MAX) with a pen reaching 1073741823 pixels left, so the edge of its
    // square lies below the range of int as well.
    dc.LineTo(0, 0);
    // The first line passes through the bitmap's diagonal.
    EXPECT_EQ(b->PixelColor(2, 2), kWhite);
}

}  // namespace
