#include "tarvel/session/figure_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/world_window.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// The pen widths of the hands and of the thin chain over the disks.
constexpr int kHandPenWidth = 3;
constexpr int kChainPenWidth = 1;

class BoxCollector {
  public:
    BoxCollector(int width, int height, std::vector<PixelRect>& boxes)
        : width_(width), height_(height), boxes_(boxes) {
        boxes_.clear();
    }

    // A line's pixels lie within its end points' box widened by the pen on every side.
    void Line(const PlotPoint& from, const PlotPoint& to, int penWidth) {
        const std::int64_t x0 = std::min(from.windowX, to.windowX);
        const std::int64_t y0 = std::min(from.windowY, to.windowY);
        const std::int64_t x1 = std::max(from.windowX, to.windowX);
        const std::int64_t y1 = std::max(from.windowY, to.windowY);
        Add(x0 - penWidth, y0 - penWidth, x1 + penWidth + 1, y1 + penWidth + 1);
    }
    // A pie or a disk lies within its box, corners either way round.
    void Ellipse(int left, int top, int right, int bottom) {
        Add(std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom));
    }

    // Any box; clipped to the canvas, and left out when empty or inside the last one kept.
    void Add(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        // Neighbouring hands of a long chain often fall on the same pixels: a box inside the one
        // before it adds nothing to what is copied back. Asked first, of the box before it is
        // clipped: clipping only shrinks it towards the canvas, where the last box lies.
        if (Inside(left, top, right, bottom))
            return;
        left = std::max<std::int64_t>(left, 0);
        top = std::max<std::int64_t>(top, 0);
        right = std::min<std::int64_t>(right, width_);
        bottom = std::min<std::int64_t>(bottom, height_);
        if (left >= right || top >= bottom || Inside(left, top, right, bottom))
            return;
        last_ = PixelRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                          static_cast<int>(bottom)};
        boxes_.push_back(last_);
    }

  private:
    // Inside the last box kept (none at first: an empty box holds nothing).
    bool Inside(std::int64_t left, std::int64_t top, std::int64_t right,
                std::int64_t bottom) const {
        return left >= last_.left && top >= last_.top && right <= last_.right &&
               bottom <= last_.bottom;
    }

    int width_;
    int height_;
    std::vector<PixelRect>& boxes_;
    // A copy of boxes_.back(), kept here so that the loops over the hands need not read it
    // back through the vector.
    PixelRect last_{0, 0, -1, -1};
};

void Chain(const TarvelClock& clock, int penWidth, BoxCollector& collect) {
    const PlotPoint* from = &clock.origin;
    for (int i = 0; i < clock.handCount; ++i) {
        collect.Line(*from, clock.tips[i], penWidth);
        from = &clock.tips[i];
    }
}

// The boxes as Draw converts them: corner slots that cannot be converted keep what the
// previous hand's conversion left in them (0 for the first hand). With a chain pen, each
// hand's segment of the chain over the disks too, in the same pass over the hands.
void Disks(const TarvelClock& clock, const WorldWindow& view, int chainPenWidth,
           BoxCollector& collect) {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    const PlotPoint* pivot = &clock.origin;
    for (int i = 0; i < clock.handCount; ++i) {
        const double r = clock.hands[i].length;
        view.WorldToPixel(pivot->x - r, pivot->y + r, left, top);
        view.WorldToPixel(pivot->x + r, pivot->y - r, right, bottom);
        collect.Ellipse(left, top, right, bottom);
        if (chainPenWidth > 0)
            collect.Line(*pivot, clock.tips[i], chainPenWidth);
        pivot = &clock.tips[i];
    }
}

// A long chain of short hands puts all its figures on a few pixels (65,536 hands of the usual
// lengths fit in one); one box around them all then costs less to find than one per hand.
constexpr int kManyHands = 64;
constexpr std::int64_t kSmallBoxArea = 64 * 64;

struct Extent {
    std::int64_t left, top, right, bottom;  // right and bottom excluded
    std::int64_t Area() const { return (right - left) * (bottom - top); }
    void Join(const Extent& e) {
        left = std::min(left, e.left);
        top = std::min(top, e.top);
        right = std::max(right, e.right);
        bottom = std::max(bottom, e.bottom);
    }
};

