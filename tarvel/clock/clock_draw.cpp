#include <cmath>

#include "common/world_window.h"
#include "platform/gfx/dc.h"
#include "tarvel/clock/smooth_trace.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

constexpr int kTracePenWidth = 2;
constexpr int kHandPenWidth = 3;

void MoveTo(Dc& dc, const PlotPoint& p) {
    dc.MoveTo(p.windowX, p.windowY);
}

void LineTo(Dc& dc, const PlotPoint& p) {
    dc.LineTo(p.windowX, p.windowY);
}

// The real path from mark `mark` up to (not including) the next one, from the pen's position.
void LinesBetween(Dc& dc, const TarvelClock& clock, const WorldWindow& view, int mark, int pieces) {
    int px = 0;
    int py = 0;
    ForEachPointBetween(clock, mark, pieces, [&](double x, double y) {
        if (view.WorldToPixel(x, y, px, py))
            dc.LineTo(px, py);
    });
}

// The trace in copy mode: a polyline through the recorded marks, closed once the trace is
// complete; with smoothTrace, through the chain's path between them. Over a lifted segment the
// pen only moves on, so it ends where the whole polyline would.
void DrawTrace(Dc& dc, const TarvelClock& clock, const WorldWindow& view) {
    if (clock.markCount() <= 0)
        return;
    const int pieces = SmoothPieces(clock, view);
    dc.SelectPen(SolidPen(kTracePenWidth * clock.penScale, kWhite));
    MoveTo(dc, clock.marks[0]);
    for (int i = 0; i < clock.markCount(); ++i) {
        // The first line, from the first mark to itself, belongs to the segment after it.
        const int segment = i > 0 ? i - 1 : 0;
        if (!clock.PenDownAfter(segment)) {
            MoveTo(dc, clock.marks[i]);
            continue;
        }
        if (i > 0)
            LinesBetween(dc, clock, view, i - 1, pieces);
        LineTo(dc, clock.marks[i]);
    }
    if (clock.markCount() == clock.markCapacity) {
        if (clock.PenDownAfter(clock.markCount() - 1)) {
            LinesBetween(dc, clock, view, clock.markCount() - 1, pieces);
            LineTo(dc, clock.marks[0]);
        } else {
            MoveTo(dc, clock.marks[0]);
        }
    }
    dc.SelectPen(kWhitePen);
}

// The chain as joined segments from the origin through the active tips, one pen per hand.
void DrawHands(Dc& dc, const TarvelClock& clock) {
    MoveTo(dc, clock.origin);
    const int width = kHandPenWidth * clock.penScale;
    for (int i = 0; i < clock.handCount; ++i) {
        dc.SelectPen(SolidPen(width, clock.hands[i].color));
        LineTo(dc, clock.tips[i]);
    }
    dc.SelectPen(kWhitePen);
}

// Window pixels of a hand's disk: the box of the circle of radius length around its pivot and
// the point in its starting direction. Each slot is converted on its own; one that cannot be
// converted keeps what the previous hand's conversion left in it.
struct DiskPixels {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int startX = 0;
    int startY = 0;
};

void ConvertBox(const WorldWindow& view, const PlotPoint& pivot, const Hand& hand, DiskPixels& d) {
    const double r = hand.length;
    view.WorldToPixel(pivot.x - r, pivot.y + r, d.left, d.top);
    view.WorldToPixel(pivot.x + r, pivot.y - r, d.right, d.bottom);
}

void ConvertStart(const WorldWindow& view, const PlotPoint& pivot, const Hand& hand,
                  const TarvelClock::PhaseDirection& start, DiskPixels& d) {
    const double r = hand.length;
    view.WorldToPixel(pivot.x + r * start.cos, pivot.y + r * start.sin, d.startX, d.startY);
}

const PlotPoint& Pivot(const TarvelClock& clock, int i) {
    return i == 0 ? clock.origin : clock.tips[i - 1];
}

// XOR pies (the angle each hand has swept since clock time 0, in its own turning direction) or
// XOR disks, filled with the hand's colour and no outline. The start slots only serve the pies.
void DrawXorFigures(Dc& dc, const TarvelClock& clock, const WorldWindow& view, bool pies) {
    dc.SetMixMode(MixMode::Xor);
    dc.SelectPen(kNullPen);
    DiskPixels d;
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        const PlotPoint& pivot = Pivot(clock, i);
        dc.SelectBrush(SolidBrush(hand.color));
        ConvertBox(view, pivot, hand, d);
        if (!pies) {
            dc.Ellipse(d.left, d.top, d.right, d.bottom);
            continue;
        }
        ConvertStart(view, pivot, hand, clock.StartDirection(i), d);
        const PlotPoint& tip = clock.tips[i];
        if (hand.rate > 0.0)
            dc.Pie(d.left, d.top, d.right, d.bottom, d.startX, d.startY, tip.windowX, tip.windowY);
        else
            dc.Pie(d.left, d.top, d.right, d.bottom, tip.windowX, tip.windowY, d.startX, d.startY);
    }
    dc.SelectBrush(kBlackBrush);
    dc.SetMixMode(MixMode::Copy);
}

// The chain as thin white segments, over the disks.
void DrawThinChain(Dc& dc, const TarvelClock& clock) {
    dc.SelectPen(SolidPen(kWhitePen.width * clock.penScale, kWhite));
    MoveTo(dc, clock.origin);
    for (int i = 0; i < clock.handCount; ++i)
        LineTo(dc, clock.tips[i]);
}

}  // namespace

void TarvelClock::Draw(Dc& dc, const WorldWindow& view) const {
    DrawTrace(dc, *this, view);
    switch (displayStyle) {
        case DISPLAY_HANDS:
            DrawHands(dc, *this);
            break;
        case DISPLAY_PIES:
            DrawXorFigures(dc, *this, view, true);
            break;
        case DISPLAY_DISKS:
            DrawXorFigures(dc, *this, view, false);
            DrawThinChain(dc, *this);
            break;
        default:
            break;
    }
    // Whatever the style and the state the caller left, the stock objects and copy mode.
    dc.SelectPen(kWhitePen);
    dc.SelectBrush(kBlackBrush);
    dc.SetMixMode(MixMode::Copy);
}
