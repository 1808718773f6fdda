#include "platform/qt/idle_loop.h"

#include <QCoreApplication>
#include <QWindow>
#include <utility>

#include "platform/qt/frame_presenter.h"
#include "platform/qt/modal_loop.h"

namespace {

int CeilMilliseconds(std::int64_t ns) {
    return static_cast<int>((ns + 999'999) / 1'000'000);
}

}  // namespace

IdleLoop::IdleLoop(QWidget& window, Hooks hooks) : window_(&window), hooks_(std::move(hooks)) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &IdleLoop::OnTimer);
    recheck_.setSingleShot(true);
    recheck_.setInterval(0);
    connect(&recheck_, &QTimer::timeout, this, &IdleLoop::LookAgain);
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

IdleLoop::~IdleLoop() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void IdleLoop::Start() {
    started_ = true;
    sleeping_ = false;
    frames_.Reset();
    StartTimer();
}

void IdleLoop::Stop() {
    started_ = false;
    sleeping_ = false;
    timer_.stop();
    recheck_.stop();
}

void IdleLoop::SetPace(Pace pace) {
    if (pace == pace_)
        return;
    pace_ = pace;
    frames_.Reset();
    if (started_ && !sleeping_)
        StartTimer();
}

// Full speed: a repeating zero-interval timer, which Qt fires whenever no event waits. Display
// rate: one shot at the next frame, set again after every pass.
void IdleLoop::StartTimer() {
    timer_.setSingleShot(pace_ == Pace::DisplayRate);
    timer_.start(0);
}

bool IdleLoop::CanRun() const {
    if (!window_ || ModalLoopRunning())
        return false;
    if (!window_->isVisible() || window_->isMinimized())
        return false;
    if (const QWindow* handle = window_->windowHandle(); handle && !handle->isExposed())
        return false;
    return !hooks_.canAdvance || hooks_.canAdvance();
}

void IdleLoop::OnTimer() {
    if (!CanRun()) {
        Sleep();
        return;
    }
    if (pace_ == Pace::DisplayRate) {
        const std::int64_t period = DisplayFramePeriod(window_->screen());
        frames_.Take(clock_.nsecsElapsed(), period);
        hooks_.pass();
        // The pass comes at the frame: what it drew is shown now, in the same wake-up, rather
        // than at the presenter's own timer a moment later.
        FramePresenter& presenter = FramePresenter::Instance();
        if (presenter.Pending())
            presenter.PresentNow();
        // The pass may have stopped the loop or changed the pace.
        if (started_ && !sleeping_ && pace_ == Pace::DisplayRate && !timer_.isActive())
            timer_.start(CeilMilliseconds(frames_.DelayUntilNext(clock_.nsecsElapsed(), period)));
        return;
    }
    hooks_.pass();
}

void IdleLoop::Sleep() {
    sleeping_ = true;
    timer_.stop();
}

void IdleLoop::Wake() {
    if (Sleeping() && !recheck_.isActive())
        recheck_.start();
}

void IdleLoop::LookAgain() {
    if (!Sleeping() || !CanRun())
        return;
    sleeping_ = false;
    frames_.Reset();
    if (hooks_.resumed)
        hooks_.resumed();
    if (started_ && !sleeping_)
        StartTimer();
}

// Only while asleep, and never for the look's own timer, which would wake it again and again.
bool IdleLoop::eventFilter(QObject* watched, QEvent*) {
    if (Sleeping() && watched != &recheck_ && !recheck_.isActive())
        recheck_.start();
    return false;
}
