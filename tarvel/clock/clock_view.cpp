/*
 * Frames the clock in a view and stores window positions beside the world points, which stay at
 * the old mapping until Project runs again.
 */
#include <cmath>

#include "common/world_window.h"
#include "tarvel/clock/tarvel_clock.h"

void TarvelClock::FitView(WorldWindow& view) const {
    // The 0.2 margin keeps the square from collapsing without hands; lengths 1 and -0.5 reach 1.7.
    double reach = 0.2;
    for (int i = 0; i < handCount; ++i)
        reach += std::fabs(hands[i].length);
    view.SetWorldRect(origin.x - reach, origin.y - reach, origin.x + reach, origin.y + reach);
}

namespace {

// WorldToPixel leaves the window position untouched when the point is out of range.
void ProjectPoint(const WorldWindow& view, PlotPoint& point) {
    view.WorldToPixel(point.x, point.y, point.windowX, point.windowY);
}

}  // namespace

void TarvelClock::Project(const WorldWindow& view) {
    ProjectPoint(view, origin);
    for (int i = 0; i < handCount; ++i)
        ProjectPoint(view, tips[i]);
    for (int i = 0; i < markCount(); ++i)
        ProjectPoint(view, marks[i]);
}
