#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class CKivraView;
class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QTimer;
class QValueAxis;

// View > Plot...: a live plot of one document's measurements (its kept steps, up to the step
// the document shows, so it follows Step Back and the timeline): score and contacts against
// world time, and the mean speed of the kinds ticked below. It redraws a few times a second
// while the world runs, and closes with the document's view.
class CPlotWnd : public QWidget {
    Q_OBJECT

  public:
    explicit CPlotWnd(CKivraView& view, QWidget* parent = nullptr);

    // Redraws from the document now (the timer does it after each step otherwise).
    void Refresh();
    // The number of points the score line holds, for tests.
    int PointCount() const;

  private:
    void ScheduleRefresh();

    QPointer<CKivraView> m_pView;
    QTimer* m_pTimer;
    QChart* m_pCountChart;
    QLineSeries* m_pScore;
    QLineSeries* m_pContacts;
    QValueAxis* m_pCountTime;
    QValueAxis* m_pCountValue;
    QChart* m_pSpeedChart;
    QValueAxis* m_pSpeedTime;
    QValueAxis* m_pSpeedValue;
    std::vector<QLineSeries*> m_speeds;     // one per kind of the kind table
    std::vector<QCheckBox*> m_kindChoices;  // likewise
};
