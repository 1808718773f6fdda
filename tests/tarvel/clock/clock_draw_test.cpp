// Pixel tests of the clock's drawing: tiny canvases, every pixel compared where the expectation
// does not depend on how the raster layer rounds edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/random.h"
#include "common/world_window.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tests/support/failing_allocator.h"

namespace {

constexpr Color kRed = MakeColor(200, 0, 0);
constexpr Color kGreen = MakeColor(0, 180, 0);
constexpr Color kBlue = MakeColor(0, 0, 160);

struct HandSetup {
    Color color;
    double rate;
    double length;
    double phase;
};

// A clock whose active hands are exactly these, restarted at time 0.
TarvelClock ClockWith(const std::vector<HandSetup>& setups, double timeStep = 0.06) {
    SeedRandom(1946);
    TarvelClock clock(static_cast<int>(setups.size()));
    for (std::size_t i = 0; i < setups.size(); ++i) {
        Hand& hand = clock.hands[i];
        hand.color = setups[i].color;
        hand.rate = setups[i].rate;
        hand.length = setups[i].length;
        hand.phase = setups[i].phase;
    }
    clock.SetTimeStep(timeStep);
    return clock;
}

// A square view of +-half world units on a size x size canvas.
WorldWindow SquareView(double half, int size) {
    WorldWindow view(10.0, 8.0, size, size);
    view.SetKeepAspect(1);
    view.SetWorldRect(-half, -half, half, half);
    return view;
}

struct Canvas {
    explicit Canvas(int size) : bitmap(Bitmap::Create(size, size, 32)), dc(bitmap.get()) {}
    Color At(int x, int y) const { return bitmap->PixelColor(x, y); }
    int Size() const { return bitmap->Width(); }
    bool SameAs(const Canvas& other) const {
        for (int y = 0; y < Size(); ++y) {
            if (!std::equal(bitmap->Row32(y), bitmap->Row32(y) + Size(), other.bitmap->Row32(y)))
                return false;
        }
        return true;
    }
    std::unique_ptr<Bitmap> bitmap;
    Dc dc;
};

// One frame as the run loop draws it, without clearing.
void DrawFrame(TarvelClock& clock, const WorldWindow& view, Canvas& canvas) {
    clock.Project(view);
    clock.Draw(canvas.dc, view);
}

// Continuous pixel position (y down) of a world point.
struct PixelPos {
    double x, y;
};
PixelPos ToPixel(const WorldWindow& view, double x, double y) {
    return {x * view.scaleX + view.offsetX, view.offsetY - y * view.scaleY};
}

// The colour at a world point, by the pixel that holds it.
Color ColorAt(const Canvas& canvas, const WorldWindow& view, double x, double y) {
    const PixelPos p = ToPixel(view, x, y);
    return canvas.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

double DistanceToSegment(PixelPos p, PixelPos a, PixelPos b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Pixels this close to a disk's edge or a line may fall either way.
constexpr double kEdgeMargin = 2.0;

struct Disk {
    double x, y, radius;  // world
    Color color;
};

// Every pixel whose centre lies clearly inside or outside each disk and clearly off the given
// segments (world end points) holds the XOR of the colours of the disks it lies in. Returns the
// number of pixels checked that hold a colour other than black and the number that are black
// while inside at least one disk.
struct DiskCheck {
    int coloured = 0;
    int cancelled = 0;
};
DiskCheck ExpectXorDisks(const Canvas& canvas, const WorldWindow& view,
                         const std::vector<Disk>& disks,
                         const std::vector<std::pair<PixelPos, PixelPos>>& segments = {}) {
    DiskCheck check;
    int mismatches = 0;
    for (int y = 0; y < canvas.Size(); ++y) {
        for (int x = 0; x < canvas.Size(); ++x) {
            const PixelPos centre{x + 0.5, y + 0.5};
            bool unsure = false;
            bool inside = false;
            Color expected = kBlack;
            for (const Disk& disk : disks) {
                const PixelPos c = ToPixel(view, disk.x, disk.y);
                const double d = std::hypot(centre.x - c.x, centre.y - c.y);
                const double r = std::fabs(disk.radius) * view.scaleX;
                if (std::fabs(d - r) < kEdgeMargin)
                    unsure = true;
                if (d < r) {
                    expected ^= disk.color;
                    inside = true;
                }
            }
            for (const auto& [a, b] : segments) {
                if (DistanceToSegment(centre, a, b) < kEdgeMargin)
                    unsure = true;
            }
            if (unsure)
                continue;
            const Color actual = canvas.At(x, y);
            if (actual != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << actual
                              << " instead of " << expected;
            if (actual != kBlack)
                ++check.coloured;
            else if (inside)
                ++check.cancelled;
        }
    }
    EXPECT_EQ(mismatches, 0);
    return check;
}

// The chain origin -> tip 0 -> ... in pixels, for ExpectXorDisks to leave alone.
std::vector<std::pair<PixelPos, PixelPos>> Chain(const TarvelClock& clock,
                                                 const WorldWindow& view) {
    std::vector<std::pair<PixelPos, PixelPos>> segments;
    PixelPos from = ToPixel(view, clock.origin.x, clock.origin.y);
    for (int i = 0; i < clock.handCount; ++i) {
        const PixelPos to = ToPixel(view, clock.tips[i].x, clock.tips[i].y);
        segments.push_back({from, to});
        from = to;
    }
    return segments;
}

std::vector<Disk> HandDisks(const TarvelClock& clock) {
    std::vector<Disk> disks;
    for (int i = 0; i < clock.handCount; ++i) {
        const PlotPoint& pivot = i == 0 ? clock.origin : clock.tips[i - 1];
        disks.push_back({pivot.x, pivot.y, clock.hands[i].length, clock.hands[i].color});
    }
    return disks;
}

// --- Pies ---------------------------------------------------------------------------------------

TEST(ClockDraw, EveryPieIsAFullDiskRightAfterReset) {
    TarvelClock clock =
        ClockWith({{kRed, 1, 1.0, 0.3}, {kGreen, -2, 0.6, 2.0}, {kBlue, 3, -0.5, 4.0}});
    clock.SetDisplayStyle(DISPLAY_PIES);
    const WorldWindow view = SquareView(2.5, 96);
    Canvas canvas(96);
    DrawFrame(clock, view, canvas);
    EXPECT_GT(ExpectXorDisks(canvas, view, HandDisks(clock)).coloured, 500);
}

// Rates of whole turns per step of 6.0 (in the clock's 2 pi): after one step every hand has
// turned a whole number of times and its pie is the full disk again.
TEST(ClockDraw, PieAfterWholeTurnsIsAFullDiskAgain) {
    const double turn = 6.2831852 / 6.0;
    TarvelClock clock = ClockWith(
        {{kRed, turn, 1.0, 0.3}, {kGreen, -turn, 0.6, 2.0}, {kBlue, 2 * turn, -0.5, 4.0}}, 6.0);
    clock.SetDisplayStyle(DISPLAY_PIES);
    clock.Step();
    const WorldWindow view = SquareView(2.5, 96);
    Canvas canvas(96);
    DrawFrame(clock, view, canvas);
    EXPECT_GT(ExpectXorDisks(canvas, view, HandDisks(clock)).coloured, 500);
}

// After a quarter turn the pie is the swept angle from the starting direction, in the hand's
// own turning direction; a hand that does not turn always shows the full disk.
TEST(ClockDraw, PieIsTheAngleSweptInTheHandsDirection) {
    const double phase = 0.5;
    const struct {
        double rate;
        bool ahead, behind;  // 0.78 rad ahead of / behind the starting direction covered
    } cases[] = {{1.0, true, false}, {-1.0, false, true}, {0.0, true, true}};
    for (const auto& c : cases) {
        TarvelClock clock = ClockWith({{kGreen, c.rate, 1.0, phase}});
        clock.SetDisplayStyle(DISPLAY_PIES);
        for (int n = 0; n < 26; ++n)  // t = 1.56
            clock.Step();
        const WorldWindow view = SquareView(1.5, 96);
        Canvas canvas(96);
        DrawFrame(clock, view, canvas);
        auto at = [&](double angle) {
            return ColorAt(canvas, view, 0.6 * std::cos(angle), 0.6 * std::sin(angle));
        };
        EXPECT_EQ(at(phase + 0.78), c.ahead ? kGreen : kBlack) << c.rate;
        EXPECT_EQ(at(phase - 0.78), c.behind ? kGreen : kBlack) << c.rate;
        EXPECT_EQ(at(phase + 3.14), c.rate == 0.0 ? kGreen : kBlack) << c.rate;
    }
}

// --- Disks --------------------------------------------------------------------------------------

// Hands 0 and 2 share colour, pivot and length (hand 1 leads back to the origin), so their
// disks cancel; hand 1's disk and the chain stay.
TEST(ClockDraw, EqualDisksCancelToBlack) {
    TarvelClock clock =
        ClockWith({{kRed, 1, 1.0, 0.0}, {kGreen, 1, -1.0, 0.0}, {kRed, 2, 1.0, 0.7}});
    clock.SetDisplayStyle(DISPLAY_DISKS);
    ASSERT_EQ(clock.tips[1].x, 0.0);
    ASSERT_EQ(clock.tips[1].y, 0.0);
    const WorldWindow view = SquareView(2.5, 96);
    Canvas canvas(96);
    DrawFrame(clock, view, canvas);
    const DiskCheck check = ExpectXorDisks(canvas, view, HandDisks(clock), Chain(clock, view));
    EXPECT_GT(check.cancelled, 200);
    EXPECT_EQ(ColorAt(canvas, view, -0.5, 0.5), kBlack);
    EXPECT_EQ(ColorAt(canvas, view, 1.5, 0.3), kGreen);
    EXPECT_EQ(ColorAt(canvas, view, 0.5, 0.5), kGreen);
    // The thin white chain on top.
    EXPECT_EQ(ColorAt(canvas, view, 0.38, 0.32), kWhite);
}

TEST(ClockDraw, NegativeLengthDrawsTheSameDisk) {
    const WorldWindow view = SquareView(1.5, 64);
    Canvas pies[2] = {Canvas(64), Canvas(64)};
    for (int k = 0; k < 2; ++k) {
        const double length = k == 0 ? 1.0 : -1.0;
        TarvelClock clock = ClockWith({{kBlue, 1, length, 0.9}});
        Canvas disks(64);
        DrawFrame(clock, view, disks);
        EXPECT_GT(ExpectXorDisks(disks, view, {{0, 0, 1.0, kBlue}}, Chain(clock, view)).coloured,
                  500);
        clock.SetDisplayStyle(DISPLAY_PIES);
        DrawFrame(clock, view, pies[k]);
    }
    EXPECT_TRUE(pies[0].SameAs(pies[1]));
}

// A corner or start point that cannot be converted keeps the previous hand's value: hand 1
// reaches far outside the view, so it gets hand 0's box, and with the same colour the two
// disks cancel. A first hand that cannot be converted gets the empty box at 0.
TEST(ClockDraw, UnconvertiblePointsKeepThePreviousHandsPixels) {
    const WorldWindow view = SquareView(0.8, 64);  // 40 pixels a unit
    for (const auto& setups : {std::vector<HandSetup>{{kRed, 1, 0.5, 0.0}, {kRed, 1, 1000, 1.0}},
                               std::vector<HandSetup>{{kRed, 1, 1000, 1.0}}}) {
        TarvelClock clock = ClockWith(setups);
        Canvas canvas(64);
        DrawFrame(clock, view, canvas);
        int white = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const Color c = canvas.At(x, y);
                ASSERT_TRUE(c == kBlack || c == kWhite) << x << "," << y;
                white += c == kWhite;
            }
        }
        EXPECT_GT(white, 10);  // the chain
    }
}

// --- Trace and hands ----------------------------------------------------------------------------

bool WhiteNear(const Canvas& canvas, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (canvas.At(x + dx, y + dy) == kWhite)
                return true;
        }
    }
    return false;
}

