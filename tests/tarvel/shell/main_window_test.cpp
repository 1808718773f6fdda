#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "platform/qt/bitmap_image.h"
#include "platform/sys/cursor.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/presets.h"
#include "tarvel/shell/clock_area.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

QAction* ActionNamed(MainWindow& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Runs check inside the next modal loop (a dialog's exec), then lets the loop end.
void InsideNextModalLoop(std::function<void(QWidget* modal)> check) {
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void titleAndMenus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("file")
            << "&File"
            << QStringList{"Open", "Save", "Reset", "", "Export Picture...", "Record Animation...",
                           "",     "&Exit"};
        QTest::newRow("controls") << "&Controls"
                                  << QStringList{"Quick Zapper...", "Parameters...", "View..."};
    }
    void titleAndMenus() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        auto window = ShownMainWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Tarvel Clock, Ver 2.0, May 6, 1997"));
        QStringList found;
        for (QAction* top : window->menuBar()->actions()) {
            if (top->text() == menu) {
                for (QAction* item : top->menu()->actions())
                    found << item->text();
            }
        }
        QCOMPARE(found, items);
    }

    // The window's creation: five hands, the view fitted and keeping circles round, the canvas
    // black and the size of the screen.
    void creationMakesTheClockAndCanvas() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QCOMPARE(s.clock.handCount, 5);
        QCOMPARE(s.view.keepAspect, 1);
        QCOMPARE(s.view.halfWidth, FittedView(s.clock, s.view).halfWidth);
        QCOMPARE(s.canvas.width, GetScreenMetrics().screenWidth);
        QCOMPARE(s.canvas.height, GetScreenMetrics().screenHeight);
        QCOMPARE(s.editingField, 0);
        QCOMPARE(s.randomizeFlags, 11);
    }

    void tickDrawsAndStepsOnce_data() {
        QTest::addColumn<int>("ticks");
        QTest::newRow("one") << 1;
        QTest::newRow("a few") << 7;
        QTest::newRow("past a complete trace") << 150;
    }
    void tickDrawsAndStepsOnce() {
        QFETCH(int, ticks);
        auto window = ShownMainWindow();
        TarvelClock& clock = window->session()->clock;
        clock.Reset();
        const long before = window->tickCount();
        double expected = 0.0;
        for (int i = 0; i < ticks; ++i) {
            expected += clock.timeStep;
            window->tick();
        }
        QCOMPARE(clock.time, expected);
        QCOMPARE(clock.markCount(), std::min(1 + ticks, clock.markCapacity));
        QCOMPARE(window->tickCount() - before, long{ticks});
        QVERIFY(!IsBlack(*window->session()->canvas.Picture()));
    }

    // Each pass of the event loop with nothing else to do runs one tick.
    void idleLoopAdvancesOneStepPerTick() {
        auto window = ShownMainWindow();
        TarvelClock& clock = window->session()->clock;
        clock.Reset();
        const long start = window->tickCount();
        QTRY_VERIFY(window->tickCount() - start >= 20);
        double expected = 0.0;
        for (long i = start; i < window->tickCount(); ++i)
            expected += clock.timeStep;
        QCOMPARE(clock.time, expected);
    }

    // The paint handler shows the canvas 1:1 from the client's top-left corner.
    void paintShowsTheCanvas() {
        auto window = ShownMainWindow();
        window->tick();
        QWidget* client = window->clockArea()->viewport();
        const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage canvas = ImageOfBitmap(*window->session()->canvas.Picture())
                                  .copy(QRect(QPoint(0, 0), client->size()))
                                  .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, canvas);
    }

    void noTicksWhileModal_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("message box") << "message box";
        QTest::newRow("file dialog") << "file dialog";
        QTest::newRow("menu") << "menu";
    }
    void noTicksWhileModal() {
        QFETCH(QString, kind);
        auto window = ShownMainWindow();
        const TarvelClock& clock = window->session()->clock;
        long ticksDuring = -1;
        bool timeStood = false;
        bool sawModal = false;
        auto watch = [&](QWidget* modal) {
            sawModal = modal != nullptr || QApplication::activePopupWidget() != nullptr;
            const long at = window->tickCount();
            const double time = clock.time;
            QTest::qWait(100);
            ticksDuring = window->tickCount() - at;
            timeStood = clock.time == time;
        };
        if (kind == "message box") {
            InsideNextModalLoop(watch);
            QMessageBox::warning(window.get(), QStringLiteral("caption"), QStringLiteral("text"));
        } else if (kind == "file dialog") {
            InsideNextModalLoop(watch);
            ActionNamed(*window, QStringLiteral("Open"))->trigger();
        } else {
            QMenu* controls = window->menuBar()->actions().at(1)->menu();
            controls->popup(window->mapToGlobal(QPoint(10, 10)));
            QTRY_VERIFY(controls->isVisible());
            watch(nullptr);
            controls->hide();
        }
        QVERIFY(sawModal);
        QCOMPARE(ticksDuring, 0L);
        QVERIFY(timeStood);
        // Afterwards the clock runs again.
        const long after = window->tickCount();
        QTRY_VERIFY(window->tickCount() > after);
    }

    void secondCommandOpensNoSecondDialog_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("parameters") << "Parameters...";
        QTest::newRow("quick zap") << "Quick Zapper...";
        QTest::newRow("view") << "View...";
    }
    void secondCommandOpensNoSecondDialog() {
        QFETCH(QString, item);
        auto window = ShownMainWindow();
        QAction* action = ActionNamed(*window, item);
        QVERIFY(!action->isChecked());
        action->trigger();
        QList<ControlDialog*> open = window->findChildren<ControlDialog*>();
        QCOMPARE(open.size(), 1);
        QPointer<ControlDialog> first = open.first();
        QVERIFY(first->isVisible());
        QVERIFY(action->isChecked());

        action->trigger();
        QCOMPARE(window->findChildren<ControlDialog*>().size(), 1);
        QVERIFY(action->isChecked());

        // The close box: the item loses its check mark and the next command opens a new one.
        first->close();
        QVERIFY(!action->isChecked());
        QTRY_VERIFY(first.isNull());
        action->trigger();
        QCOMPARE(window->findChildren<ControlDialog*>().size(), 1);
        QVERIFY(action->isChecked());
    }

    void leftThenRightClickRestoresHalfSizes_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("near the top-left corner") << QPoint(1, 1);
        QTest::newRow("inside") << QPoint(37, 211);
        QTest::newRow("off centre") << QPoint(300, 40);
    }
    void leftThenRightClickRestoresHalfSizes() {
        QFETCH(QPoint, pixel);
        auto window = ShownMainWindow();
        WorldWindow& view = window->session()->view;
        QWidget* client = window->clockArea()->viewport();
        const double halfWidth = view.halfWidth;
        const double halfHeight = view.halfHeight;
        const Vector2 under = view.PixelToWorld(pixel.x(), pixel.y());

        window->tick();
        QTest::mouseClick(client, Qt::LeftButton, {}, pixel);
        QCOMPARE(view.center.x, under.x);
        QCOMPARE(view.center.y, under.y);
        QCOMPARE(view.halfWidth, halfWidth * MainWindow::kZoomIn);
        QVERIFY(IsBlack(*window->session()->canvas.Picture()));

        const Vector2 second = view.PixelToWorld(pixel.x(), pixel.y());
        QTest::mouseClick(client, Qt::RightButton, {}, pixel);
        QCOMPARE(view.center.x, second.x);
        QCOMPARE(view.center.y, second.y);
        QCOMPARE(view.halfWidth, halfWidth * MainWindow::kZoomIn * MainWindow::kZoomOut);
        QCOMPARE(view.halfHeight, halfHeight * MainWindow::kZoomIn * MainWindow::kZoomOut);
        QVERIFY(qAbs(view.halfWidth - halfWidth) <= 1e-12 * halfWidth);
    }

    // A double click is two presses, as the window class takes no double clicks.
    void doubleClickZoomsTwice() {
        auto window = ShownMainWindow();
        WorldWindow& view = window->session()->view;
        QWidget* client = window->clockArea()->viewport();
        const double halfWidth = view.halfWidth;
        const QPoint centre(client->width() / 2, client->height() / 2);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           client->mapTo(window.get(), centre));
        QCOMPARE(view.halfWidth, halfWidth * MainWindow::kZoomIn * MainWindow::kZoomIn);
    }

    void resizeSetsThePixelSizeWithoutRefit() {
        auto window = ShownMainWindow();
        WorldWindow& view = window->session()->view;
        window->session()->view.Zoom(1.0, 2.0, 0.5);
        const WorldWindow before = view;
        window->resize(window->width() - 100, window->height() - 50);
        QWidget* client = window->clockArea()->viewport();
        QTRY_COMPARE(view.pixelWidth, client->width());
        QCOMPARE(view.pixelHeight, client->height());
        QVERIFY(view.pixelWidth != before.pixelWidth);
        QCOMPARE(view.center.x, before.center.x);
        QCOMPARE(view.center.y, before.center.y);
        QCOMPARE(view.halfWidth, before.halfWidth);
        QCOMPARE(view.halfHeight, before.halfHeight);
    }

    void resetClearsRestartsAndRefits() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        for (int i = 0; i < 5; ++i)
            window->tick();
        s.view.Zoom(3.0, 3.0, 0.25);
        const std::vector<Hand> hands = s.clock.hands;
        ActionNamed(*window, QStringLiteral("Reset"))->trigger();
        QCOMPARE(s.clock.time, 0.0);
        QCOMPARE(s.clock.markCount(), 1);
        QVERIFY(s.clock.hands == hands);
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
        QVERIFY(IsBlack(*s.canvas.Picture()));
    }

    void openMissingFileWarnsAndRefits() {
        auto window = ShownMainWindow();
        WarningCapture warnings;
        TarvelSession& s = *window->session();
        s.view.Zoom(1.0, 1.0, 0.5);
        const std::vector<Hand> hands = s.clock.hands;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.TVL"));
        window->openFile(path);
        const std::vector<WarningCapture::Entry> expected = {
            {path.toStdString(), "Can't open file!", false}};
        QVERIFY(warnings.entries == expected);
        QVERIFY(s.clock.hands == hands);
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
        QCOMPARE(CurrentCursorShape(), CursorShape::Arrow);
    }

    void fileDialogs_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("saving");
        QTest::newRow("open") << "Open" << false;
        QTest::newRow("save") << "Save" << true;
    }
    void fileDialogs() {
        QFETCH(QString, item);
        QFETCH(bool, saving);
        auto window = ShownMainWindow();
        bool checked = false;
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), (QStringList{"TVL Files (*.TVL)", "All Files (*.*)"}));
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("TVL Files (*.TVL)"));
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("TVL"));
            QCOMPARE(dialog->acceptMode(),
                     saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            if (saving)
                QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            checked = true;
        });
        const std::vector<Hand> hands = window->session()->clock.hands;
        const double timeStep = window->session()->clock.timeStep;
        ActionNamed(*window, item)->trigger();
        QVERIFY(checked);
        // Cancelling changes nothing.
        QVERIFY(window->session()->clock.hands == hands);
        QCOMPARE(window->session()->clock.timeStep, timeStep);
    }

    // Save through its dialog (a name without extension gets ".TVL"), then Open through its
    // dialog: the clock takes the file's values, and an open Parameters dialog shows them.
    void saveThenOpenThroughTheDialogs() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QTemporaryDir dir;
        s.clock.ApplyPreset(3);
        s.clock.SetTimeStep(0.25);
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(dir.filePath(QStringLiteral("square")));
            static_cast<QDialog*>(dialog)->accept();
        });
        ActionNamed(*window, QStringLiteral("Save"))->trigger();
        const QString saved = dir.filePath(QStringLiteral("square.TVL"));
        QVERIFY(QFile::exists(saved));

        s.clock.ApplyPreset(0);
        s.clock.SetTimeStep(0.06);
        window->parametersAction()->trigger();
        s.view.Zoom(2.0, 2.0, 0.1);
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(saved);
            static_cast<QDialog*>(dialog)->accept();
        });
        ActionNamed(*window, QStringLiteral("Open"))->trigger();
        QCOMPARE(s.clock.timeStep, 0.25);
        QCOMPARE(s.clock.hands[1].rate, -3.0);
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
        QCOMPARE(window->parametersDialog()->field(ParametersDialog::kTimeStepField)->text(),
                 QStringLiteral("0.250"));
        QCOMPARE(CurrentCursorShape(), CursorShape::Arrow);
    }

    void closingDestroysTheDialogsAndFreesTheClock() {
        auto window = ShownMainWindow();
        window->quickZapAction()->trigger();
        window->parametersAction()->trigger();
        window->viewAction()->trigger();
        QPointer<ControlDialog> dialogs[] = {window->quickZapDialog(), window->parametersDialog(),
                                             window->viewDialog()};
        window->close();
        for (const QPointer<ControlDialog>& d : dialogs)
            QVERIFY(d.isNull());
        QVERIFY(!window->session());
        const long at = window->tickCount();
        QTest::qWait(20);
        QCOMPARE(window->tickCount(), at);
    }

    void exitClosesTheWindow() {
        auto window = ShownMainWindow();
        ActionNamed(*window, QStringLiteral("&Exit"))->trigger();
        QVERIFY(!window->isVisible());
        QVERIFY(!window->session());
    }

    // After a fatal box the clock stops at once and the window closes from the event loop.
    void fatalEndsTheProgram() {
        auto window = ShownMainWindow();
        window->parametersAction()->trigger();
        window->endAfterFatal();
        const long at = window->tickCount();
        QVERIFY(window->isVisible());
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(window->tickCount(), at);
        QVERIFY(!window->parametersDialog());
        QVERIFY(!window->session());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
