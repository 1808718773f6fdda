#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kivra/shell/command_ids.h"
#include "kivra/shell/plot_wnd.h"
#include "tests/kivra/shell/shell_test_support.h"

// View > Plot... and the kept measurements it draws: the plot shows the steps up to the one
// the document shows, so it follows Step Back.
class PlotWndTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        settings_ = std::make_unique<TestSettings>();
        app_ = StartedApp();
        doc_ = app_->Documents()[0].get();
        doc_->m_world.SetFixedTimeStep(0.01);
    }
    void cleanup() {
        app_.reset();
        settings_.reset();
    }

    void plotFollowsTheStepsAndStepBack() {
        CMainFrame& main = *app_->MainFrame();
        main.UpdateCommandUI();
        QVERIFY(main.Action(ID_PLOT)->isEnabled());
        main.Action(ID_PLOT)->trigger();
        CPlotWnd* plot = main.findChild<CPlotWnd*>();
        QVERIFY(plot);
        QCOMPARE(plot->PointCount(), 0);
        for (int i = 0; i < 30; ++i)
            app_->OnIdle();
        QCOMPARE(doc_->m_measurements.Size(), std::size_t(30));
        QTRY_COMPARE(plot->PointCount(), 30);  // redrawn by its timer

        main.Action(ID_PAUSE)->trigger();
        for (int i = 0; i < 4; ++i)
            main.Action(ID_STEP_BACK)->trigger();
        plot->Refresh();
        QCOMPARE(plot->PointCount(), 26);
        // Stepping on from there replaces the later rows.
        main.Action(ID_STEP)->trigger();
        plot->Refresh();
        QCOMPARE(plot->PointCount(), 27);
        QCOMPARE(doc_->m_measurements.Size(), std::size_t(27));
        const WorldMeasurement& last = doc_->m_measurements.Row(26);
        QCOMPARE(last.step, std::int64_t(27));
        QCOMPARE(last.score, doc_->m_pCritters->Focus()->score);
    }

    void exportWritesTheRowsUpToTheShownStep() {
        for (int i = 0; i < 12; ++i)
            app_->OnIdle();
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("kivra_plot_test_" + std::to_string(getpid()) + ".csv"))
                                     .string();
        QVERIFY(WriteMeasurementFile(doc_->m_measurements, 10, path));
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(path);
        QCOMPARE(doc_->m_measurements.Text(10, MeasurementFormat::kCsv), text);
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 11);
        QVERIFY(text.rfind("step,time,dt,score,contacts,", 0) == 0);
    }

  private:
    std::unique_ptr<TestSettings> settings_;
    std::unique_ptr<CKivraApp> app_;
    CKivraDoc* doc_ = nullptr;
};

QTEST_MAIN(PlotWndTest)
#include "plot_wnd_test.moc"
