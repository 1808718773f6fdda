/*
 * Renders the analysis of the session's clock as label text, remembering the change count it
 * belongs to.
 */
#include "tarvel/shell/figure_status.h"

#include "tarvel/clock/figure_info.h"
#include "tarvel/session/tarvel_session.h"

namespace {

QString FigureText(const TarvelClock& clock) {
    return QString::fromStdString(DescribeFigure(AnalyzeFigure(clock)));
}

}  // namespace

FigureStatus::FigureStatus(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("figureStatus"));
}

void FigureStatus::follow(const TarvelSession& session) {
    // A session still at count 0 equals the initial shownChange_, so shown_ is what forces the
    // first display.
    if (!shown_ || session.changeCount != shownChange_)
        showFigure(session);
}

void FigureStatus::showFigure(const TarvelSession& session) {
    setText(FigureText(session.clock));
    shownChange_ = session.changeCount;
    shown_ = true;
}
