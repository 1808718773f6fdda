#include "platform/qt/frame_presenter.h"

#include <QCoreApplication>
#include <QRegion>

namespace {

constexpr std::size_t kUsualWidgets = 16;

// Whole milliseconds, rounded up: the timer never fires before the frame is due.
int CeilMilliseconds(std::int64_t ns) {
    return static_cast<int>((ns + 999'999) / 1'000'000);
}

}  // namespace

FramePresenter& FramePresenter::Instance() {
    static QPointer<FramePresenter> instance;
    if (!instance)
        instance = new FramePresenter(QCoreApplication::instance());
    return *instance;
}

FramePresenter::FramePresenter(QObject* parent) : QObject(parent) {
    entries_.reserve(kUsualWidgets);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FramePresenter::Present);
    clock_.start();
}

void FramePresenter::Entry::Add(const QRect& rect) {
    for (int i = 0; i < count; ++i) {
        if (parts[static_cast<std::size_t>(i)].intersects(rect)) {
            parts[static_cast<std::size_t>(i)] |= rect;
            return;
        }
    }
    if (count < kMaxParts) {
        parts[static_cast<std::size_t>(count++)] = rect;
        return;
    }
    parts[kMaxParts - 1] |= rect;
}

void FramePresenter::Request(QWidget& widget, const QRect& rect) {
    if (rect.isEmpty())
        return;
    for (Entry& entry : entries_) {
        if (entry.widget == &widget) {
            entry.Add(rect);
            return;
        }
    }
    entries_.push_back({&widget, {}, 0});
    entries_.back().Add(rect);
    if (!timer_.isActive())
        Schedule(widget);
}

void FramePresenter::Schedule(const QWidget& widget) {
    period_ = DisplayFramePeriod(widget.screen());
    timer_.start(CeilMilliseconds(schedule_.DelayUntilNext(clock_.nsecsElapsed(), period_)));
}

void FramePresenter::PresentNow() {
    timer_.stop();
    Present();
}

void FramePresenter::Present() {
    if (entries_.empty())
        return;
    schedule_.Take(clock_.nsecsElapsed(), period_);
    // One update a widget: each update posts Qt's repaint request anew, and maps the part
    // to the window on its own.
    for (const Entry& entry : entries_) {
        if (!entry.widget)
            continue;
        if (entry.count == 1) {
            entry.widget->update(entry.parts[0]);
            continue;
        }
        QRegion region;
        for (int i = 0; i < entry.count; ++i)
            region += entry.parts[static_cast<std::size_t>(i)];
        entry.widget->update(region);
    }
    entries_.clear();
}
