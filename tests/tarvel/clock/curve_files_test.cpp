#include "tarvel/clock/curve_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/fixture_files.h"
#include "tests/support/temp_folder_test.h"

namespace {

TEST(PointsTextTest, ReadsPairsCommentsAndBlankLines) {
    const std::string text =
        "\xEF\xBB\xBF# a drawing\n"
        "1 2\n"
        "\n"
        "  -3.5\t4e-1   # trailing words after a hash\r\n"
        "+5,6\n"
        "7 , -8\n"
        "   \t\n"
        "0.25 .5";  // no final line break
    std::vector<CurveSample> points;
    std::string error;
    ASSERT_TRUE(ParsePointsText(text, points, error)) << error;
    EXPECT_EQ(points,
              (std::vector<CurveSample>{{1, 2}, {-3.5, 0.4}, {5, 6}, {7, -8}, {0.25, 0.5}}));
}

TEST(PointsTextTest, RefusesWhatIsNotACurve) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "The file holds no points."},
        {"# nothing\n\n  \n", "The file holds no points."},
        {"1 2\n", "The file holds only one point; a curve needs two or more."},
        {"1 2\n3 4 5\n", "Line 2 is not a pair of numbers \"x y\"."},
        {"1 2\n3\n", "Line 2 is not a pair of numbers \"x y\"."},
        {"1 2\nx y\n", "Line 2 is not a pair of numbers \"x y\"."},
        {"1 2\n0x1 2\n", "Line 2 is not a pair of numbers \"x y\"."},
        {"1 2\n1 2abc\n", "Line 2 is not a pair of numbers \"x y\"."},
        {"1 2\n++1 2\n", "Line 2 is not a pair of numbers \"x y\"."},
        {std::string("1 2\n1\0 2\n", 9), "Line 2 is not a pair of numbers \"x y\"."},
        {"1 2\n\n\nnan 3\n", "Line 4 holds a number that is not finite."},
        {"1 2\n3 -inf\n", "Line 2 holds a number that is not finite."},
        {"1 2\n1e999 0\n", "Line 2 holds a number that is not finite."},
        {"1 2\n700.5 0\n", "Line 2 lies beyond 700 from the origin, farther than the hands reach."},
        {"1 2\n0 -1e6\n", "Line 2 lies beyond 700 from the origin, farther than the hands reach."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The point (9, 9) marks the output: a parser that cleared the vector or stored points
        // before finding the bad line would lose it or add to it.
        std::vector<CurveSample> points = {{9, 9}};
        std::string error;
        EXPECT_FALSE(ParsePointsText(c.text, points, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(points, (std::vector<CurveSample>{{9, 9}}));
    }
}

// The limit is inclusive and applies to points, not to lines: a full million passes, a comment
// after it still passes, and one more pair is refused.
TEST(PointsTextTest, AtMostAMillionPoints) {
    std::string text;
    for (std::size_t i = 0; i < kMaxCurvePoints; ++i)
        text += "0 1\n";
    std::vector<CurveSample> points;
    std::string error;
    EXPECT_TRUE(ParsePointsText(text, points, error));
    EXPECT_EQ(points.size(), kMaxCurvePoints);
    text += "# a comment does not count\n";
    EXPECT_TRUE(ParsePointsText(text, points, error));
    text += "2 3\n";
    // The successful parse above left a million points here. Emptying the vector first lets the
    // last check show that the refused text stored none of its own.
    points.clear();
    EXPECT_FALSE(ParsePointsText(text, points, error));
    EXPECT_EQ(error, "The file holds more than 1000000 points.");
    EXPECT_TRUE(points.empty());
}

TEST(SvgTextTest, StrokesRightSideUpAndScaledTogether) {
    const std::string svg =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\n"
        "  <defs><path d=\"M 0 0 L 1000 1000\"/></defs>\n"
        "  <g><g><path d=\"M 10 20 L 30 20 L 30 30 Z\"/></g></g>\n"
        "  <path d=\"M 10 30 L 10 20\"/>\n"
        "</svg>\n";
    SvgStrokes strokes;
    std::string error;
    ASSERT_TRUE(ParseSvgText(svg, strokes, error)) << error;
    // The box 10 ... 30 by 20 ... 30 about (20, 25), its larger side 20 made 10; y flipped.
    EXPECT_EQ(strokes.strokes,
              (std::vector<std::vector<CurveSample>>{{{-5, 2.5}, {5, 2.5}, {5, -2.5}, {-5, 2.5}},
                                                     {{-5, -2.5}, {-5, 2.5}}}));
    // Joined in order into one curve.
    std::vector<CurveSample> curve;
    ASSERT_TRUE(ParseSvgText(svg, curve, error)) << error;
    EXPECT_EQ(curve, (std::vector<CurveSample>{
                         {-5, 2.5}, {5, 2.5}, {5, -2.5}, {-5, 2.5}, {-5, -2.5}, {-5, 2.5}}));

    // Prefixed names are SVG's elements too.
    const std::string prefixed =
        "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:path d=\"M0 0 H2 V1\"/></svg:svg>";
    ASSERT_TRUE(ParseSvgText(prefixed, curve, error)) << error;
    EXPECT_EQ(curve, (std::vector<CurveSample>{{-5, 2.5}, {5, 2.5}, {5, -2.5}}));
}

TEST(SvgTextTest, RefusesWhatHasNoCurve) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "The file is not well-formed XML (line 1: no element found)."},
        {"<svg><path d=\"M0 0 L1 1\"></svg>",
         "The file is not well-formed XML (line 1: mismatched tag)."},
        {"<html><path d=\"M0 0 L1 1\"/></html>", "The file is not an SVG picture."},
        {"<svg/>", "The picture has no path."},
        {"<svg><g><rect/></g><circle/></svg>", "The picture has no path."},
        {"<svg><path/></svg>", "The path has no segments."},
        {"<svg><path d=\"M 5 5\"/><path d=\"M 1 1\"/></svg>", "The path has no segments."},
        {"<svg><path d=\"M 5 5 L\"/></svg>", "The path data is malformed at character 8."},
        {"<svg><path d=\"M0 0 L1 1\"/><path d=\"M 5 5 L\"/></svg>",
         "The path data is malformed at character 8."},
        {"<svg><path d=\"M0 0 L0 0 Z\"/></svg>", "The path has no extent."},
        {"<svg><path d=\"M1e308 0 l1e308 0\"/></svg>", "The path's coordinates are too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CurveSample> curve = {{9, 9}};
        std::string error;
        EXPECT_FALSE(ParseSvgText(c.text, curve, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(curve, (std::vector<CurveSample>{{9, 9}}));
    }
}

// Every recorded finding of the SVG fuzzer: accepted or refused, a read drawing lies within its
// size.
TEST(SvgTextTest, EveryFixtureStaysWithinTheDrawing) {
    ASSERT_NE(std::getenv("KT_TEST_DATA"), nullptr) << "run through ctest, which sets it";
    const std::vector<std::filesystem::path> files = FixtureFiles("fuzz/fuzz_svg_file");
    if (files.empty())
        GTEST_SKIP() << "no fuzz findings recorded";
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::vector<CurveSample> curve;
        std::string error;
        if (!ParseSvgText(text, curve, error))
            continue;
        for (const CurveSample& p : curve) {
            EXPECT_LE(std::fabs(p.x), kSvgDrawingSize / 2);
            EXPECT_LE(std::fabs(p.y), kSvgDrawingSize / 2);
        }
    }
}

