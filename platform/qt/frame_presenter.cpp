#include "platform/qt/frame_presenter.h"

#include <QCoreApplication>
#include <QRegion>

namespace {

constexpr std::size_t kUsualWidgets = 16;

// Beyond this many boxes, or boxes that together come near half the widget, the whole widget
// costs less to ask for than the boxes one by one.
constexpr std::size_t kMostBoxes = 256;
constexpr std::int64_t kMostAreaPercent = 50;
// Changes told in parts within one frame before the widget is taken whole.
constexpr int kMostPartCallsAFrame = 4;

std::int64_t Area(const QRect& r) {
    return static_cast<std::int64_t>(r.width()) * r.height();
}

// Rectangles that overlap, or touch where the rectangle around both adds at most a quarter to
// their areas: one part costs less to keep and repaint than two.
bool JoinAsOne(const QRect& part, const QRect& rect) {
    if (part.intersects(rect))
        return true;
    if (!part.adjusted(-1, -1, 1, 1).intersects(rect))
        return false;
    const std::int64_t both = Area(part) + Area(rect);
    return Area(part | rect) * 4 <= both * 5;
}

// Whole milliseconds, rounded up: the timer never fires before the frame is due.
int CeilMilliseconds(std::int64_t ns) {
    return static_cast<int>((ns + 999'999) / 1'000'000);
}

}  // namespace

FramePresenter& FramePresenter::Instance() {
    static QPointer<FramePresenter> instance;
    // The QPointer turns null once the application object has deleted its child, so a later
    // application object gets a new presenter.
    if (!instance)
        instance = new FramePresenter(QCoreApplication::instance());
    return *instance;
}

FramePresenter::FramePresenter(QObject* parent) : QObject(parent) {
    entries_.reserve(kUsualWidgets);
    presenting_.reserve(kUsualWidgets);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FramePresenter::Present);
    clock_.start();
}

void FramePresenter::Entry::Add(const QRect& rect) {
    for (int i = 0; i < count; ++i) {
        if (JoinAsOne(parts[static_cast<std::size_t>(i)], rect)) {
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
    entries_.push_back({&widget, {}, 0, 0});
    entries_.back().Add(rect);
    if (!timer_.isActive())
        Schedule(widget);
}

bool FramePresenter::WantsParts(const QWidget& widget) const {
    for (const Entry& entry : entries_) {
        if (entry.widget != &widget)
            continue;
        if (entry.partCalls >= kMostPartCallsAFrame)
            return false;
        const QRect whole = widget.rect();
        for (int i = 0; i < entry.count; ++i) {
            if (entry.parts[static_cast<std::size_t>(i)].contains(whole))
                return false;
        }
        return true;
    }
    return true;
}

void FramePresenter::RequestParts(QWidget& widget, const std::vector<PixelRect>* boxes) {
    const QRect whole = widget.rect();
    for (Entry& entry : entries_) {
        if (entry.widget == &widget && ++entry.partCalls > kMostPartCallsAFrame)
            boxes = nullptr;
    }
    std::int64_t area = 0;
    if (boxes && boxes->size() <= kMostBoxes) {
        for (const PixelRect& box : *boxes)
            area += static_cast<std::int64_t>(box.Width()) * box.Height();
    }
    if (!boxes || boxes->size() > kMostBoxes || area * 100 >= kMostAreaPercent * Area(whole)) {
        Request(widget, whole);
        return;
    }
    for (const PixelRect& box : *boxes)
        Request(widget, QRect(box.left, box.top, box.Width(), box.Height()) & whole);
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
    // One request a widget: each posts Qt's repaint request anew, and maps the part to the
    // window on its own. The last is painted at once: that paints every widget of its window
    // asked for so far and flushes them together, in this wake-up, where a posted request
    // would wake the event loop once more for each frame. What the painting asks for goes to
    // the next frame.
    presenting_.swap(entries_);
    entries_.clear();
    for (std::size_t e = 0; e < presenting_.size(); ++e) {
        const Entry& entry = presenting_[e];
        if (!entry.widget)
            continue;
        const bool now = e + 1 == presenting_.size();
        if (entry.count == 1) {
            if (now)
                entry.widget->repaint(entry.parts[0]);
            else
                entry.widget->update(entry.parts[0]);
            continue;
        }
        QRegion region;
        for (int i = 0; i < entry.count; ++i)
            region += entry.parts[static_cast<std::size_t>(i)];
        if (now)
            entry.widget->repaint(region);
        else
            entry.widget->update(region);
    }
    presenting_.clear();
}
