#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/qt/display_frame.h"
#include "platform/qt/pace.h"

// A program's idle work: a pass (a step of every world, a tick of the clock) run again and
// again from the event loop, at the pace chosen: at full speed from a zero-interval timer, or
// once per display frame from a timer due at the next frame.
//
// While nothing can advance the loop sleeps: no timer runs and no processor time goes on it.
// It sleeps when a modal loop is up (a modal dialog, a message box, a file or print dialog, a
// menu), when its window is hidden, minimised or not shown on the screen, or when the
// program's own test says no pass could change anything (say every world is paused). Any
// event that reaches the program while it sleeps (a dialog or menu closing, the window
// restored, a click) has it look again at the next pass of the event loop, and so does Wake.
class IdleLoop final : public QObject {
  public:
    struct Hooks {
        std::function<void()> pass;
        std::function<bool()> canAdvance;  // none: a pass can always advance
        std::function<void()> resumed;     // after a sleep, before the first pass; may be none
    };

    // window: the program's main window, which must outlive the loop. The loop is stopped.
    IdleLoop(QWidget& window, Hooks hooks);
    ~IdleLoop() override;

    // Start: passes from the next pass of the event loop on. Stop: none until the next Start.
    void Start();
    void Stop();
    bool Started() const { return started_; }
    // Started, but sleeping until something lets it advance.
    bool Sleeping() const { return started_ && sleeping_; }

    void SetPace(Pace pace);
    Pace CurrentPace() const { return pace_; }

    // Something has changed that may let the loop advance (a world resumed, a document
    // opened): a sleeping loop looks again at the next pass of the event loop.
    void Wake();
    // Whether a pass could run now: no modal loop, the window shown, and the program's test.
    bool CanRun() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnTimer();
    void Sleep();
    void LookAgain();
    void StartTimer();

    QPointer<QWidget> window_;
    Hooks hooks_;
    Pace pace_ = Pace::FullSpeed;
    bool started_ = false;
    bool sleeping_ = false;
    QTimer timer_;    // the passes
    QTimer recheck_;  // one look at the sleeping conditions, soon after an event
    QElapsedTimer clock_;
    FrameSchedule frames_;
};