bool WhiteNearMiddle(const Canvas& canvas, const PlotPoint& a, const PlotPoint& b) {
    return WhiteNear(canvas, (a.windowX + b.windowX) / 2, (a.windowY + b.windowY) / 2);
}

// One hand of length 2 with a time step of 1: six marks at the angles 0 ... 5 make the
// complete trace.
TEST(ClockDraw, TraceIsClosedOnlyWhenComplete) {
    TarvelClock clock = ClockWith({{kRed, 1, 2.0, 0.0}}, 1.0);
    clock.SetDisplayStyle(0);
    ASSERT_EQ(clock.markCapacity, 6);
    const WorldWindow view = SquareView(3.0, 96);

    for (int n = 0; n < 4; ++n)
        clock.Step();
    Canvas open(96);
    DrawFrame(clock, view, open);
    ASSERT_EQ(clock.markCount(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(WhiteNearMiddle(open, clock.marks[i], clock.marks[i + 1])) << i;
    EXPECT_FALSE(WhiteNearMiddle(open, clock.marks[4], clock.marks[0]));

    clock.Step();
    Canvas closed(96);
    DrawFrame(clock, view, closed);
    ASSERT_EQ(clock.markCount(), 6);
    EXPECT_TRUE(WhiteNearMiddle(closed, clock.marks[4], clock.marks[5]));
    EXPECT_TRUE(WhiteNearMiddle(closed, clock.marks[5], clock.marks[0]));
    EXPECT_FALSE(WhiteNearMiddle(closed, clock.marks[4], clock.marks[0]));

    // Later steps record nothing: the same closed curve.
    for (int n = 0; n < 7; ++n)
        clock.Step();
    Canvas later(96);
    DrawFrame(clock, view, later);
    EXPECT_TRUE(later.SameAs(closed));
}

// With smoothTrace the trace between two marks is the path of the last tip: a hexagon of marks
// on a circle is drawn as the circle, its closing piece too; the marks stay the same.
TEST(ClockDraw, SmoothTraceFollowsTheChainBetweenTheMarks) {
    TarvelClock clock = ClockWith({{kRed, 1, 2.0, 0.0}}, 1.0);
    clock.SetDisplayStyle(0);
    ASSERT_EQ(clock.markCapacity, 6);
    const WorldWindow view = SquareView(3.0, 96);
    for (int n = 0; n < 5; ++n)
        clock.Step();
    Canvas straight(96);
    DrawFrame(clock, view, straight);
    const std::vector<PlotPoint> marks = clock.marks;
    clock.smoothTrace = 1;
    Canvas smooth(96);
    DrawFrame(clock, view, smooth);
    EXPECT_EQ(clock.marks, marks);
    for (const int k : {0, 2, 4, 5}) {
        SCOPED_TRACE(k);
        // On the circle halfway between two marks, and on their chord.
        const double a = k + 0.5;
        EXPECT_EQ(ColorAt(smooth, view, 2.0 * std::cos(a), 2.0 * std::sin(a)), kWhite);
        const double chord = 2.0 * std::cos(0.5);
        EXPECT_EQ(ColorAt(smooth, view, chord * std::cos(a), chord * std::sin(a)), kBlack);
        EXPECT_TRUE(WhiteNearMiddle(straight, marks[k], marks[(k + 1) % 6]));
    }
}

TEST(ClockDraw, HandsStyleDrawsThickSegmentsInTheHandColours) {
    TarvelClock clock = ClockWith({{kRed, 1, 1.0, 0.0}, {kGreen, 1, 1.0, 1.5707963}});
    clock.SetDisplayStyle(DISPLAY_HANDS);
    const WorldWindow view = SquareView(1.5, 64);
    Canvas canvas(64);
    DrawFrame(clock, view, canvas);
    const PixelPos middle = ToPixel(view, 0.5, 0.0);
    for (int dy = -1; dy <= 1; ++dy)  // three pixels wide
        EXPECT_EQ(canvas.At(static_cast<int>(middle.x), static_cast<int>(middle.y) + dy), kRed);
    EXPECT_EQ(ColorAt(canvas, view, 1.0, 0.5), kGreen);
    EXPECT_EQ(ColorAt(canvas, view, 0.5, 0.5), kBlack);

    // Copy mode: drawing the same frame again changes nothing.
    Canvas twice(64);
    DrawFrame(clock, view, twice);
    DrawFrame(clock, view, twice);
    EXPECT_TRUE(twice.SameAs(canvas));
}

TEST(ClockDraw, AnyOtherStyleDrawsOnlyTheTrace) {
    const WorldWindow view = SquareView(2.5, 96);
    Canvas reference(96);
    // Before the first style, after the last, and others.
    for (const int style : {0, kDisplayStyles[0].id - 1, std::end(kDisplayStyles)[-1].id + 1, -1}) {
        TarvelClock clock = ClockWith({{kRed, 1, 1.0, 0.3}, {kGreen, -3, 0.6, 2.0}});
        clock.SetDisplayStyle(style);
        for (int n = 0; n < 40; ++n)
            clock.Step();
        Canvas canvas(96);
        DrawFrame(clock, view, canvas);
        int white = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                const Color c = canvas.At(x, y);
                ASSERT_TRUE(c == kBlack || c == kWhite) << style;
                white += c == kWhite;
            }
        }
        EXPECT_GT(white, 100) << style;
        if (style == 0)
            DrawFrame(clock, view, reference);
        EXPECT_TRUE(canvas.SameAs(reference)) << style;
    }
}

