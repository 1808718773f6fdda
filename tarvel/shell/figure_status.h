#pragma once

#include <QLabel>
#include <cstdint>

class TarvelSession;

// The status bar's read-out of what the figure is: its period in clock time and in ticks, its
// rotational and mirror symmetry; beside it, on the bar's right (traceLabel), how long the trace
// runs. Worked out only when the session's settings have changed, since the analysis looks at
// every hand.
class FigureStatus final : public QLabel {
    Q_OBJECT

  public:
    explicit FigureStatus(QWidget* parent = nullptr);

    // The trace's read-out; the status bar takes it as a widget of its own.
    QLabel* traceLabel() const { return trace_; }

    // Shows the session's figure anew if a change was made since the last call.
    void follow(const TarvelSession& session);
    // Shows it anew in any case (a change made without the history).
    void showFigure(const TarvelSession& session);

  private:
    QLabel* trace_;  // owned by the status bar once added to it, else by this label
    std::uint64_t shownChange_ = 0;
    bool shown_ = false;
};
