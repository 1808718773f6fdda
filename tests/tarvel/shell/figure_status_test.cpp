/*
 * Checks that the text in the status bar describes the clock's present figure at the start, after
 * a change made in the Quick Zapper dialog, and after undo. Each test and data row gets a new
 * window from init(), which cleanup() destroys. The expected text is computed from the session's
 * own clock by Described(), so the test compares the read-out with the state behind it. After a
 * dialog change tick() runs before the text is read; after undo it is read at once.
 */
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "common/random.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/hand.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/figure_status.h"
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
    }

    // The read-out follows the changes the dialogs make, within a frame, and the undo of them.
    void followsPresetsRandomizeAndUndo_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        // 6.283 is 2π to three places, the time a hand of rate 1 takes for one turn.
        QTest::newRow("Square") << "Square"
                                << "Period 6.283 (104 ticks), 4-fold symmetry";
        QTest::newRow("Line") << "Line"
                              << "Period 6.283 (104 ticks), no symmetry";
        // The empty text skips the comparison with a literal.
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
            // The flags must be set before the click that uses them.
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
