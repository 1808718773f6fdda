#include "kivra/shell/plot_wnd.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <iterator>

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/world/critter_kinds.h"

namespace {

// Redraws at most this often: a world steps far faster than a chart is worth drawing.
constexpr int kRefreshMilliseconds = 200;

QValueAxis* AddAxis(QChart& chart, Qt::Alignment where, const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    chart.addAxis(axis, where);
    return axis;
}

QLineSeries* AddSeries(QChart& chart, const QString& name, QValueAxis& x, QValueAxis& y) {
    auto* series = new QLineSeries;
    series->setName(name);
    chart.addSeries(series);
    series->attachAxis(&x);
    series->attachAxis(&y);
    return series;
}

// A colour of its own for each kind's line, whichever of them are shown (the chart's theme
// would give the same colour to kinds five apart).
QColor KindColor(std::size_t k) {
    static const QColor colors[] = {Qt::darkGray,  Qt::darkYellow, QColor(230, 120, 0),
                                    Qt::darkGreen, Qt::darkCyan,   Qt::blue,
                                    Qt::magenta,   Qt::red};
    return colors[k % std::size(colors)];
}

// The axis spans the values with a little room, and something when they are all one.
void FitAxis(QValueAxis& axis, double lo, double hi) {
    if (!(hi > lo)) {
        lo -= 1.0;
        hi += 1.0;
    }
    axis.setRange(lo, hi);
}

}  // namespace

CPlotWnd::CPlotWnd(CKivraView& view, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_pView(&view), m_pTimer(new QTimer(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(
        QStringLiteral("Plot - %1").arg(QString::fromStdString(view.GetDocument().Title())));

    m_pCountChart = new QChart;
    m_pCountChart->setTitle(QStringLiteral("Score and contacts"));
    m_pCountTime = AddAxis(*m_pCountChart, Qt::AlignBottom, QStringLiteral("World time (s)"));
    m_pCountValue = AddAxis(*m_pCountChart, Qt::AlignLeft, QString());
    m_pScore = AddSeries(*m_pCountChart, QStringLiteral("Score"), *m_pCountTime, *m_pCountValue);
    m_pContacts =
        AddSeries(*m_pCountChart, QStringLiteral("Contacts"), *m_pCountTime, *m_pCountValue);

    m_pSpeedChart = new QChart;
    m_pSpeedChart->setTitle(QStringLiteral("Mean speed"));
    m_pSpeedTime = AddAxis(*m_pSpeedChart, Qt::AlignBottom, QStringLiteral("World time (s)"));
    m_pSpeedValue = AddAxis(*m_pSpeedChart, Qt::AlignLeft, QStringLiteral("Speed (units/s)"));

    auto* choices = new QGridLayout;
    constexpr int kChoicesARow = 4;
    const CKivraDoc& doc = view.GetDocument();
    for (const CritterKind& kind : CritterKinds()) {
        const QString name = QString::fromLatin1(kind.name);
        m_speeds.push_back(AddSeries(*m_pSpeedChart, name, *m_pSpeedTime, *m_pSpeedValue));
        m_speeds.back()->setColor(KindColor(m_speeds.size() - 1));
        auto* box = new QCheckBox(name);
        // The kinds the world holds now are ticked to begin with.
        bool present = false;
        for (int i = 0; i < doc.m_pCritters->Count(); ++i)
            present = present || &KindOf(*(*doc.m_pCritters)(i)) == &kind;
        box->setChecked(present);
        m_speeds.back()->setVisible(present);
        connect(box, &QCheckBox::toggled, this, [this] { Refresh(); });
        const int i = static_cast<int>(m_kindChoices.size());
        choices->addWidget(box, i / kChoicesARow, i % kChoicesARow);
        m_kindChoices.push_back(box);
    }

    auto* counts = new QChartView(m_pCountChart);
    counts->setRenderHint(QPainter::Antialiasing);
    auto* speeds = new QChartView(m_pSpeedChart);
    speeds->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(counts, 1);
    layout->addWidget(speeds, 1);
    layout->addLayout(choices);
    resize(640, 620);

    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(kRefreshMilliseconds);
    connect(m_pTimer, &QTimer::timeout, this, &CPlotWnd::Refresh);
    connect(&view, &CKivraView::updated, this, &CPlotWnd::ScheduleRefresh);
    // The document goes with its last view: so does its plot.
    connect(&view, &QObject::destroyed, this, &QWidget::close);
    Refresh();
}

void CPlotWnd::ScheduleRefresh() {
    if (!m_pTimer->isActive())
        m_pTimer->start();
}

int CPlotWnd::PointCount() const {
    return static_cast<int>(m_pScore->count());
}

void CPlotWnd::Refresh() {
    if (!m_pView)
        return;
    const CKivraDoc& doc = m_pView->GetDocument();
    const MeasurementLog& log = doc.m_measurements;
    const std::size_t n = log.CountUpTo(doc.m_nStepCount);
    QList<QPointF> score, contacts;
    score.reserve(static_cast<qsizetype>(n));
    contacts.reserve(static_cast<qsizetype>(n));
    double tLo = 0.0, tHi = 0.0, cLo = 0.0, cHi = 0.0, sLo = 0.0, sHi = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const WorldMeasurement& m = log.Row(i);
        score.append(QPointF(m.time, m.score));
        contacts.append(QPointF(m.time, m.contacts));
        tLo = i == 0 ? m.time : std::min(tLo, m.time);
        tHi = i == 0 ? m.time : std::max(tHi, m.time);
        cLo = std::min({cLo, double(m.score), double(m.contacts)});
        cHi = std::max({cHi, double(m.score), double(m.contacts)});
    }
    m_pScore->replace(score);
    m_pContacts->replace(contacts);
    FitAxis(*m_pCountTime, tLo, tHi);
    FitAxis(*m_pCountValue, cLo, cHi);

    for (std::size_t k = 0; k < m_speeds.size(); ++k) {
        const bool chosen = m_kindChoices[k]->isChecked();
        m_speeds[k]->setVisible(chosen);
        QList<QPointF> speed;
        if (chosen) {
            speed.reserve(static_cast<qsizetype>(n));
            for (std::size_t i = 0; i < n; ++i) {
                const WorldMeasurement& m = log.Row(i);
                const double v = m.kinds[k].meanSpeed;
                speed.append(QPointF(m.time, v));
                sHi = std::max(sHi, v);
            }
        }
        m_speeds[k]->replace(speed);
    }
    FitAxis(*m_pSpeedTime, tLo, tHi);
    FitAxis(*m_pSpeedValue, sLo, sHi * 1.05);
}