class CurveFilesTest : public TempFolderTest {};

// The clock's own trace, written as a points file, fits back to the clock.
TEST_F(CurveFilesTest, PointsFileOfATraceFitsBack) {
    SeedRandom(21);
    TarvelClock clock(4);
    const double rates[] = {1, -2, 3, 5};
    // The lengths fall from hand to hand because FitHands returns the longest first; only then
    // does index i mean the same hand in these arrays and in the fit.
    const double lengths[] = {2, 1, 0.5, 0.25};
    const double phases[] = {0.5, -2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        clock.SetRate(i, rates[i]);
        clock.SetLength(i, lengths[i]);
        clock.SetPhase(i, phases[i]);
    }
    // With 1 as the slowest rate, this step gives 300 marks spaced evenly in time over one turn,
    // which is what the fit takes its samples to be.
    clock.SetTimeStep(FitTimeStep(300));
    while (clock.markCount() < clock.markCapacity)
        clock.Step();
    std::string text = "# the trace of a clock\n";
    // 17 significant digits bring a double back exactly. Two such numbers take at most 24
    // characters each, so a line fits easily in 80.
    char line[80];
    for (const PlotPoint& mark : clock.marks) {
        std::snprintf(line, sizeof line, "%.17g %.17g\n", mark.x, mark.y);
        text += line;
    }
    WriteWhole(Path("trace.txt"), text);

    std::vector<CurveSample> samples;
    // Resampling stays off here: even spacing along the curve would lose the timing of the marks,
    // and the original rates would not come back.
    ASSERT_TRUE(ReadPointsSamples(Path("trace.txt"), false, samples));
    ASSERT_EQ(samples.size(), 300u);
    const std::vector<FittedHand> hands = FitHands(samples, 4);
    ASSERT_EQ(hands.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hands[i].rate, rates[i]);
        EXPECT_NEAR(hands[i].length, lengths[i], 1e-6);
        // Phases that differ by a whole turn are the same direction, so the difference is reduced
        // by 2 pi before it is compared with zero.
        EXPECT_NEAR(std::remainder(hands[i].phase - phases[i], 2 * std::acos(-1.0)), 0, 1e-6);
    }
    SeedRandom(22);
    TarvelClock fitted(5);
    ASSERT_TRUE(ApplyFittedHands(fitted, hands, static_cast<int>(samples.size())));
    EXPECT_EQ(AnalyzeFigure(fitted), AnalyzeFigure(clock));

    // Resampled by arc length when asked: kArcLengthSamples points, evenly spaced.
    ASSERT_TRUE(ReadPointsSamples(Path("trace.txt"), true, samples));
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kArcLengthSamples));
}

