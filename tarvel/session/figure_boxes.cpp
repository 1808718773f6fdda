#include "tarvel/session/figure_boxes.h"

#include <algorithm>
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

  private:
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

}  // namespace

void CollectFigureBoxes(const TarvelClock& clock, const WorldWindow& view, int width, int height,
                        std::vector<PixelRect>& boxes) {
    BoxCollector collect(width, height, boxes);
    switch (clock.displayStyle) {
        case DISPLAY_HANDS:
            Chain(clock, kHandPenWidth * clock.penScale, collect);
            break;
        case DISPLAY_PIES:
            Disks(clock, view, 0, collect);
            break;
        case DISPLAY_DISKS:
            Disks(clock, view, kChainPenWidth * clock.penScale, collect);
            break;
        default:
            break;
    }
}
