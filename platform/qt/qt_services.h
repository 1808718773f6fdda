#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/sys/beep.h"
#include "platform/sys/clipboard.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning.h"

// The Qt side of the operating-system seams, installed by a desktop program for its lifetime:
// warning boxes owned by the main window, the system beep, override cursors, the system
// clipboard and the primary screen's metrics.
class QtServices final : public WarningSink,
                         public BeepSink,
                         public CursorSink,
                         public ClipboardSink {
  public:
    // Installs every seam and reads the screen metrics; the destructor restores the defaults.
    QtServices();
    ~QtServices() override;
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    // The window that owns the message boxes (none before it exists).
    void SetOwner(QWidget* owner) { owner_ = owner; }
    // What a fatal box does after it is closed: the clock program closes its main window.
    void SetFatalHandler(std::function<void()> handler) { fatalHandler_ = std::move(handler); }

    void Warning(std::string_view caption, std::string_view text) override;
    void Fatal(std::string_view caption, std::string_view text) override;
    void Beep(BeepKind kind) override;
    void SetCursor(CursorShape shape) override;
    void PutBitmap(std::unique_ptr<Bitmap> bitmap) override;
    const Bitmap* GetBitmap() override;

    // Beeps closer together than this are dropped: a chaser asks on every world step.
    static constexpr int kMinBeepIntervalMs = 250;
    long beepsPlayed = 0;

  private:
    QPointer<QWidget> owner_;
    std::function<void()> fatalHandler_;
    QElapsedTimer sinceBeep_;
    bool waitCursorShown_ = false;
    std::unique_ptr<Bitmap> pasted_;
};

// Reads the primary screen's sizes into the screen-metrics seam.
void ReadScreenMetrics();
