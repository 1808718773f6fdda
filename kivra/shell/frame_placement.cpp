#include "kivra/shell/frame_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "kivra/shell/child_frame.h"
#include "platform/qt/tool_window.h"

QSize DefaultChildSize(const QMdiArea& area) {
    const QSize size = area.viewport()->size();
    return QSize(std::max(size.width() * 3 / 4, 160), std::max(size.height() * 3 / 4, 120));
}

void PlaceChild(QMdiArea& area, CChildFrame& frame) {
    frame.m_bPlaced = true;
    const QList<QMdiSubWindow*> children = area.subWindowList();
    const int index = std::max(0, int(children.indexOf(&frame)));
    const int step =
        std::max(1, frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame));
    const QSize size = DefaultChildSize(area);
    const QSize room = area.viewport()->size() - size;
    const int places = std::max(1, std::min(room.width(), room.height()) / step + 1);
    frame.setGeometry(QRect(QPoint(1, 1) * (step * (index % places)), size));
}

// The MDI area's own cascade places the children but gives each its size hint, which for a
// view is no size at all.
void CascadeChildren(QMdiArea& area) {
    area.cascadeSubWindows();
    const QSize size = area.viewport()->size();
    const QSize wanted = DefaultChildSize(area);
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (sub->isMinimized())
            continue;
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            frame->m_bPlaced = true;
        const QSize room = size - QSize(sub->x(), sub->y());
        sub->resize(wanted.boundedTo(room).expandedTo(sub->minimumSizeHint()));
    }
}

void ArrangeIcons(QMdiArea& area) {
    int x = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, area.viewport()->height() - sub->height());
        x += sub->width();
    }
}

QPoint DefaultToolDialogPlace(const QWidget& frame, const QMdiArea& area, const QWidget& params,
                              const QWidget& score, const QWidget& dialog) {
    constexpr int kGap = 8;
    const QSize paramsSize = ExpectedFrameSize(params, frame);
    const QSize scoreSize = ExpectedFrameSize(score, frame);
    const int width = std::max(paramsSize.width(), scoreSize.width());
    const QRect outer = frame.frameGeometry();
    const QRect inner(area.mapToGlobal(QPoint(0, 0)), area.size());
    const QScreen* screen = frame.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QPoint corner;
    if (room.isValid() && outer.right() + kGap + width <= room.right())
        corner = QPoint(outer.right() + 1 + kGap, inner.top());
    else
        corner = QPoint(inner.right() + 1 - kGap - width, inner.top() + kGap);
    if (&dialog == &score)
        corner.ry() += paramsSize.height() + kGap;
    return corner;
}
