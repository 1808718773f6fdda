#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "pixel_grid.h"
#include "platform/gfx/dc.h"

using pixel_grid::Join;
using pixel_grid::Picture;

namespace {

// A Dc on a black w x h bitmap with a white brush and no pen, as the clock draws its disks.
struct Canvas {
    Canvas(int w, int h, char fill = '.')
        : bitmap(pixel_grid::Filled(w, h, fill)), dc(bitmap.get()) {
        dc.SelectBrush(kWhiteBrush);
        dc.SelectPen(kNullPen);
    }
    std::string Picture() const { return pixel_grid::Picture(*bitmap); }
    std::unique_ptr<Bitmap> bitmap;
    Dc dc;
};

struct EllipseCase {
    const char* name;
    int left, top, right, bottom;
    std::vector<std::string> expected;
};

class EllipsePictures : public ::testing::TestWithParam<EllipseCase> {};

// A pixel is inside when its centre lies inside or on the ellipse inscribed in the box.
TEST_P(EllipsePictures, FillThePixelsWhoseCentresLieInside) {
    const EllipseCase& c = GetParam();
    const int h = static_cast<int>(c.expected.size());
    Canvas canvas(static_cast<int>(c.expected[0].size()), h);
    canvas.dc.Ellipse(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(canvas.Picture(), Join(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, EllipsePictures,
    ::testing::Values(
        EllipseCase{"Circle5", 0, 0, 5, 5, {".###.", "#####", "#####", "#####", ".###."}},
        EllipseCase{"Circle4", 0, 0, 4, 4, {".##.", "####", "####", ".##."}},
        EllipseCase{"Wide", 0, 0, 6, 3, {".####.", "######", ".####."}},
        EllipseCase{"OnePixel", 1, 1, 2, 2, {"...", ".#.", "..."}},
        EllipseCase{"SwappedCorners", 5, 5, 0, 0, {".###.", "#####", "#####", "#####", ".###."}},
        EllipseCase{"SwappedX", 5, 0, 0, 5, {".###.", "#####", "#####", "#####", ".###."}},
        EllipseCase{"ZeroWidth", 2, 0, 2, 5, {".....", ".....", ".....", ".....", "....."}},
        EllipseCase{"ClippedLeftTop", -2, -2, 3, 3, {"###..", "###..", "##...", ".....", "....."}},
        EllipseCase{
            "ClippedRightBottom", 2, 2, 7, 7, {".....", ".....", "...##", "..###", "..###"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ellipse, PenDrawsTheOutlineRingAndTheBrushTheInside) {
    Canvas canvas(7, 7);
    canvas.dc.SelectPen(SolidPen(1, MakeColor(255, 0, 0)));
    canvas.dc.Ellipse(0, 0, 7, 7);
    EXPECT_EQ(canvas.Picture(),
              Join({"..rrr..", ".r###r.", "r#####r", "r#####r", "r#####r", ".r###r.", "..rrr.."}));
}

TEST(Ellipse, NullBrushLeavesTheInside) {
    Canvas canvas(7, 7, 'b');
    canvas.dc.SelectPen(SolidPen(1, MakeColor(255, 0, 0)));
    canvas.dc.SelectBrush(kNullBrush);
    canvas.dc.Ellipse(0, 0, 7, 7);
    EXPECT_EQ(canvas.Picture(),
              Join({"bbrrrbb", "brbbbrb", "rbbbbbr", "rbbbbbr", "rbbbbbr", "brbbbrb", "bbrrrbb"}));
}

TEST(Ellipse, NullBrushAndNullPenDrawNothing) {
    Canvas canvas(4, 4);
    canvas.dc.SelectBrush(kNullBrush);
    canvas.dc.Ellipse(0, 0, 4, 4);
    EXPECT_EQ(canvas.Picture(), Join({"....", "....", "....", "...."}));
}

// --- Pies ---------------------------------------------------------------------------------------

// The 6 x 6 box (0, 0, 6, 6) has its centre at the pixel corner (3, 3); its disk is
//   .####.
//   ######  x 4
//   .####.
struct PieCase {
    const char* name;
    int startX, startY, endX, endY;
    std::vector<std::string> expected;
};

class PiePictures : public ::testing::TestWithParam<PieCase> {};

TEST_P(PiePictures, SweepCounterClockwiseOnTheScreenFromStartToEnd) {
    const PieCase& c = GetParam();
    Canvas canvas(6, 6);
    canvas.dc.Pie(0, 0, 6, 6, c.startX, c.startY, c.endX, c.endY);
    EXPECT_EQ(canvas.Picture(), Join(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Wedges, PiePictures,
    ::testing::Values(
        PieCase{"EastToNorth",
                6,
                3,
                3,
                0,
                {"...##.", "...###", "...###", "......", "......", "......"}},
        PieCase{
            "EastToWest", 6, 3, 0, 3, {".####.", "######", "######", "......", "......", "......"}},
        PieCase{"EastToSouth",
                6,
                3,
                3,
                6,
                {".####.", "######", "######", "###...", "###...", ".##..."}},
        PieCase{"NorthToEast",
                3,
                0,
                6,
                3,
                {".##...", "###...", "###...", "######", "######", ".####."}},
        PieCase{"WestToNorth",
                0,
                3,
                3,
                0,
                {"...##.", "...###", "...###", "######", "######", ".####."}},
        // Start and end in other quadrants: from south-west round through south and east to
        // north-east, the half below the rising diagonal.
        PieCase{"SouthWestToNorthEast",
                0,
                6,
                6,
                0,
                {"......", ".....#", "....##", "..####", ".#####", ".####."}},
        PieCase{"NorthEastToSouthWest",
                6,
                0,
                0,
                6,
                {".####.", "#####.", "####..", "##....", "#.....", "......"}},
        // Equal rays give the whole disk, also when the points lie at different distances.
        PieCase{
            "SamePoint", 6, 3, 6, 3, {".####.", "######", "######", "######", "######", ".####."}},
        PieCase{
            "SameRay", 4, 3, 50, 3, {".####.", "######", "######", "######", "######", ".####."}},
        PieCase{"PointsAtTheCentre",
                3,
                3,
                3,
                3,
                {".####.", "######", "######", "######", "######", ".####."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Start and end points in many directions, some far off, some on the centre.
const int kRays[][4] = {{9, 4, 4, 0}, {4, 0, 9, 4},     {0, 1, 8, 9}, {8, 9, 0, 1},
                        {9, 5, 9, 3}, {9, 3, 9, 5},     {4, 4, 0, 4}, {-50, 3, 60, 5},
                        {1, 1, 1, 8}, {7, 100, 7, -90}, {4, 4, 4, 4}, {0, 4, 9, 4}};

struct PieBox {
    int left, top, right, bottom;
};
// Even and odd sizes (an odd one has a pixel centre on the box's centre), and a box partly
// outside the bitmap.
const PieBox kBoxes[] = {{0, 0, 9, 9}, {0, 0, 8, 8}, {1, 0, 8, 9}, {-4, 2, 7, 13}};

// Drawing a pie and the pie with start and end swapped in xor mode, in two colours, leaves
// every pixel of the disk in exactly one of the two: no pixel in both, none in neither.
TEST(Pie, SwappingStartAndEndGivesTheComplementaryWedge) {
    for (const PieBox& box : kBoxes)
        for (const auto& r : kRays) {
            SCOPED_TRACE(::testing::Message() << "rays " << r[0] << "," << r[1] << " -> " << r[2]
                                              << "," << r[3] << ", box " << box.left);
            Canvas pies(9, 9), disk(9, 9);
            pies.dc.SetMixMode(MixMode::Xor);
            pies.dc.SelectBrush(SolidBrush(MakeColor(255, 0, 0)));
            pies.dc.Pie(box.left, box.top, box.right, box.bottom, r[0], r[1], r[2], r[3]);
            pies.dc.SelectBrush(SolidBrush(MakeColor(0, 255, 0)));
            pies.dc.Pie(box.left, box.top, box.right, box.bottom, r[2], r[3], r[0], r[1]);
            disk.dc.Ellipse(box.left, box.top, box.right, box.bottom);
            const bool equalRays = r[0] == r[2] && r[1] == r[3];
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    const Color p = pies.bitmap->PixelColor(x, y);
                    if (disk.bitmap->PixelColor(x, y) == kBlack)
                        EXPECT_EQ(p, kBlack) << x << "," << y;
                    else if (equalRays)
                        EXPECT_EQ(p, MakeColor(255, 255, 0)) << x << "," << y;
                    else
                        EXPECT_TRUE(p == MakeColor(255, 0, 0) || p == MakeColor(0, 255, 0))
                            << x << "," << y;
                }
        }
}

// An independent model of the wedge: the screen angle atan2(-(y - cy), x - cx) of each pixel
// centre, measured counter-clockwise from the start ray, below the end ray's. Pixel centres that
// lie within a hair of a ray are left out of the comparison.
TEST(Pie, AgreesWithTheAngleModelAwayFromTheRays) {
    const double kTwoPi = 2 * std::acos(-1.0);
    for (const PieBox& box : kBoxes)
        for (const auto& r : kRays) {
            Canvas canvas(9, 9), disk(9, 9);
            canvas.dc.Pie(box.left, box.top, box.right, box.bottom, r[0], r[1], r[2], r[3]);
            disk.dc.Ellipse(box.left, box.top, box.right, box.bottom);
            const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
            auto angle = [&](double x, double y) {
                const double a = std::atan2(-(y - cy), x - cx);
                return a < 0 ? a + kTwoPi : a;
            };
            const double start = angle(r[0], r[1]);
            double sweep = angle(r[2], r[3]) - start;
            if (sweep <= 0)
                sweep += kTwoPi;  // equal rays: the full turn
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    if (disk.bitmap->PixelColor(x, y) == kBlack)
                        continue;
                    double a = angle(x + 0.5, y + 0.5) - start;
                    if (a < 0)
                        a += kTwoPi;
                    if (std::abs(a) < 1e-9 || std::abs(a - sweep) < 1e-9 ||
                        std::abs(a - kTwoPi) < 1e-9 || (x + 0.5 == cx && y + 0.5 == cy))
                        continue;
                    const bool inside = a < sweep;
                    EXPECT_EQ(canvas.bitmap->PixelColor(x, y) == kWhite, inside)
                        << "pixel " << x << "," << y << " rays " << r[0] << "," << r[1] << " -> "
                        << r[2] << "," << r[3];
                }
        }
}

TEST(Pie, PenOutlinesOnlyTheArc) {
    Canvas canvas(7, 7);
    canvas.dc.SelectPen(SolidPen(1, MakeColor(255, 0, 0)));
    // The quarter between the rays to the two top corners; the start ray belongs to it, the
    // end ray does not.
    canvas.dc.Pie(0, 0, 7, 7, 7, 0, 0, 0);
    EXPECT_EQ(canvas.Picture(),
              Join({"..rrr..", "..###r.", "...##..", ".......", ".......", ".......", "......."}));
}

// A wedge of a disk far larger than the bitmap: the bitmap lies south-east of the centre (0, 0).
TEST(Pie, HugeDiskAroundACornerOfTheBitmap) {
    Canvas south_east(4, 4), rest(4, 4);
    south_east.dc.Pie(-100000, -100000, 100000, 100000, 0, 1, 1, 0);  // from south to east
    rest.dc.Pie(-100000, -100000, 100000, 100000, 1, 0, 0, 1);        // from east to south
    EXPECT_EQ(south_east.Picture(), Join({"####", "####", "####", "####"}));
    EXPECT_EQ(rest.Picture(), Join({"....", "....", "....", "...."}));
}

// --- Xor and clipping, for disks and pies alike --------------------------------------------------

struct Figure {
    const char* name;
    bool pie;
    int box[4];
    int rays[4];
    int penWidth;  // 0: null pen
};

const Figure kFigures[] = {
    {"Disk", false, {1, 1, 12, 10}, {}, 0},
    {"OutlinedDisk", false, {-3, 2, 9, 15}, {}, 2},
    {"QuarterPie", true, {0, 0, 12, 12}, {12, 6, 6, 0}, 0},
    {"ReflexPie", true, {-2, -1, 11, 12}, {0, 1, 11, 0}, 0},
    {"OutlinedPie", true, {2, 1, 13, 11}, {13, 9, 1, 10}, 3},
    {"FullPie", true, {3, -4, 9, 20}, {5, 5, 5, 5}, 1},
};

void DrawFigure(Dc& dc, const Figure& f, int dx, int dy) {
    dc.SelectPen(f.penWidth ? SolidPen(f.penWidth, MakeColor(0, 0, 255)) : kNullPen);
    if (f.pie)
        dc.Pie(f.box[0] + dx, f.box[1] + dy, f.box[2] + dx, f.box[3] + dy, f.rays[0] + dx,
               f.rays[1] + dy, f.rays[2] + dx, f.rays[3] + dy);
    else
        dc.Ellipse(f.box[0] + dx, f.box[1] + dy, f.box[2] + dx, f.box[3] + dy);
}

class Figures : public ::testing::TestWithParam<Figure> {};

TEST_P(Figures, XorOnBlackEqualsCopySoEachPixelIsCombinedOnce) {
    Canvas copied(12, 12), xored(12, 12);
    xored.dc.SetMixMode(MixMode::Xor);
    DrawFigure(copied.dc, GetParam(), 0, 0);
    DrawFigure(xored.dc, GetParam(), 0, 0);
    EXPECT_EQ(xored.Picture(), copied.Picture());
    EXPECT_NE(copied.Picture(), Canvas(12, 12).Picture());
}

TEST_P(Figures, XorTwiceRestoresThePicture) {
    for (int bits : {32, 24, 16, 8, 4, 1}) {
        SCOPED_TRACE(bits);
        auto b = pixel_grid::Make({"rgbycm#.rgby", "gbycm#.rgbyc", "bycm#.rgbycm", "ycm#.rgbycm#",
                                   "cm#.rgbycm#.", "m#.rgbycm#.r", "#.rgbycm#.rg", ".rgbycm#.rgb",
                                   "rgbycm#.rgby", "gbycm#.rgbyc", "bycm#.rgbycm", "ycm#.rgbycm#"},
                                  bits == 1 ? 32 : bits);
        if (bits == 1)
            b = pixel_grid::Filled(12, 12, '#', 1);
        const std::string before = Picture(*b);
        Dc dc(b.get());
        dc.SetMixMode(MixMode::Xor);
        dc.SelectBrush(SolidBrush(MakeColor(0, 255, 255)));
        DrawFigure(dc, GetParam(), 0, 0);
        EXPECT_NE(Picture(*b), before);
        DrawFigure(dc, GetParam(), 0, 0);
        EXPECT_EQ(Picture(*b), before);
    }
}

TEST_P(Figures, ClippingCutsOutTheSamePixels) {
    Canvas small(12, 12), large(60, 60);
    DrawFigure(small.dc, GetParam(), 0, 0);
    DrawFigure(large.dc, GetParam(), 24, 24);
    Canvas window(12, 12);
    window.dc.BitBlt(0, 0, 12, 12, *large.bitmap, 24, 24);
    EXPECT_EQ(small.Picture(), window.Picture());
}

INSTANTIATE_TEST_SUITE_P(Shapes, Figures, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, ExtremeBoxesAreSafe) {
    Canvas canvas(4, 4);
    canvas.dc.SelectPen(SolidPen(INT_MAX, kWhite));
    canvas.dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    canvas.dc.Pie(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, INT_MIN, INT_MAX);
    canvas.dc.Pie(INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MIN);
    EXPECT_EQ(canvas.Picture(), Join({"####", "####", "####", "####"}));
}

}  // namespace
