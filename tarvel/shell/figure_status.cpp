#include "tarvel/shell/figure_status.h"

#include "tarvel/clock/figure_info.h"
#include "tarvel/session/tarvel_session.h"

FigureStatus::FigureStatus(QWidget* parent) : QLabel(parent), trace_(new QLabel(this)) {
    setObjectName(QStringLiteral("figureStatus"));
    trace_->setObjectName(QStringLiteral("traceStatus"));
}

void FigureStatus::follow(const TarvelSession& session) {
    // A session still at count 0 equals the initial shownChange_, so shown_ is what forces the
    // first display.
    if (!shown_ || session.changeCount != shownChange_)
        showFigure(session);
}

void FigureStatus::showFigure(const TarvelSession& session) {
    const FigureInfo info = AnalyzeFigure(session.clock);
    setText(QString::fromStdString(DescribeFigure(info)));
    trace_->setText(QString::fromStdString(DescribeTrace(info)));
    shownChange_ = session.changeCount;
    shown_ = true;
}
