#include "tarvel/shell/figure_status.h"

#include "tarvel/session/tarvel_session.h"

namespace {

// PLACEHOLDER until the figure analysis of the clock model is in: it shows nothing.
QString FigureText(const TarvelClock&) {
    return QString();
}

}  // namespace

FigureStatus::FigureStatus(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("figureStatus"));
}

void FigureStatus::follow(const TarvelSession& session) {
    if (!shown_ || session.changeCount != shownChange_)
        showFigure(session);
}

void FigureStatus::showFigure(const TarvelSession& session) {
    setText(FigureText(session.clock));
    shownChange_ = session.changeCount;
    shown_ = true;
}
