/*
 * Turns a screen's refresh rate into a frame period and works out, from the last slot taken, when
 * the next frame is due.
 */
#include "platform/qt/display_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

constexpr double kDefaultRate = 60.0;  // Hz
// Rates outside this range are taken for a screen that does not know its own.
constexpr double kLowestRate = 10.0;
constexpr double kHighestRate = 1000.0;

}  // namespace

std::int64_t DisplayFramePeriod(const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    double rate = screen ? screen->refreshRate() : kDefaultRate;
    // Written as a negation so that a NaN rate also falls back to the default.
    if (!(rate >= kLowestRate && rate <= kHighestRate))
        rate = kDefaultRate;
    return std::llround(1e9 / rate);
}

std::int64_t FrameSchedule::DelayUntilNext(std::int64_t now, std::int64_t period) const {
    if (!taken_)
        return 0;
    const std::int64_t due = slot_ + period;
    return due > now ? due - now : 0;
}

void FrameSchedule::Take(std::int64_t now, std::int64_t period) {
    const std::int64_t next = slot_ + period;
    // With slot 100 and period 16, a frame at 120 takes slot 116, so the next is due at 132; one
    // at 140 would take 140 itself.
    slot_ = taken_ && now >= next && now < next + period ? next : now;
    taken_ = true;
}
