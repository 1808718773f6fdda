#include "platform/qt/idle_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "tests/platform/qt/event_loop_support.h"

namespace {

// Counts the timer events delivered anywhere in the program: a loop that sleeps lets none
// fire, where a spinning zero-interval timer gives thousands a second.
class TimerEventCounter final : public QObject {
  public:
    TimerEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    int timers = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        timers += event->type() == QEvent::Timer;
        return false;
    }
};

class IdleLoopTest : public testing::Test {
  protected:
    void SetUp() override {
        window_.resize(300, 200);
        window_.show();
        ASSERT_TRUE(RunEventsUntil([this] { return window_.windowHandle()->isExposed(); }));
        loop_.Start();
    }

    // Passes run now, and for a while none at all while asleep.
    void ExpectRunning() {
        const long before = passes_;
        EXPECT_TRUE(RunEventsUntil([&] { return passes_ >= before + 3; }));
        EXPECT_FALSE(loop_.Sleeping());
    }
    void ExpectAsleep() {
        EXPECT_TRUE(RunEventsUntil([this] { return loop_.Sleeping(); }));
        const long before = passes_;
        TimerEventCounter counter;
        RunEventsFor(150);
        EXPECT_EQ(passes_, before);
        EXPECT_LE(counter.timers, 3);
    }

    QWidget window_;
    long passes_ = 0;
    int resumes_ = 0;
    bool canAdvance_ = true;
    IdleLoop loop_{window_,
                   {[this] { ++passes_; }, [this] { return canAdvance_; }, [this] { ++resumes_; }}};
};

TEST_F(IdleLoopTest, RunsPassesUntilStopped) {
    ExpectRunning();
    loop_.Stop();
    const long before = passes_;
    RunEventsFor(50);
    EXPECT_EQ(passes_, before);
    EXPECT_FALSE(loop_.Sleeping());
}

TEST_F(IdleLoopTest, SleepsUnderAModalDialogAndWakesWhenItCloses) {
    ExpectRunning();
    QDialog dialog(&window_);
    dialog.setModal(true);
    dialog.show();
    ExpectAsleep();
    dialog.hide();
    ExpectRunning();
    EXPECT_EQ(resumes_, 1);
}

TEST_F(IdleLoopTest, SleepsInsideAModalExec) {
    ExpectRunning();
    QDialog dialog(&window_);
    long inside = -1;
    bool asleep = false;
    QTimer::singleShot(0, &dialog, [&] {
        RunEventsFor(30);
        asleep = loop_.Sleeping();
        const long at = passes_;
        RunEventsFor(100);
        inside = passes_ - at;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(asleep);
    EXPECT_EQ(inside, 0);
    ExpectRunning();
}

TEST_F(IdleLoopTest, SleepsWhileAMenuIsOpen) {
    ExpectRunning();
    QMenu menu(&window_);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window_.mapToGlobal(QPoint(10, 10)));
    ExpectAsleep();
    menu.close();
    ExpectRunning();
}

TEST_F(IdleLoopTest, SleepsWhileTheWindowIsMinimisedOrHidden) {
    ExpectRunning();
    window_.showMinimized();
    ExpectAsleep();
    window_.showNormal();
    ExpectRunning();
    window_.hide();
    ExpectAsleep();
    window_.show();
    ExpectRunning();
    EXPECT_EQ(resumes_, 2);
}

// The program's own test: nothing could advance (say every world is paused). It changes
// without an event of its own, so the program wakes the loop.
TEST_F(IdleLoopTest, SleepsWhileNothingCanAdvanceUntilWoken) {
    ExpectRunning();
    canAdvance_ = false;
    ExpectAsleep();
    loop_.Wake();  // still nothing to advance: asleep again at once
    ExpectAsleep();
    canAdvance_ = true;
    loop_.Wake();
    ExpectRunning();
    EXPECT_EQ(resumes_, 1);
}

// At the display rate a pass comes once per display frame.
TEST_F(IdleLoopTest, DisplayRateRunsOnePassPerFrame) {
    loop_.SetPace(Pace::DisplayRate);
    EXPECT_EQ(loop_.CurrentPace(), Pace::DisplayRate);
    RunEventsFor(20);
    const double period = DisplayFramePeriod(window_.screen()) / 1e6;  // ms
    QElapsedTimer clock;
    clock.start();
    const long before = passes_;
    RunEventsFor(300);
    const double frames = clock.elapsed() / period;
    const long passes = passes_ - before;
    EXPECT_LE(passes, frames + 2) << passes << " passes in " << frames << " frames";
    EXPECT_GE(passes, 3);
    // Back to full speed: many passes a frame.
    loop_.SetPace(Pace::FullSpeed);
    const long fast = passes_;
    RunEventsFor(100);
    EXPECT_GT(passes_ - fast, 100 / period * 2);
}

}  // namespace
