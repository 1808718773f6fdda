#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "common/random.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/hand.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/figure_status.h"
#include "tarvel/shell/parameters_dialog.h"
#include "tarvel/shell/preset_list.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

// This uses the same analysis as the expected side of a comparison, so it cannot show that the
// analysis is right; the literal texts in the data rows do that.
QString Described(const TarvelClock& clock) {
    return QString::fromStdString(DescribeFigure(AnalyzeFigure(clock)));
}

}  // namespace

class FigureStatusTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = ShownMainWindow();
        // A fixed seed makes the random row repeatable.
        SeedRandom(99);
    }
    void cleanup() { window_.reset(); }

    void sitsInTheStatusBarFromTheStart() {
        FigureStatus* status = window_->figureStatus();
        QVERIFY(status);
        QCOMPARE(status->parentWidget(), window_->statusBar());
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), Described(window_->session()->clock));
        QVERIFY(!status->text().isEmpty());
        QLabel* trace = status->traceLabel();
        QCOMPARE(trace->parentWidget(), window_->statusBar());
        QVERIFY(trace->isVisible());
        QCOMPARE(trace->text(), QStringLiteral("Trace 6.283 (104 ticks)"));
    }

    // The period is the figure's, the trace's length is told beside it; Copy and Paste Clock,
    // which keep six digits of each rate, keep the Seven-Gon's symmetry.
    void tellsTheFiguresPeriodBesideTheTrace() {
        TarvelSession& s = *window_->session();
        QuickZapDialog* zap =
            OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QVERIFY(zap);
        zap->presetList()->setCurrentIndex(zap->presetList()->findText("Seven-Gon"));
        const QString seven =
            QStringLiteral("Period 43.982 (733 ticks), 7-fold symmetry, mirror symmetric");
        QCOMPARE(window_->figureStatus()->text(), seven);
        window_->editCommands()->copyAction()->trigger();
        s.clock.ApplyPreset(0);
        window_->editCommands()->pasteAction()->trigger();
        QVERIFY(s.clock.hands[1].rate != -0.8571428571428572);  // six digits of it
        QCOMPARE(window_->figureStatus()->text(), seven);

        ParametersDialog* params =
            OpenDialog(*window_, window_->parametersAction(), &MainWindow::parametersDialog);
        QVERIFY(params);
        s.clock.SetHandCount(3);
        for (const auto& [hand, rate] : {std::pair{0, "2"}, {1, "-4"}, {2, "6"}}) {
            params->field(ParametersDialog::kHandIdField)->setFocus();
            params->field(ParametersDialog::kHandIdField)->setText(QString::number(hand));
            QTest::keyClick(params->field(ParametersDialog::kHandIdField), Qt::Key_Return);
            params->field(ParametersDialog::kRateField)->setFocus();
            params->field(ParametersDialog::kRateField)->setText(QString::fromLatin1(rate));
            QTest::keyClick(params->field(ParametersDialog::kRateField), Qt::Key_Return);
        }
        QCOMPARE(s.clock.hands[2].rate, 6.0);
        window_->tick();
        QVERIFY2(window_->figureStatus()->text().startsWith("Period 3.142 (52 ticks)"),
                 qPrintable(window_->figureStatus()->text()));
        QCOMPARE(window_->figureStatus()->traceLabel()->text(),
                 QStringLiteral("Trace 6.283 (104 ticks)"));
    }

    // The read-out follows the changes the dialogs make, within a frame, and the undo of them.
    void followsPresetsRandomizeAndUndo_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("Square") << "Square"
                                << "Period 6.283 (104 ticks), 4-fold symmetry, mirror symmetric";
        QTest::newRow("Line") << "Line"
                              << "Period 6.283 (104 ticks), mirror symmetric";
        QTest::newRow("random clock") << "random" << QString();
    }
    void followsPresetsRandomizeAndUndo() {
        QFETCH(QString, change);
        QFETCH(QString, text);
        TarvelSession& s = *window_->session();
        QuickZapDialog* zap =
            OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QVERIFY(zap);
        const QString before = window_->figureStatus()->text();
        if (change == "random") {
            s.randomizeFlags = RANDOM_HAND_COUNT | RANDOM_RATES | RANDOM_LENGTHS;
            QTest::mouseClick(zap->randomizeButton(), Qt::LeftButton);
        } else {
            zap->presetList()->setCurrentIndex(zap->presetList()->findText(change));
        }
        window_->tick();
        const QString shown = window_->figureStatus()->text();
        QCOMPARE(shown, Described(s.clock));
        if (!text.isEmpty())
            QCOMPARE(shown, text);

        window_->editCommands()->undoAction()->trigger();
        QCOMPARE(window_->figureStatus()->text(), before);
    }

  private:
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(FigureStatusTest)
#include "figure_status_test.moc"
