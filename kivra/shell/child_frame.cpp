#include "kivra/shell/child_frame.h"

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
// to cost nothing next to the steps.
constexpr int kTimelineFollowMs = 100;

int SliderValue(std::int64_t step) {
    return static_cast<int>(std::clamp<std::int64_t>(step, 0, INT_MAX));
}

}  // namespace

CChildFrame::CChildFrame(CKivraDoc& doc) : m_doc(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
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
    layout->addWidget(m_pTimeline);
    setWidget(box);
    setWindowTitle(QString::fromStdString(doc.Title()));
    connect(m_pTimeline, &QSlider::valueChanged, this, [this](int value) {
        if (m_bSyncing || !m_pView)
            return;
        m_pView->OnSeek(value);
        emit timelineMoved();
    });
    m_pTimelineTimer = new QTimer(this);
    connect(m_pTimelineTimer, &QTimer::timeout, this, &CChildFrame::UpdateTimeline);
    m_pTimelineTimer->start(kTimelineFollowMs);
    UpdateTimeline();
}

void CChildFrame::UpdateTimeline() {
    if (!m_pTimeline || m_pTimeline->isSliderDown())
        return;
    const WorldHistory& history = m_doc.m_history;
    m_bSyncing = true;
    m_pTimeline->setEnabled(!history.Empty());
    m_pTimeline->setRange(SliderValue(history.FirstStep()), SliderValue(history.LastStep()));
    m_pTimeline->setValue(SliderValue(history.Current()));
    m_bSyncing = false;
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
