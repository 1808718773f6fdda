#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include "platform/qt/display_frame.h"

// Checks that a widget is shown at most once a display frame however fast its model runs: it
// counts the widget's paint events from its making on, and Fault tells, at the end of the run,
// whether there was at least one and no more than the frames the run lasted (two more for the
// frames it starts and ends in). Header only: the Qt tests use it without the GoogleTest support
// library.
class PaintRateCheck final : public QObject {
  public:
    explicit PaintRateCheck(QWidget& widget)
        : periodMs_(DisplayFramePeriod(widget.screen()) / 1e6) {
        widget.installEventFilter(this);
        clock_.start();
    }

    // Empty when the paints kept to the frames so far; otherwise what went wrong, with run (what
    // the model did meanwhile, "120 steps") for the record.
    QString Fault(const QString& run) const {
        const double frames = clock_.elapsed() / periodMs_;
        if (paints_ >= 1 && paints_ <= frames + 2)
            return {};
        return QStringLiteral("%1 paints in %2 frames, %3").arg(paints_).arg(frames).arg(run);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints_ += event->type() == QEvent::Paint;
        return false;
    }

  private:
    double periodMs_;
    QElapsedTimer clock_;
    int paints_ = 0;
};