TEST_F(CurveFilesTest, SvgFileGivesArcLengthSamples) {
    // Two half circles of radius 50 about (50, 50). The box side of 100 is scaled to 10, which
    // makes the radius 5 and puts the centre on the origin.
    WriteWhole(Path("circle.svg"),
               "<svg xmlns=\"http://www.w3.org/2000/svg\">"
               "<path d=\"M 100 50 A 50 50 0 0 0 0 50 A 50 50 0 0 0 100 50 Z\"/></svg>");
    std::vector<CurveSample> samples;
    ASSERT_TRUE(ReadSvgSamples(Path("circle.svg"), samples));
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kArcLengthSamples));
    // A circle of radius 5 about the origin (on the chords of its flattening); the largest
    // term is one hand of length 5.
    for (const CurveSample& p : samples)
        EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-3);
    const std::vector<FittedHand> hands = FitHands(samples, 2);
    EXPECT_NEAR(hands[0].length, 5.0, 1e-3);
    // One turn for the whole path; the sign only tells which way round it was drawn, so either is
    // accepted.
    EXPECT_EQ(std::abs(hands[0].rate), 1);
    EXPECT_LT(hands[1].length, 1e-3);
}

// Every refusal: a warning with the file name as caption, the output as it was.
TEST_F(CurveFilesTest, RefusedFilesAreReported) {
    WriteWhole(Path("empty.txt"), "");
    WriteWhole(Path("one.txt"), "1 2\n");
    WriteWhole(Path("nan.txt"), "1 2\nnan 2\n");
    WriteWhole(Path("still.txt"), "1 2\n1 2\n1 2\n");
    WriteWhole(Path("empty.svg"), "");
    WriteWhole(Path("nosegments.svg"), "<svg><path d=\"M 1 1\"/></svg>");
    {
        // 10^7 points: refused when the millionth and first is read.
        std::ofstream out(Path("huge.txt"), std::ios::binary);
        std::string lines;
        for (int i = 0; i < 100000; ++i)
            lines += "1 2\n";
        for (int i = 0; i < 100; ++i)
            out << lines;
    }
    {
        // Beyond the byte limit: comments only, so only the size can refuse it.
        std::ofstream out(Path("large.txt"), std::ios::binary);
        const std::string comment = "#" + std::string(1 << 20, 'x') + "\n";
        for (std::size_t i = 0; i <= kMaxCurveFileBytes / comment.size(); ++i)
            out << comment;
    }
    struct Case {
        std::string file;
        bool svg;
        bool resample;
        std::string text;
    };
    const Case cases[] = {
        {"missing.txt", false, false, "Can't open file!"},
        {"", false, false, "Can't open file!"},
        {"missing.svg", true, false, "Can't open file!"},
        {"empty.txt", false, false, "The file holds no points."},
        {"one.txt", false, true, "The file holds only one point; a curve needs two or more."},
        {"nan.txt", false, false, "Line 2 holds a number that is not finite."},
        {"still.txt", false, true, "The drawing has no length."},
        {"huge.txt", false, false, "The file holds more than 1000000 points."},
        {"large.txt", false, false, "The file is larger than 64 MiB."},
        {"empty.svg", true, false, "The file is not well-formed XML (line 1: no element found)."},
        {"nosegments.svg", true, false, "The path has no segments."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = c.file.empty() ? dir_.string() : Path(c.file.c_str());
        std::vector<CurveSample> samples = {{9, 9}};
        WarningCapture capture;
        EXPECT_FALSE(c.svg ? ReadSvgSamples(path, samples)
                           : ReadPointsSamples(path, c.resample, samples));
        EXPECT_EQ(capture.entries, (std::vector<WarningCapture::Entry>{{path, c.text, false}}));
        EXPECT_EQ(samples, (std::vector<CurveSample>{{9, 9}}));
    }
    // Points that stand still are a drawing as they are (a point), just not one to resample.
    std::vector<CurveSample> samples;
    EXPECT_TRUE(ReadPointsSamples(Path("still.txt"), false, samples));
}

}  // namespace
