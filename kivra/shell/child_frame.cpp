#include "kivra/shell/child_frame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/kivra_view.h"

namespace {

// How often the timeline follows a running world: often enough to look live, seldom enough
// to cost nothing next to the steps, and what a person can read.
constexpr int kTimelineFollowMs = 100;

int SliderValue(std::int64_t step) {
    return static_cast<int>(std::clamp<std::int64_t>(step, 0, INT_MAX));
}

QString TimelineText(std::int64_t step, double seconds) {
    return QStringLiteral("Step %1   %2 s").arg(step).arg(seconds, 0, 'f', 3);
}

}  // namespace

CChildFrame::CChildFrame(CKivraDoc& doc) : m_doc(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own Close item of the window menu binds Ctrl+W while the focus is inside the window,
    // which would make the main frame's Close key (the same) ambiguous there, so that neither
    // acted: the frame's command closes the active document wherever the focus is.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
                action->setShortcuts({});
        }
    }
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pView = new CKivraView(doc);
    layout->addWidget(m_pView, 1);
    m_pTimeline = new QSlider(Qt::Horizontal);
    m_pTimeline->setObjectName(QStringLiteral("timeline"));
    m_pTimeline->setStatusTip(QStringLiteral("Drag to go back to any kept step of the world"));
    m_pTimeline->setFocusPolicy(Qt::NoFocus);
    m_pTimelineLabel = new QLabel;
    m_pTimelineLabel->setObjectName(QStringLiteral("timelineLabel"));
    m_pTimelineLabel->setStatusTip(
        QStringLiteral("The step shown and the world time it was reached at"));
    // The widest text it will hold, so that the slider does not change its length as it runs.
    // Fixed at that, a new text repaints the label alone: no layout of the window again.
    m_pTimelineLabel->setText(TimelineText(0, 0.0));
    m_pTimelineLabel->setFixedSize(
        m_pTimelineLabel->fontMetrics().horizontalAdvance(TimelineText(999999999, -99999.999)),
        m_pTimelineLabel->sizeHint().height());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(m_pTimeline, 1);
    row->addWidget(m_pTimelineLabel);
    layout->addLayout(row);
    setWidget(box);
    setWindowTitle(QString::fromStdString(doc.Title()) + QStringLiteral("[*]"));
    connect(m_pTimeline, &QSlider::valueChanged, this, [this](int value) {
        if (m_bSyncing || !m_pView)
            return;
        m_pView->OnSeek(value);
        emit timelineMoved();
    });
    // While the world runs its steps bring the timeline up to date, at most every
    // kTimelineFollowMs, so that it repaints with the view's frame rather than in one of its own.
    // Once they have stopped (paused, a dialog up) for longer than that, the timer shows where.
    connect(m_pView, &CKivraView::updated, this, [this] {
        if (m_sinceTimeline.hasExpired(kTimelineFollowMs))
            UpdateTimeline();
    });
    m_pTimelineTimer = new QTimer(this);
    connect(m_pTimelineTimer, &QTimer::timeout, this, [this] {
        if (m_sinceTimeline.hasExpired(2 * kTimelineFollowMs))
            UpdateTimeline();
    });
    m_pTimelineTimer->start(kTimelineFollowMs);
    UpdateTimeline();
}

void CChildFrame::UpdateTimeline() {
    if (!m_pTimeline)
        return;
    m_sinceTimeline.start();
    if (isWindowModified() != m_doc.IsModified()) {
        setWindowModified(m_doc.IsModified());
        emit modifiedChanged();
    }
    const QString text = TimelineText(m_doc.m_nStepCount, m_doc.m_dWorldTime);
    if (m_pTimelineLabel->text() != text)
        m_pTimelineLabel->setText(text);
    if (m_pTimeline->isSliderDown())
        return;
    const WorldHistory& history = m_doc.m_history;
    m_bSyncing = true;
    m_pTimeline->setEnabled(!history.Empty());
    m_pTimeline->setRange(SliderValue(history.FirstStep()), SliderValue(history.LastStep()));
    m_pTimeline->setValue(SliderValue(history.Current()));
    m_bSyncing = false;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// The view goes first, while the document it detaches from still exists. The window-state
// change the base class announces as it goes must reach no one: this part of the frame is gone
// by then.
CChildFrame::~CChildFrame() {
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    m_pTimelineTimer->stop();
    delete m_pView;
    m_pView = nullptr;
    m_pTimeline = nullptr;
    emit documentClosed(&m_doc);
}
