#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "common/random.h"
#include "tarvel/session/parameter_fields.h"
#include "tarvel/session/tarvel_session.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/hands_dialog.h"
#include "tarvel/shell/parameters_dialog.h"
#include "tests/tarvel/shell/shell_test_support.h"

class HandsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        SeedRandom(31);
        window_ = ShownMainWindow();
        dialog_ = OpenDialog(*window_, window_->handsAction(), &MainWindow::handsDialog);
        QVERIFY(dialog_);
    }
    void cleanup() { window_.reset(); }

    // A row a hand, with the phase's unit in its heading; the menu item is checked while open.
    void showsEveryActiveHand() {
        const TarvelClock& clock = window_->session()->clock;
        QTableView* table = dialog_->table();
        QCOMPARE(table->model()->rowCount(), clock.handCount);
        QCOMPARE(table->model()->headerData(2, Qt::Horizontal).toString(),
                 QString::fromUtf8("Phase (\u00d7 \u03c0)"));
        QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Color"));
        QCOMPARE(table->model()->index(1, 1).data().toString(),
                 QString::number(clock.hands[1].rate, 'f', 3));
        QVERIFY(window_->handsAction()->isChecked());
        dialog_->close();
        QVERIFY(!window_->handsAction()->isChecked());
    }

    // A cell typed into and Enter: the hand changes, as one undo step named after it, and the
    // Parameters dialog shows it; Ctrl+Z from the table takes it back.
    void editingACellIsOneUndoStep() {
        TarvelSession& s = *window_->session();
        ParametersDialog* parameters =
            OpenDialog(*window_, window_->parametersAction(), &MainWindow::parametersDialog);
        QVERIFY(parameters);
        dialog_->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == dialog_);
        const std::vector<Hand> before = s.clock.hands;
        QTableView* table = dialog_->table();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(s.clock.hands[0].length, 2.5);  // the table commits the edit queued
        QCOMPARE(s.history.UndoCount(), 1);
        QCOMPARE(window_->editCommands()->undoAction()->text(),
                 QStringLiteral("&Undo Length of Hand 0"));
        QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("2.500"));
        QCOMPARE(parameters->field(ParametersDialog::kLengthField)->text(),
                 QStringLiteral("2.500"));

        QTRY_COMPARE(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(s.clock.hands == before);
        QCOMPARE(table->model()->index(0, 0).data().toString(),
                 QString::number(before[0].length, 'f', 3));
    }

    // The buttons add, remove and move hands, each one step.
    void buttonsAddRemoveAndMoveHands() {
        TarvelSession& s = *window_->session();
        const std::vector<Hand> start = s.clock.hands;
        QTableView* table = dialog_->table();
        QTest::mouseClick(dialog_->addHandButton(), Qt::LeftButton);
        QCOMPARE(s.clock.handCount, 6);
        QCOMPARE(table->model()->rowCount(), 6);
        QCOMPARE(table->currentIndex().row(), 5);

        table->setCurrentIndex(table->model()->index(2, 0));
        QTest::mouseClick(dialog_->moveUpButton(), Qt::LeftButton);
        QCOMPARE(s.clock.hands[1], start[2]);
        QCOMPARE(table->currentIndex().row(), 1);
        QTest::mouseClick(dialog_->removeHandButton(), Qt::LeftButton);
        QCOMPARE(s.clock.handCount, 5);
        QCOMPARE(table->model()->rowCount(), 5);
        QCOMPARE(s.clock.hands[1], start[1]);
        QCOMPARE(s.history.UndoCount(), 3);
        QCOMPARE(window_->editCommands()->undoAction()->text(),
                 QStringLiteral("&Undo Remove Hand 1"));

        for (int i = 0; i < 3; ++i)
            window_->editCommands()->undoAction()->trigger();
        QVERIFY(s.clock.hands == start);
        QCOMPARE(table->model()->rowCount(), 5);

        table->setCurrentIndex(table->model()->index(0, 0));
        QVERIFY(!dialog_->moveUpButton()->isEnabled());
        table->setCurrentIndex(table->model()->index(4, 0));
        QVERIFY(!dialog_->moveDownButton()->isEnabled());
    }

    // A double click on a colour picks it from the colour dialog, as one step; cancelled, it
    // changes nothing.
    void doubleClickOnAColourPicksIt() {
        TarvelSession& s = *window_->session();
        QTableView* table = dialog_->table();
        const QModelIndex color = table->model()->index(2, 3);
        const QRect cell = table->visualRect(color);
        bool picked = false;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                picker->setCurrentColor(QColor(0x12, 0x34, 0x56));
                picker->accept();
                picked = true;
                poll.stop();
            }
        });
        poll.start();
        // A double click as a mouse makes it: a press first, then the second press.
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(picked);
        QCOMPARE(s.clock.hands[2].color, 0x563412u);
        QCOMPARE(color.data().toString(), QStringLiteral("#123456"));
        QCOMPARE(window_->editCommands()->undoAction()->text(),
                 QStringLiteral("&Undo Color of Hand 2"));
    }

    // The table follows changes made elsewhere.
    void followsOtherChanges() {
        TarvelSession& s = *window_->session();
        window_->quickZapAction()->trigger();
        ApplyParameterField(s, ParametersDialog::kHandCountField, "3");
        QCOMPARE(dialog_->table()->model()->rowCount(), 3);
        ApplyParameterField(s, ParametersDialog::kRateField, "4");
        QCOMPARE(dialog_->table()->model()->index(0, 1).data().toString(), QStringLiteral("4.000"));
    }

  private:
    std::unique_ptr<MainWindow> window_;
    QPointer<HandsDialog> dialog_;
};

QTEST_MAIN(HandsDialogTest)
#include "hands_dialog_test.moc"
