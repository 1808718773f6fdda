#pragma once

#include <QLabel>
#include <cstdint>

class TarvelSession;

// The status bar's read-out of what the figure is: its period in clock time and in ticks and
// its rotational symmetry. Worked out only when the session's settings have changed, since the
// analysis looks at every hand.
class FigureStatus final : public QLabel {
    Q_OBJECT

  public:
    explicit FigureStatus(QWidget* parent = nullptr);

    // Shows the session's figure anew if a change was made since the last call.
    void follow(const TarvelSession& session);
    // Shows it anew in any case (a change made without the history).
    void showFigure(const TarvelSession& session);

  private:
    std::uint64_t shownChange_ = 0;
    bool shown_ = false;
};
