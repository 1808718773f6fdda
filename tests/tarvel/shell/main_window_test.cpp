#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/display_frame.h"
#include "platform/qt/idle_loop.h"
#include "platform/sys/cursor.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/figure_extent.h"
#include "tarvel/clock/presets.h"
#include "tarvel/shell/clock_area.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/export_figure_dialog.h"
#include "tests/support/file_open_watch.h"
#include "tests/support/paint_rate_check.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

// Searches the whole tree below the window, menus included. The text must match exactly, with its
// ampersand and dots, as in "&Exit" or "View...". No match gives null, and most callers trigger
// the result without a test, so a renamed item shows up as a crash there.
QAction* ActionNamed(MainWindow& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Runs check inside the next modal loop (a dialog's exec), then lets the loop end.
void InsideNextModalLoop(std::function<void(QWidget* modal)> check) {
    // A zero timer runs at the next pass of an event loop, which is the one the dialog starts, so
    // this must be called before the action that opens it. The function object is copied because
    // this call returns before the timer fires; what it captures by reference must still live
    // then.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        // A check that accepted its dialog has hidden it already. Calling reject() then would
        // overwrite the result, and the caller would take the choice for a cancel.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

// The names a file dialog lists in its folder, sorted, once the listing has settled.
QStringList ListedNames(QFileDialog* dialog) {
    // This model is a child of Qt's own file dialog. Without it the list is empty, and the
    // caller's comparison fails.
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model)
        return {};
    const QModelIndex root = model->index(dialog->directory().absolutePath());
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        // The model can keep a file that fails the name filter as a disabled row, so such rows are
        // left out.
        if (model->flags(index) & Qt::ItemIsEnabled)
            names << model->fileName(index);
    }
    // The sort goes by character code, so capitals come first: "UPPER.TVL" stands before
    // "lower.tvl". The expected lists are written in that order. The folder is read in the
    // background, so callers repeat the call until the names match.
    names.sort();
    return names;
}

// Chooses a filter in the dialog's list as the user does.
void ChooseFilter(QFileDialog* dialog, int index) {
    // The name is the one Qt gives to the filter list inside its dialog.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    // Setting the index from code does not send the two signals that a user's choice sends, so
    // they are emitted by hand, after the index so that a receiver reads the new one.
    types->setCurrentIndex(index);
    emit types->activated(index);
    emit types->textActivated(types->itemText(index));
}

// The file is closed and flushed when the local QFile goes out of scope. No text mode is set, so
// the bytes land as given.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // A test that chose a pace leaves the next one with the default.
    void cleanup() { ClearTestSettings(); }

    void titleAndMenus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("file") << "&File"
                              << QStringList{"Open",
                                             "Save",
                                             "Export Figure...",
                                             "Reset",
                                             "",
                                             "Export Picture...",
                                             "Record Animation...",
                                             "",
                                             "Recent Files",
                                             "",
                                             "&Exit"};
        QTest::newRow("controls") << "&Controls" << QStringList{"Quick Zapper...",
                                                                "Parameters...",
                                                                "View...",
                                                                "Fit a Drawing...",
                                                                "Hands...",
                                                                "",
                                                                "&Pace"};
        QTest::newRow("view") << "&View" << QStringList{"Fit Figure", "Smooth Trace"};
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

    // A file opened or saved becomes the window's: its name follows the title, and it heads the
    // recent files (four at most, kept for the next run), from which it opens again. A file that
    // could not be read or gave nothing does neither.
    void titleAndRecentFilesFollowTheFile() {
        auto window = ShownMainWindow();
        QTemporaryDir dir;
        const QString kTitle = QStringLiteral("Tarvel Clock, Ver 2.0, May 6, 1997");
        QStringList saved;
        for (const char* name : {"a.TVL", "b.TVL", "c.TVL", "d.TVL", "e.TVL"}) {
            saved << dir.filePath(QString::fromLatin1(name));
            window->saveFile(saved.last());
            QCOMPARE(window->windowTitle(), kTitle + " - " + QString::fromLatin1(name));
        }
        QMenu* recent = window->recentFilesMenu();
        QStringList shown;
        for (QAction* a : recent->actions())
            shown << a->text();
        QCOMPARE(shown, (QStringList{"&1 e.TVL", "&2 d.TVL", "&3 c.TVL", "&4 b.TVL"}));
        {
            WarningCapture warnings;
            const QString junk = dir.filePath(QStringLiteral("junk.TVL"));
            QFile file(junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("junk");
            file.close();
            window->openFile(junk);
            window->openFile(dir.filePath(QStringLiteral("missing.TVL")));
            QCOMPARE(warnings.entries.size(), std::size_t{2});
        }
        QCOMPARE(window->windowTitle(), kTitle + " - e.TVL");

        window->session()->clock.SetTimeStep(0.5);
        recent->actions().at(2)->trigger();  // c.TVL, saved with the step of the start
        QCOMPARE(window->session()->clock.timeStep, 0.06);
        QCOMPARE(window->windowTitle(), kTitle + " - c.TVL");
        QCOMPARE(recent->actions().at(0)->text(), QStringLiteral("&1 c.TVL"));

        window.reset();
        auto next = std::make_unique<MainWindow>();
        QCOMPARE(next->recentFilesMenu()->actions().size(), 4);
        QCOMPARE(next->windowTitle(), kTitle);
    }

    // The window's creation: five hands, the view fitted and keeping circles round, the canvas
    // black and the size of the screen.
    void creationMakesTheClockAndCanvas() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QCOMPARE(s.clock.handCount, 5);
        QCOMPARE(s.view.keepAspect, 1);
        // Fitting a view that is already fitted must change nothing.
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
        // The window may have ticked while it was being shown, so the clock goes back to zero
        // first and the tick counter is read as a base.
        clock.Reset();
        const long before = window->tickCount();
        double expected = 0.0;
        for (int i = 0; i < ticks; ++i) {
            // The steps are added one by one, as the clock adds them, so that the sum gathers the
            // same rounding; a product could differ in the last digits.
            expected += clock.timeStep;
            window->tick();
        }
        QCOMPARE(clock.time, expected);
        // A reset clock holds one mark and each tick adds one until the buffer is full: 7 ticks
        // give 8 marks if the capacity allows it.
        QCOMPARE(clock.markCount(), std::min(1 + ticks, clock.markCapacity));
        QCOMPARE(window->tickCount() - before, long{ticks});
        QVERIFY(!IsBlack(*window->session()->canvas.Picture()));
    }

    // Each pass of the event loop with nothing else to do runs one tick.
    void idleLoopAdvancesOneStepPerTick() {
        auto window = ShownMainWindow();
        TarvelClock& clock = window->session()->clock;
        clock.Reset();
        // No events run between the reset and this line, so no tick can slip in between the two
        // and spoil the sum.
        const long start = window->tickCount();
        // Waiting processes events, which is what lets the idle loop tick. It may pass 20 before
        // the wait looks again, so the loop below uses the real count.
        QTRY_VERIFY(window->tickCount() - start >= 20);
        double expected = 0.0;
        for (long i = start; i < window->tickCount(); ++i)
            expected += clock.timeStep;
        QCOMPARE(clock.time, expected);
    }

    // The paint handler shows the canvas 1:1 from the client's top-left corner.
    void paintShowsTheCanvas() {
        auto window = ShownMainWindow();
        // Draws something first, so that the comparison is not between two black pictures.
        window->tick();
        QWidget* client = window->clockArea()->viewport();
        const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The canvas is as large as the screen, so the part under the client is cut from its
        // top-left corner. Both pictures are brought to one format, since QImage compares pixels
        // and a difference in format would hide equal ones.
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
        // Starts at a value that no count can give, so a watcher that never ran fails the
        // comparison with zero.
        long ticksDuring = -1;
        bool timeStood = false;
        bool sawModal = false;
        auto watch = [&](QWidget* modal) {
            // A menu is a popup and not a modal widget, so both are asked for.
            sawModal = modal != nullptr || QApplication::activePopupWidget() != nullptr;
            const long at = window->tickCount();
            const double time = clock.time;
            // Events go on being handled here. A clock that ticked under the dialog would have a
            // tenth of a second to do so.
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
            // The menu at index 1 is Controls. popup() returns at once, unlike a dialog's exec(),
            // so the watcher is called directly and the menu is hidden by hand.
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

    // --- Pace, sleeping and presenting -------------------------------------------------------

    void paceIsStoredAndReadBack() {
        // Without this a pace stored earlier would hide the default.
        ClearTestSettings();
        {
            // Each block ends its window before the next one is made, so the next can know the
            // pace only from the settings. The three windows see the default, then FullSpeed as
            // stored, then DisplayRate chosen over it.
            auto window = ShownMainWindow();
            QCOMPARE(window->pace(), Pace::DisplayRate);  // nothing stored yet
            QCOMPARE(window->idleLoop().CurrentPace(), Pace::DisplayRate);
            QVERIFY(window->paceAction(Pace::DisplayRate)->isChecked());
            QAction* fullSpeed = ActionNamed(*window, QStringLiteral("&Full speed"));
            QCOMPARE(fullSpeed, window->paceAction(Pace::FullSpeed));
            fullSpeed->trigger();
            QCOMPARE(window->pace(), Pace::FullSpeed);
            QCOMPARE(window->idleLoop().CurrentPace(), Pace::FullSpeed);
            QVERIFY(fullSpeed->isChecked());
            QVERIFY(!window->paceAction(Pace::DisplayRate)->isChecked());
        }
        // Reads the stored value by its key, past the window's own code, which fixes the key and
        // the spelling in the settings.
        QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
        QCOMPARE(settings.value("Settings/Pace").toString(), QStringLiteral("FullSpeed"));
        {
            auto window = ShownMainWindow();
            QCOMPARE(window->pace(), Pace::FullSpeed);
            QCOMPARE(window->idleLoop().CurrentPace(), Pace::FullSpeed);
            QVERIFY(window->paceAction(Pace::FullSpeed)->isChecked());
            ActionNamed(*window, QStringLiteral("&Display rate"))->trigger();
        }
        auto window = ShownMainWindow();
        QCOMPARE(window->pace(), Pace::DisplayRate);
    }

    // At the display rate one tick comes per display frame, so the hands turn as fast on
    // every machine.
    void displayRateTicksOncePerFrame() {
        auto window = ShownMainWindow();
        window->setPace(Pace::DisplayRate);
        // Lets the change of pace take effect before the count begins.
        QTest::qWait(20);
        // The period comes in nanoseconds; divided by 1e6 it is in milliseconds, the unit of
        // QElapsedTimer.
        const double period = DisplayFramePeriod(window->screen()) / 1e6;  // ms
        QElapsedTimer clock;
        clock.start();
        const long before = window->tickCount();
        QTest::qWait(300);
        // The time that really passed is used, since a wait can run over. At 60 Hz a period is
        // 16.7 ms, so 300 ms hold 18 frames and up to 20 ticks pass; the 2 spare allow for a frame
        // begun at either end.
        const double frames = clock.elapsed() / period;
        const long ticks = window->tickCount() - before;
        // A loose lower bound, so that a slow or busy machine still passes.
        QVERIFY(ticks >= 3);
        QVERIFY2(ticks <= frames + 2,
                 qPrintable(QStringLiteral("%1 ticks in %2 frames").arg(ticks).arg(frames)));
    }

    // At full speed the clock ticks far more often than the display shows a frame; the client
    // is painted at most once a frame all the same.
    void fullSpeedIsPresentedOncePerFrame() {
        auto window = ShownMainWindow();
        window->setPace(Pace::FullSpeed);
        QTest::qWait(20);
        const PaintRateCheck paints(*window->clockArea()->viewport());
        const long before = window->tickCount();
        QTest::qWait(300);
        const QString fault =
            paints.Fault(QStringLiteral("%1 ticks").arg(window->tickCount() - before));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Minimised or hidden nothing can be seen: the clock stops and no timer runs, until the
    // window is back.
    void noTicksWhileMinimisedOrHidden_data() {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden") << false;
    }
    void noTicksWhileMinimisedOrHidden() {
        QFETCH(bool, minimise);
        auto window = ShownMainWindow();
        // The clock must be seen running first, or a clock that never started would look like one
        // that stopped.
        QTRY_VERIFY(window->tickCount() >= 2);
        if (minimise)
            window->showMinimized();
        else
            window->hide();
        QTRY_VERIFY(window->idleLoop().Sleeping());
        // Read after the loop has reported that it sleeps. Ticks between hiding and sleeping are
        // allowed and must not count.
        const long asleep = window->tickCount();
        QTest::qWait(100);
        QCOMPARE(window->tickCount(), asleep);
        // Serves both rows, since it shows a hidden window as well as restoring a minimised one.
        window->showNormal();
        QTRY_VERIFY(window->tickCount() > asleep + 2);
        QVERIFY(!window->idleLoop().Sleeping());
    }

    // The loop sleeps under a modal loop and wakes when it ends.
    void idleSleepsUnderAMessageBox() {
        auto window = ShownMainWindow();
        bool asleep = false;
        InsideNextModalLoop([&](QWidget*) {
            // qWaitFor handles events inside the message box's loop until the idle loop reports
            // sleep. The answer is kept in a variable and tested after the box closes, because a
            // failed check in here would leave only the lambda.
            asleep = QTest::qWaitFor([&] { return window->idleLoop().Sleeping(); });
        });
        QMessageBox::warning(window.get(), QStringLiteral("caption"), QStringLiteral("text"));
        QVERIFY(asleep);
        const long after = window->tickCount();
        QTRY_VERIFY(window->tickCount() > after);
        QVERIFY(!window->idleLoop().Sleeping());
    }

    void secondCommandOpensNoSecondDialog_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("parameters") << "Parameters...";
        QTest::newRow("quick zap") << "Quick Zapper...";
        QTest::newRow("view") << "View...";
        QTest::newRow("fit a drawing") << "Fit a Drawing...";
    }
    void secondCommandOpensNoSecondDialog() {
        QFETCH(QString, item);
        auto window = ShownMainWindow();
        QAction* action = ActionNamed(*window, item);
        QVERIFY(!action->isChecked());
        action->trigger();
        QList<ControlDialog*> open = window->findChildren<ControlDialog*>();
        QCOMPARE(open.size(), 1);
        // A QPointer becomes null when its object is destroyed, which makes the end of the dialog
        // visible below.
        QPointer<ControlDialog> first = open.first();
        QVERIFY(first->isVisible());
        QVERIFY(action->isChecked());

        // Triggering a checkable action flips its mark, so a second command would uncheck the item
        // of an open dialog; the window has to set the mark again.
        action->trigger();
        QCOMPARE(window->findChildren<ControlDialog*>().size(), 1);
        QVERIFY(action->isChecked());

        // The close box: the item loses its check mark and the next command opens a new one.
        first->close();
        // The mark is gone as soon as close() returns, while the dialog itself is deleted later,
        // hence the wait on the next line.
        QVERIFY(!action->isChecked());
        QTRY_VERIFY(first.isNull());
        action->trigger();
        QCOMPARE(window->findChildren<ControlDialog*>().size(), 1);
        QVERIFY(action->isChecked());
    }

    // Escape closes a dialog the same way as its close box: the check mark goes, and the menu
    // opens the dialog again.
    void escapeClosesADialogLikeItsCloseBox_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("parameters") << "Parameters...";
        QTest::newRow("quick zap") << "Quick Zapper...";
        QTest::newRow("view") << "View...";
    }
    void escapeClosesADialogLikeItsCloseBox() {
        QFETCH(QString, item);
        auto window = ShownMainWindow();
        QAction* action = ActionNamed(*window, item);
        action->trigger();
        // value(0) gives null for an empty list, where first() may not be called.
        QPointer<ControlDialog> dialog = window->findChildren<ControlDialog*>().value(0);
        QVERIFY(dialog);
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the widget that has the focus, as from a keyboard, and has to find its
        // way up to the dialog. Should nothing have the focus, the dialog gets it directly.
        QTest::keyClick(focus ? focus : dialog.data(), Qt::Key_Escape);
        QVERIFY(!action->isChecked());
        QTRY_VERIFY(dialog.isNull());
        action->trigger();
        QCOMPARE(window->findChildren<ControlDialog*>().size(), 1);
        QVERIFY(window->findChildren<ControlDialog*>().first()->isVisible());
        QVERIFY(action->isChecked());
    }

    // Ctrl+O, Ctrl+S and Ctrl+Q, from the main window and from a dialog.
    void fileCommandKeys_data() {
        QTest::addColumn<int>("key");
        // The braces turn the key into an int, since the type streamed into a row must be that of
        // its column.
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("open") << int{Qt::Key_O} << false;
        QTest::newRow("save") << int{Qt::Key_S} << false;
        QTest::newRow("exit") << int{Qt::Key_Q} << false;
        QTest::newRow("open from a dialog") << int{Qt::Key_O} << true;
        QTest::newRow("exit from a dialog") << int{Qt::Key_Q} << true;
    }
    void fileCommandKeys() {
        QFETCH(int, key);
        QFETCH(bool, fromDialog);
        auto window = ShownMainWindow();
        QWidget* target = window.get();
        if (fromDialog) {
            target = OpenDialog(*window, window->parametersAction(), &MainWindow::parametersDialog);
            QVERIFY(target);
            // The shortcut must work from the field being edited, which gets the key first.
            target = QApplication::focusWidget();
        }
        QString opened;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        // With Ctrl+Q no dialog opens. If the callback runs then, modal is null, the cast gives
        // null and opened stays empty.
        InsideNextModalLoop([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                opened = QStringLiteral("file dialog");
                mode = dialog->acceptMode();
            }
        });
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::ControlModifier);
        if (key == Qt::Key_Q) {
            QTRY_VERIFY(!window->isVisible());
            // Closing frees the session, so session() returns null from here on and the checks
            // further down would not apply.
            QVERIFY(!window->session());
            return;
        }
        QCOMPARE(opened, QStringLiteral("file dialog"));
        QCOMPARE(mode, key == Qt::Key_S ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QVERIFY(window->isVisible());
    }

    // The three dialogs open each in a place of its own: fully on the screen, clear of the menu
    // bar and of each other, whatever the order. A dialog reopens where it was left, also in
    // the next run.
    void dialogsOpenInPlacesOfTheirOwn_data() {
        QTest::addColumn<QStringList>("order");
        QTest::newRow("menu order") << QStringList{"Quick Zapper...", "Parameters...", "View..."};
        QTest::newRow("view first") << QStringList{"View...", "Parameters...", "Quick Zapper..."};
    }
    void dialogsOpenInPlacesOfTheirOwn() {
        QFETCH(QStringList, order);
        auto window = ShownMainWindow();
        const QRect screen = window->screen()->availableGeometry();
        // Turned into screen coordinates, in which the dialogs' frames are given too.
        const QRect menuBar(window->menuBar()->mapToGlobal(QPoint(0, 0)),
                            window->menuBar()->size());
        std::vector<QRect> frames;
        for (const QString& item : order)
            ActionNamed(*window, item)->trigger();
        for (ControlDialog* dialog : window->findChildren<ControlDialog*>()) {
            QVERIFY(dialog->isVisible());
            // The frame includes the title bar, which may not cover the menu bar or another dialog
            // either.
            frames.push_back(dialog->frameGeometry());
        }
        QCOMPARE(frames.size(), std::size_t{3});
        for (std::size_t i = 0; i < frames.size(); ++i) {
            QVERIFY2(screen.contains(frames[i]), qPrintable(QString::number(i)));
            QVERIFY(!frames[i].intersects(menuBar));
            // Starting at i + 1 compares each pair once: 0 with 1, 0 with 2 and 1 with 2.
            for (std::size_t j = i + 1; j < frames.size(); ++j)
                QVERIFY(!frames[i].intersects(frames[j]));
        }

        // Moved, closed and opened again: where it was left; then in a new window too.
        ControlDialog* view = window->viewDialog();
        const QPoint left = screen.topLeft() + QPoint(40, 300);
        view->move(left);
        // A window manager may carry out the move later, so the position is polled. Closing before
        // it has arrived could store the old place.
        QTRY_COMPARE(view->pos(), left);
        view->close();
        // The old dialog must be gone first, or the command would find it still there and open no
        // new one.
        QTRY_VERIFY(!window->viewDialog());
        window->viewAction()->trigger();
        QCOMPARE(window->viewDialog()->pos(), left);
        // The first window is closed before the second is made, as at the end of a run.
        window->close();
        MainWindow next;
        next.show();
        next.viewAction()->trigger();
        QCOMPARE(next.viewDialog()->pos(), left);
        // A place off the screen now is brought onto it.
        next.viewDialog()->move(screen.bottomRight() + QPoint(500, 500));
        next.close();
        MainWindow third;
        third.show();
        third.viewAction()->trigger();
        // The whole frame must be on the screen, not just its corner.
        QVERIFY(screen.contains(third.viewDialog()->frameGeometry()));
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
        // A reference, so the values read after each click are the new ones; the half sizes are
        // copied above the clicks for that reason.
        WorldWindow& view = window->session()->view;
        QWidget* client = window->clockArea()->viewport();
        const double halfWidth = view.halfWidth;
        const double halfHeight = view.halfHeight;
        // The click must make the world point under the pixel the new centre, so the point is
        // worked out while the old view still holds.
        const Vector2 under = view.PixelToWorld(pixel.x(), pixel.y());

        // Puts something on the canvas, so that finding it black after the click means that the
        // zoom cleared it.
        window->tick();
        QTest::mouseClick(client, Qt::LeftButton, {}, pixel);
        QCOMPARE(view.center.x, under.x);
        QCOMPARE(view.center.y, under.y);
        QCOMPARE(view.halfWidth, halfWidth * MainWindow::kZoomIn);
        QVERIFY(IsBlack(*window->session()->canvas.Picture()));

        // The zoom moved the view, so the same pixel now lies over another world point.
        const Vector2 second = view.PixelToWorld(pixel.x(), pixel.y());
        QTest::mouseClick(client, Qt::RightButton, {}, pixel);
        QCOMPARE(view.center.x, second.x);
        QCOMPARE(view.center.y, second.y);
        QCOMPARE(view.halfWidth, halfWidth * MainWindow::kZoomIn * MainWindow::kZoomOut);
        QCOMPARE(view.halfHeight, halfHeight * MainWindow::kZoomIn * MainWindow::kZoomOut);
        // The two factors multiply to 1 only within rounding, so the return to the first size is
        // checked with a relative tolerance.
        QVERIFY(qAbs(view.halfWidth - halfWidth) <= 1e-12 * halfWidth);
    }

    // A double click is two presses, as the window class takes no double clicks.
    void doubleClickZoomsTwice() {
        auto window = ShownMainWindow();
        WorldWindow& view = window->session()->view;
        QWidget* client = window->clockArea()->viewport();
        const double halfWidth = view.halfWidth;
        const QPoint centre(client->width() / 2, client->height() / 2);
        // The click is sent to the native window's handle, so the centre of the client has to be
        // given in the coordinates of the main window.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           client->mapTo(window.get(), centre));
        QCOMPARE(view.halfWidth, halfWidth * MainWindow::kZoomIn * MainWindow::kZoomIn);
    }

    // The wheel zooms about the pointer: the world point under it stays there. A turn of
    // several notches is one change of the history.
    void wheelZoomsAboutThePointer() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QWidget* client = window->clockArea()->viewport();
        const QPoint pixel(60, 50);
        const Vector2 under = s.view.PixelToWorld(pixel.x(), pixel.y());
        const double halfWidth = s.view.halfWidth;
        const auto turn = [&](int delta) {
            QWheelEvent wheel(QPointF(pixel), client->mapToGlobal(QPointF(pixel)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(client, &wheel);
        };
        turn(120);
        turn(120);
        QVERIFY(std::abs(s.view.halfWidth - halfWidth * MainWindow::kZoomIn * MainWindow::kZoomIn) <
                1e-12 * halfWidth);
        const Vector2 still = s.view.PixelToWorld(pixel.x(), pixel.y());
        QVERIFY(std::abs(still.x - under.x) <= 1.5 / s.view.scaleX);
        QVERIFY(std::abs(still.y - under.y) <= 1.5 / s.view.scaleY);
        QCOMPARE(s.history.UndoCount(), 1);
        turn(-60);  // half a notch out
        QVERIFY(std::abs(s.view.halfWidth - halfWidth * MainWindow::kZoomIn * MainWindow::kZoomIn *
                                                std::sqrt(MainWindow::kZoomOut)) <
                1e-9 * halfWidth);
        window->editCommands()->undoAction()->trigger();
        QCOMPARE(s.view.halfWidth, halfWidth);
    }

    // Dragging with the middle button, or with the left one while Space is held, pans: the world
    // point under the pointer follows it. Each drag is one change.
    void dragPans_data() {
        QTest::addColumn<bool>("space");
        QTest::newRow("middle button") << false;
        QTest::newRow("space and left button") << true;
    }
    void dragPans() {
        QFETCH(bool, space);
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        ClockArea* area = window->clockArea();
        QWidget* client = area->viewport();
        const Qt::MouseButton button = space ? Qt::LeftButton : Qt::MiddleButton;
        const double halfWidth = s.view.halfWidth;
        const QPoint from(100, 100), to(160, 70);
        const Vector2 grabbed = s.view.PixelToWorld(from.x(), from.y());
        if (space) {
            area->setFocus();
            QTest::keyPress(area, Qt::Key_Space);
        }
        QTest::mousePress(client, button, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), client->mapToGlobal(QPointF(to)),
                         Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(client, &move);
        QTest::mouseRelease(client, button, {}, to);
        if (space)
            QTest::keyRelease(area, Qt::Key_Space);
        QCOMPARE(s.view.halfWidth, halfWidth);
        const Vector2 now = s.view.PixelToWorld(to.x(), to.y());
        QVERIFY(std::abs(now.x - grabbed.x) <= 1.5 / s.view.scaleX);
        QVERIFY(std::abs(now.y - grabbed.y) <= 1.5 / s.view.scaleY);
        QCOMPARE(s.history.UndoCount(), 1);
        // Without Space the left button zooms again.
        QTest::mouseClick(client, Qt::LeftButton, {}, from);
        QCOMPARE(s.view.halfWidth, halfWidth * MainWindow::kZoomIn);
    }

    // View > Fit Figure: the whole figure in view, as large as the window lets it be; Reset
    // fits the arm's reach again. The drawing area has no scroll bars.
    void fitFigureShowsTheFigureLarge() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QVERIFY(!window->clockArea()->verticalScrollBar()->isVisible());
        QVERIFY(!window->clockArea()->horizontalScrollBar()->isVisible());
        s.clock.ApplyPreset(3);  // Square: well inside the arm's reach
        s.clock.FitView(s.view);
        window->fitFigureAction()->trigger();
        const WorldBox figure = FigureExtent(s.clock);
        const WorldBox shown = VisibleBox(s.view);
        QVERIFY(Contains(shown, figure));
        const double side = std::min(shown.maxX - shown.minX, shown.maxY - shown.minY);
        QVERIFY(std::max(figure.maxX - figure.minX, figure.maxY - figure.minY) > 0.85 * side);
        QCOMPARE(s.history.UndoCount(), 1);
        ActionNamed(*window, QStringLiteral("Reset"))->trigger();
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
    }

    void resizeSetsThePixelSizeWithoutRefit() {
        auto window = ShownMainWindow();
        WorldWindow& view = window->session()->view;
        // Moves the view away from the fitted one. Otherwise a resize that refitted the view could
        // leave the same numbers and go unnoticed.
        window->session()->view.Zoom(1.0, 2.0, 0.5);
        // A copy, whereas view above is a reference that follows the session.
        const WorldWindow before = view;
        window->resize(window->width() - 100, window->height() - 50);
        QWidget* client = window->clockArea()->viewport();
        // The new size arrives with an event, so it is polled. Once the width is right the height
        // is too, as both come with the same event.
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
        // With the view zoomed and some ticks drawn, each of the checks after Reset has something
        // to undo.
        s.view.Zoom(3.0, 3.0, 0.25);
        const std::vector<Hand> hands = s.clock.hands;
        ActionNamed(*window, QStringLiteral("Reset"))->trigger();
        QCOMPARE(s.clock.time, 0.0);
        QCOMPARE(s.clock.markCount(), 1);
        // Reset restarts the hands' motion but keeps their settings.
        QVERIFY(s.clock.hands == hands);
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
        QVERIFY(IsBlack(*s.canvas.Picture()));
    }

    void openMissingFileWarnsAndRefits() {
        auto window = ShownMainWindow();
        // Must be in place before the file is opened, so that the warning is recorded in entries.
        WarningCapture warnings;
        TarvelSession& s = *window->session();
        s.view.Zoom(1.0, 1.0, 0.5);
        const std::vector<Hand> hands = s.clock.hands;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.TVL"));
        window->openFile(path);
        // Comparing the whole list also proves that there was one warning and no second; the last
        // value says that it was not fatal.
        const std::vector<WarningCapture::Entry> expected = {
            {path.toStdString(), "Can't open file!", false}};
        QVERIFY(warnings.entries == expected);
        QVERIFY(s.clock.hands == hands);
        // The view was zoomed above, so this shows that the refit happens even when the file
        // cannot be opened.
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
        // The pointer's shape must return to the arrow on the failing path too.
        QCOMPARE(CurrentCursorShape(), CursorShape::Arrow);
    }

    // A file whose values would need a trace beyond any buffer loads nothing and says so in a
    // box captioned with its name; the program goes on with the clock it had.
    void openFileNeedingTooLongATraceKeepsTheClock() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("slow.TVL"));
        // A hand of rate 1e-07 needs 2π / 1e-07, about 6.3e7 units of time, for one turn. In steps
        // of 0.003 that is some 2e10 marks for a complete trace.
        WriteFile(path,
                  "\nTimestep is 0.003\nFile handcount is 1\nActive handcount is 1\n"
                  "Hand 0\nLength 1\nRate 1e-07\nPhase 0");
        window->tick();
        // A full copy with its marks, taken after a tick so that the trace is not empty. No events
        // run from here to the comparisons, so a difference could come only from openFile.
        const TarvelClock before = s.clock;
        WarningCapture warnings;
        window->openFile(path);
        QCOMPARE(warnings.entries.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(warnings.entries[0].caption), path);
        QVERIFY(!warnings.entries[0].fatal);
        QVERIFY(!FatalRequested());
        QVERIFY(s.clock.hands == before.hands);
        QCOMPARE(s.clock.timeStep, before.timeStep);
        QVERIFY(s.clock.marks == before.marks);
        const long at = window->tickCount();
        // The clock must still be running and not just unchanged.
        QTRY_VERIFY(window->tickCount() > at + 5);
        QVERIFY(window->isVisible());
    }

    // A file that yields nothing, or stops early, says so in a box captioned with its name; what
    // it gave is applied.
    void openFileThatGivesNothingOrStopsEarlySaysSo_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << QByteArray() << "f.TVL holds no clock: nothing was loaded.";
        QTest::newRow("junk") << QByteArray("junk junk junk")
                              << "f.TVL holds no clock: nothing was loaded.";
        QTest::newRow("comma") << QByteArray("\nTimestep is 0,05")
                               << "f.TVL holds no clock: nothing was loaded.";
        QTest::newRow("short") << QByteArray(
                                      "\nTimestep is 0.1\nFile handcount is 4\nActive handcount "
                                      "is 4\nHand 0\nLength 2\nRate 3")
                               << QString::fromUtf8(
                                      "f.TVL ends at line 7, inside hand 0: hands "
                                      "1\u2013"
                                      "3 were kept.");
        QTest::newRow("bad word") << QByteArray(
                                         "\nTimestep is 0.1\nFile handcount is 3\nActive "
                                         "handcount is 3\nHand 0\nLength 2\nRate 3\nPhase 0\n"
                                         "Hand 1\nLength x")
                                  << "f.TVL has no number at line 10, inside hand 1: hand 2 was "
                                     "kept.";
    }
    void openFileThatGivesNothingOrStopsEarlySaysSo() {
        QFETCH(QByteArray, text);
        QFETCH(QString, words);
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.TVL"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const std::vector<Hand> hands = s.clock.hands;
        WarningCapture warnings;
        window->openFile(path);
        const std::vector<WarningCapture::Entry> expected = {
            {path.toStdString(), words.toStdString(), false}};
        QCOMPARE(warnings.entries.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(warnings.entries[0].text), words);
        QVERIFY(warnings.entries == expected);
        if (words.contains(QStringLiteral("nothing")))
            QVERIFY(s.clock.hands == hands);
        else
            QCOMPARE(s.clock.hands[0].rate, 3.0);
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
            // The program's texts are shown; the patterns behind them match either case and
            // every name.
            // Open offers the pictures and drawings that keep a clock first.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            QStringList shown{"TVL Files (*.TVL)", "All Files (*.*)"};
            QStringList filters{"TVL Files (*.TVL *.tvl)", "All Files (*)"};
            if (!saving) {
                shown.prepend("Clocks and pictures (*.TVL *.png *.svg)");
                filters.prepend("Clocks and pictures (*.TVL *.tvl *.PNG *.png *.SVG *.svg)");
            }
            QCOMPARE(types->count(), shown.size());
            for (int i = 0; i < shown.size(); ++i)
                QCOMPARE(types->itemText(i), shown[i]);
            QCOMPARE(types->currentIndex(), 0);
            QCOMPARE(dialog->nameFilters(), filters);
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

    // The first filter shows the parameter files whatever the case of their extension; "All
    // Files (*.*)" shows every file, also those without a dot in their names. Listing the folder,
    // also in the detail view, reads none of its files.
    void fileDialogFiltersAndListing_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("open") << "Open";
        QTest::newRow("save") << "Save";
    }
    void fileDialogFiltersAndListing() {
        QFETCH(QString, item);
        auto window = ShownMainWindow();
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("lower.tvl")), "\nTimestep is 0.5");
        WriteFile(dir.filePath(QStringLiteral("UPPER.TVL")), "\nTimestep is 0.5");
        WriteFile(dir.filePath(QStringLiteral("Kivra2")), "\x89PNG\r\n\x1a\n");
        WriteFile(dir.filePath(QStringLiteral("notes.txt")), "words");
        WriteFile(dir.filePath(QStringLiteral("Picture.png")), "\x89PNG\r\n\x1a\n");
        WriteFile(dir.filePath(QStringLiteral("Drawing.SVG")), "<svg/>");
        // Open lists the pictures and drawings with the clocks first, then the clocks alone.
        const bool opening = item == QStringLiteral("Open");
        const int clocks = opening ? 1 : 0;
        FileOpenWatch watch(dir.path().toStdString());
        QVERIFY(watch.watching());
        bool checked = false;
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->setViewMode(QFileDialog::Detail);
            dialog->setDirectory(dir.path());
            if (opening) {
                QTRY_COMPARE(ListedNames(dialog),
                             (QStringList{"Drawing.SVG", "Picture.png", "UPPER.TVL", "lower.tvl"}));
                ChooseFilter(dialog, clocks);
            }
            QTRY_COMPARE(ListedNames(dialog), (QStringList{"UPPER.TVL", "lower.tvl"}));
            ChooseFilter(dialog, clocks + 1);
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("All Files (*.*)"));
            QTRY_COMPARE(ListedNames(dialog), (QStringList{"Drawing.SVG", "Kivra2", "Picture.png",
                                                           "UPPER.TVL", "lower.tvl", "notes.txt"}));
            ChooseFilter(dialog, clocks);
            QTRY_COMPARE(ListedNames(dialog), (QStringList{"UPPER.TVL", "lower.tvl"}));
            dialog->grab();  // paints the icons and types of the listed files
            QTest::qWait(200);
            QCOMPARE(watch.OpenedFiles(), std::vector<std::string>{});
            checked = true;
        });
        ActionNamed(*window, item)->trigger();
        QVERIFY(checked);
    }

    // The folder of a file chosen last is where the next dialog opens, unless it is one of the
    // kernel's folders, whose files may block when read.
    void fileDialogsRememberOnlyOrdinaryFolders() {
        auto window = ShownMainWindow();
        QTemporaryDir dir;
        // The temporary folder may be reached through a link, and the canonical path is the form
        // to compare with later.
        const QString ordinary = QFileInfo(dir.path()).canonicalFilePath();
        auto chooseIn = [&](const QString& folder, const QString& item) {
            // The folder is copied into the callback, which runs later from the timer.
            InsideNextModalLoop([folder](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                dialog->setDirectory(folder);
                dialog->selectFile(QStringLiteral("no such clock.TVL"));
                static_cast<QDialog*>(dialog)->accept();
            });
            // Lives until the action has returned, so the warning about the file is caught here
            // and no box waits for an answer.
            WarningCapture warnings;  // the file cannot be read or written there
            ActionNamed(*window, item)->trigger();
        };
        QString opensIn;
        auto nextOpensIn = [&] {
            InsideNextModalLoop([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                // This callback chooses nothing, and the helper then cancels the dialog, so
                // looking at the folder does not change what is remembered.
                opensIn = dialog->directory().absolutePath();
            });
            ActionNamed(*window, QStringLiteral("Open"))->trigger();
        };
        chooseIn(ordinary, QStringLiteral("Save"));
        nextOpensIn();
        // Sets the remembered folder that the following attempts must leave in place.
        QCOMPARE(opensIn, ordinary);
        // Not even the superuser can make a file in /proc, so Save fails there as it did for the
        // user who found the fault; the other folders are only opened from, since Save could
        // write into them.
        chooseIn(QStringLiteral("/proc"), QStringLiteral("Save"));
        nextOpensIn();
        QCOMPARE(opensIn, ordinary);
        for (const QString& pseudo :
             {QStringLiteral("/proc"), QStringLiteral("/sys/kernel"), QStringLiteral("/dev")}) {
            chooseIn(pseudo, QStringLiteral("Open"));
            nextOpensIn();
            // Checked after each folder by itself, so a failure is not covered up by the next one.
            QCOMPARE(opensIn, ordinary);
        }
    }

    // Save through its dialog (a name without extension gets ".TVL"), then Open through its
    // dialog: the clock takes the file's values, and an open Parameters dialog shows them.
    void saveThenOpenThroughTheDialogs() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QTemporaryDir dir;
        // Preset 3 and a step of 0.25 are the values that must come back from the file below.
        s.clock.ApplyPreset(3);
        s.clock.SetTimeStep(0.25);
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(dir.filePath(QStringLiteral("square")));
            // Accepting hides the dialog, so the helper leaves its result alone.
            static_cast<QDialog*>(dialog)->accept();
        });
        ActionNamed(*window, QStringLiteral("Save"))->trigger();
        const QString saved = dir.filePath(QStringLiteral("square.TVL"));
        QVERIFY(QFile::exists(saved));

        // Other values are set before the file is read, so the check cannot pass on what was left
        // from before the save.
        s.clock.ApplyPreset(0);
        s.clock.SetTimeStep(0.06);
        // The dialog is opened before the file is read, so its field must be refreshed by the
        // load.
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
        // The field shows three decimals, so 0.25 appears as "0.250".
        QCOMPARE(window->parametersDialog()->field(ParametersDialog::kTimeStepField)->text(),
                 QStringLiteral("0.250"));
        QCOMPARE(CurrentCursorShape(), CursorShape::Arrow);
    }

    // Export Figure asks for the file and the options, writes the clock as it is and offers the
    // same choices next time; Cancel writes nothing.
    void exportFigureThroughItsDialog() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("figure.svg"));
        // Moves the clock off zero, so the time written into the file is a telling one.
        for (int i = 0; i < 30; ++i)
            window->tick();
        const int width = s.view.pixelWidth;
        bool checked = false;
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<ExportFigureDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Export Figure"));
            QVERIFY(!dialog->handsBox()->isChecked());
            QCOMPARE(dialog->millimetresBox()->value(), 0.25);
            dialog->pathField()->setText(path);
            dialog->handsBox()->setChecked(true);
            dialog->millimetresBox()->setValue(0.5);
            checked = true;
            dialog->accept();
        });
        ActionNamed(*window, QStringLiteral("Export Figure..."))->trigger();
        QVERIFY(checked);
        QVERIFY(s.figureOptions.hands);
        QCOMPARE(s.figureOptions.millimetresPerPixel, 0.5);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // At 0.5 mm per pixel the width in millimetres is half the pixel width: 800 pixels give
        // 400mm.
        QVERIFY(text.contains(QByteArray("width=\"") + QByteArray::number(width / 2.0) + "mm\""));
        QVERIFY(text.contains("<circle"));  // the disks' outlines
        // Seventeen digits name the clock's time exactly, which shows that the export took the
        // clock as it stood and did not advance it.
        QVERIFY(text.contains("at clock time " + QByteArray::number(s.clock.time, 'g', 17) + ". "));
        QCOMPARE(CurrentCursorShape(), CursorShape::Arrow);

        // Next time: the same file and options; cancelling leaves the file alone.
        file.close();
        // Removed so that its absence at the end proves that the cancelled dialog wrote nothing.
        QVERIFY(QFile::remove(path));
        // Set back, or the value from the first dialog would pass for the second.
        checked = false;
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<ExportFigureDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->pathField()->text(), path);
            QVERIFY(dialog->handsBox()->isChecked());
            QCOMPARE(dialog->millimetresBox()->value(), 0.5);
            checked = true;
        });
        ActionNamed(*window, QStringLiteral("Export Figure..."))->trigger();
        QVERIFY(checked);
        QVERIFY(!QFile::exists(path));
    }

    // A plot's name makes Export Figure write a plot on the paper chosen, with the travel the
    // dialog showed said again in the status bar; the choices come back next time.
    void exportFigureAsAPlot() {
        auto window = ShownMainWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("figure.gcode"));
        for (int i = 0; i < 300; ++i)
            window->tick();
        QString shown;
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<ExportFigureDialog*>(modal);
            QVERIFY(dialog);
            dialog->pathField()->setText(path);
            QCOMPARE(dialog->pageBox()->currentText(), QStringLiteral("A4"));
            dialog->pageBox()->setCurrentIndex(2);  // A3
            dialog->landscapeBox()->setChecked(true);
            dialog->penUpField()->setText(QStringLiteral("G0 Z5"));
            shown = dialog->travelLabel()->text();
            dialog->accept();
        });
        ActionNamed(*window, QStringLiteral("Export Figure..."))->trigger();
        QVERIFY2(shown.startsWith(QStringLiteral("Pen-up travel ")), qPrintable(shown));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("; tarvel plot on a sheet of 420 x 297 mm"));
        QVERIFY(text.contains("\nG0 Z5\n"));
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("pen-up travel")));
        InsideNextModalLoop([&](QWidget* modal) {
            auto* dialog = qobject_cast<ExportFigureDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->pathField()->text(), path);
            QCOMPARE(dialog->pageBox()->currentText(), QStringLiteral("A3"));
            QVERIFY(dialog->landscapeBox()->isChecked());
            QCOMPARE(dialog->penUpField()->text(), QStringLiteral("G0 Z5"));
        });
        ActionNamed(*window, QStringLiteral("Export Figure..."))->trigger();
    }

    void exportFigureThatCannotBeWrittenWarns() {
        auto window = ShownMainWindow();
        WarningCapture warnings;
        QTemporaryDir dir;
        // The folder "missing" does not exist, so the file cannot be created, and the system's own
        // reason follows on the second line of the warning.
        const QString path = dir.filePath(QStringLiteral("missing/figure.svg"));
        window->exportFigure(path);
        const std::vector<WarningCapture::Entry> expected = {
            {path.toStdString(), "Can't write file!\nNo such file or directory", false}};
        QVERIFY(warnings.entries == expected);
        QCOMPARE(CurrentCursorShape(), CursorShape::Arrow);
    }

    void closingDestroysTheDialogsAndFreesTheClock() {
        auto window = ShownMainWindow();
        window->quickZapAction()->trigger();
        window->parametersAction()->trigger();
        window->viewAction()->trigger();
        // Taken while all three are open; a null pointer here would make the checks below pass
        // without meaning.
        QPointer<ControlDialog> dialogs[] = {window->quickZapDialog(), window->parametersDialog(),
                                             window->viewDialog()};
        window->close();
        // No events run after close(), so the dialogs must be destroyed within it and not at some
        // later time.
        for (const QPointer<ControlDialog>& d : dialogs)
            QVERIFY(d.isNull());
        QVERIFY(!window->session());
        const long at = window->tickCount();
        // Gives the idle loop a chance to tick after its clock is gone.
        QTest::qWait(20);
        QCOMPARE(window->tickCount(), at);
    }

    void exitClosesTheWindow() {
        auto window = ShownMainWindow();
        ActionNamed(*window, QStringLiteral("&Exit"))->trigger();
        // Checked without a wait, so the item must close the window before trigger() returns.
        QVERIFY(!window->isVisible());
        QVERIFY(!window->session());
    }

    // After a fatal box the clock stops at once and the window closes from the event loop.
    void fatalEndsTheProgram() {
        auto window = ShownMainWindow();
        window->parametersAction()->trigger();
        window->endAfterFatal();
        // The window is still visible when endAfterFatal() returns, since the closing waits for
        // the event loop. The count taken here must not rise while the loop runs on the next
        // lines.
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