// Around every segment's box: the window positions of the origin and the tips, as they stand,
// widened as Line widens them.
Extent ChainExtent(const TarvelClock& clock, int penWidth) {
    std::int32_t x0 = clock.origin.windowX, x1 = x0;
    std::int32_t y0 = clock.origin.windowY, y1 = y0;
    for (int i = 0; i < clock.handCount; ++i) {
        const PlotPoint& p = clock.tips[i];
        x0 = std::min(x0, p.windowX);
        x1 = std::max(x1, p.windowX);
        y0 = std::min(y0, p.windowY);
        y1 = std::max(y1, p.windowY);
    }
    return {std::int64_t{x0} - penWidth, std::int64_t{y0} - penWidth,
            std::int64_t{x1} + penWidth + 1, std::int64_t{y1} + penWidth + 1};
}

// Around every disk's box as Draw converts it, when that can be known without converting each:
// a box corner is pivot -+ length through WorldToPixel, and every step of that (the sum, the
// scaling, the offset, the truncation) is monotone, so the corners of the pivots' world extent
// widened by the longest hand bound them all. Provided those two corners convert, every
// corner between them does too, so no slot keeps a previous hand's value. False for a value
// that is not a number (its conversion would fail and keep an earlier slot) or corners beyond
// the pixel range.
bool DiskExtent(const TarvelClock& clock, const WorldWindow& view, Extent& extent) {
    double x0 = clock.origin.x, x1 = x0;
    double y0 = clock.origin.y, y1 = y0;
    double reach = 0.0;
    bool numbers = x0 == x0 && y0 == y0;
    for (int i = 0; i < clock.handCount; ++i) {
        const PlotPoint& p = clock.tips[i];
        const double r = std::fabs(clock.hands[i].length);
        numbers &= (p.x == p.x) & (p.y == p.y) & (r == r);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        reach = std::max(reach, r);
    }
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (!numbers || !view.WorldToPixel(x0 - reach, y1 + reach, ax, ay) ||
        !view.WorldToPixel(x1 + reach, y0 - reach, bx, by))
        return false;
    extent = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    return true;
}

// One box for all the figures of a long chain that fall within a small part of the canvas;
// false, adding nothing, otherwise.
bool OneSmallBox(const TarvelClock& clock, const WorldWindow& view, int chainPenWidth, bool disks,
                 BoxCollector& collect) {
    if (clock.handCount < kManyHands)
        return false;
    Extent all{0, 0, 0, 0};
    bool any = false;
    if (chainPenWidth > 0) {
        all = ChainExtent(clock, chainPenWidth);
        any = true;
    }
    if (disks) {
        Extent e{0, 0, 0, 0};
        if (!DiskExtent(clock, view, e))
            return false;
        if (any)
            all.Join(e);
        else
            all = e;
    }
    if (all.Area() > kSmallBoxArea)
        return false;
    collect.Add(all.left, all.top, all.right, all.bottom);
    return true;
}

}  // namespace

void CollectFigureBoxes(const TarvelClock& clock, const WorldWindow& view, int width, int height,
                        std::vector<PixelRect>& boxes) {
    BoxCollector collect(width, height, boxes);
    switch (clock.displayStyle) {
        case DISPLAY_HANDS:
            if (!OneSmallBox(clock, view, kHandPenWidth * clock.penScale, false, collect))
                Chain(clock, kHandPenWidth * clock.penScale, collect);
            break;
        case DISPLAY_PIES:
            if (!OneSmallBox(clock, view, 0, true, collect))
                Disks(clock, view, 0, collect);
            break;
        case DISPLAY_DISKS:
            if (!OneSmallBox(clock, view, kChainPenWidth * clock.penScale, true, collect))
                Disks(clock, view, kChainPenWidth * clock.penScale, collect);
            break;
        default:
            break;
    }
}

// The same reach as a hand's segment is given above.
PixelRect PenReach(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int penWidth,
                   int width, int height) {
    const std::int64_t left = std::max<std::int64_t>(std::min(x0, x1) - penWidth, 0);
    const std::int64_t top = std::max<std::int64_t>(std::min(y0, y1) - penWidth, 0);
    const std::int64_t right = std::min<std::int64_t>(std::max(x0, x1) + penWidth + 1, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(y0, y1) + penWidth + 1, height);
    if (left >= right || top >= bottom)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom)};
}