TEST(ClockDraw, LeavesTheStockPenAndBrushAndCopyMode) {
    const WorldWindow view = SquareView(2.5, 32);
    std::vector<int> styles{0};  // none: the trace alone
    for (const DisplayStyleEntry& style : DisplayStyles())
        styles.push_back(style.id);
    for (const int style : styles) {
        TarvelClock clock = ClockWith({{kRed, 1, 1.0, 0.3}, {kGreen, -3, 0.6, 2.0}});
        clock.SetDisplayStyle(style);
        clock.Step();
        Canvas canvas(32);
        canvas.dc.SelectPen(SolidPen(5, kRed));
        canvas.dc.SelectBrush(kNullBrush);
        canvas.dc.SetMixMode(MixMode::Xor);
        DrawFrame(clock, view, canvas);
        EXPECT_EQ(canvas.dc.CurrentPen(), kWhitePen) << style;
        EXPECT_EQ(canvas.dc.CurrentBrush(), kBlackBrush) << style;
        EXPECT_EQ(canvas.dc.CurrentMixMode(), MixMode::Copy) << style;
    }
}

TEST(ClockDraw, ClockWithoutStorageDrawsNothing) {
    WarningCapture capture;
    const WorldWindow view = SquareView(2.5, 32);
    Canvas canvas(32);
    SeedRandom(1946);
    std::optional<TarvelClock> made;
    {
        FailLargeAllocations fail(600);  // 20 hands need 640 bytes
        made.emplace(5);
    }
    TarvelClock& clock = *made;
    ASSERT_EQ(clock.handCount, 0);
    ASSERT_EQ(clock.markCount(), 0);
    for (const DisplayStyleEntry& style : DisplayStyles()) {
        clock.SetDisplayStyle(style.id);
        DrawFrame(clock, view, canvas);
    }
    Canvas black(32);
    EXPECT_TRUE(canvas.SameAs(black));
}

// A phase changed in place, without a Reset, is the one the next frame's pies start from, the
// sign of a zero phase included: the same pixels as a clock that never drew before.
TEST(ClockDraw, PiesStartFromThePhaseEachHandHasNow) {
    const std::vector<HandSetup> setups = {{kRed, 1.0, 2.0, 0.5}, {kGreen, -2.0, 1.0, 1.0}};
    const WorldWindow view = SquareView(3.5, 48);
    TarvelClock drawn = ClockWith(setups);
    drawn.SetDisplayStyle(DISPLAY_PIES);
    for (int i = 0; i < 12; ++i)
        drawn.Step();
    TarvelClock fresh = drawn;
    Canvas before(48);
    DrawFrame(drawn, view, before);
    for (const double phase : {2.0, 0.0, -0.0}) {
        drawn.hands[0].phase = phase;
        fresh.hands[0].phase = phase;
        TarvelClock never = fresh;
        Canvas a(48);
        Canvas b(48);
        DrawFrame(drawn, view, a);
        DrawFrame(never, view, b);
        EXPECT_TRUE(a.SameAs(b)) << phase;
        EXPECT_FALSE(a.SameAs(before)) << phase;
    }
}

}  // namespace
