/*
 * Drives the parameters dialog with simulated clicks and keys on a shown main window, then checks
 * the session's clock, its editingField mark and the texts in the fields. A test types into a
 * field, presses Enter there and compares what the clock stored with what the dialog shows
 * afterwards. The fixture starts from a new window with known values for hand 0, so changes do not
 * carry over between tests or data rows. The clock and the mark belong to the window's session, so
 * they can be read only while the window exists.
 */
#include <QLineEdit>
#include <QtTest>

#include "platform/sys/warning_capture.h"
#include "tarvel/shell/parameters_dialog.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

using P = ParametersDialog;

// Clicks into the field (which gives it the focus), replaces its text by typing, and leaves
// the focus there.
void TypeInto(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    // Deletes the old text explicitly because keyClicks sends nothing for an empty string. With
    // the selection alone, the rows that type "" would leave the previous value in the field.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Reads back the clock value behind a field as a double, so that integer and real fields can share
// one data column. Phase comes back as the clock stores it, not in the units of pi that its field
// shows.
double Stored(const TarvelClock& clock, int field) {
    switch (field) {
        case P::kTimeStepField:
            return clock.timeStep;
        case P::kHandCountField:
            return clock.handCount;
        case P::kHandIdField:
            return clock.selectedHand;
        case P::kLengthField:
            return clock.SelectedLength();
        case P::kRateField:
            return clock.SelectedRate();
        case P::kPhaseField:
            return clock.SelectedPhase();
    }
    // Reached only for an unknown field number; no row expects -1, so such a row would fail.
    return -1.0;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name.
class ParametersDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and each data row. The clock is set up before the dialog opens because
    // refreshShowsTheClock reads the fields without requesting a refresh.
    void init() {
        window_ = ShownMainWindow();
        clock_ = &window_->session()->clock;
        // Known values for the selected hand 0.
        clock_->SetLength(0, 1.25);
        clock_->SetRate(0, -2.0);
        // 0.7853981 is a quarter of pi, so the Phase field shows 0.250.
        clock_->SetPhase(0, 0.7853981);
        clock_->Reset();
        dialog_ = OpenDialog(*window_, window_->parametersAction(), &MainWindow::parametersDialog);
        QVERIFY(dialog_);
    }
    // Destroying the window ends the session that clock_ points into, so the pointer is cleared
    // along with it.
    void cleanup() {
        window_.reset();
        clock_ = nullptr;
        dialog_ = nullptr;
    }

    void refreshShowsTheClock_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        // The time step and the hand count are not set in init; these two rows expect what a new
        // clock starts with.
        QTest::newRow("time step") << P::kTimeStepField << "0.060";
        QTest::newRow("hand count") << P::kHandCountField << "5";
        QTest::newRow("hand id") << P::kHandIdField << "0";
        QTest::newRow("length") << P::kLengthField << "1.250";
        QTest::newRow("rate") << P::kRateField << "-2.000";
        QTest::newRow("phase in units of pi") << P::kPhaseField << "0.250";
    }
    void refreshShowsTheClock() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QCOMPARE(dialog_->field(field)->text(), text);
    }

    // The refresh clears editingField, but the first field then takes the focus, which marks it:
    // Enter right after opening applies the hand count as shown.
    void theFirstFieldHasTheFocusAtOpening() {
        QCOMPARE(QApplication::focusWidget(), dialog_->field(P::kHandCountField));
        // QCOMPARE needs both sides to have the same type, hence the int{} around the field
        // constant.
        QCOMPARE(window_->session()->editingField, int{P::kHandCountField});
        QTest::keyClick(dialog_->field(P::kHandCountField), Qt::Key_Return);
        QCOMPARE(clock_->handCount, 5);
        QCOMPARE(clock_->time, 0.0);
    }

    // Values the clock cannot take are refused with a box that says why; the clock and its
    // trace stay as they were, the field shows the stored value again and the program goes on.
    void refusedValuesSayWhy_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("slowRate");  // hand 1's rate before, 0: as made
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("words");
        QTest::newRow("a rate whose trace would not fit")
            << P::kRateField << "0.000001" << 0.0 << "Out of _mark Memory!"
            << "The change was not made.";
        // The enterAppliesTheTypedField rows show that 0.003 is accepted with the usual rates.
        // Here hand 1 is first slowed to 0.00004, which still fits at the starting step of 0.060
        // but not at one 20 times smaller.
        QTest::newRow("a time step whose trace would not fit")
            << P::kTimeStepField << "0.003" << 0.00004 << "Out of _mark Memory!"
            << "The change was not made.";
        QTest::newRow("more hands than a clock can have")
            << P::kHandCountField << "100000" << 0.0 << "Number of Hands"
            << "at most 65536 hands";
    }
    void refusedValuesSayWhy() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(double, slowRate);
        QFETCH(QString, caption);
        QFETCH(QString, words);
        if (slowRate != 0.0) {
            clock_->ChangeAsOne([&] {
                clock_->SetRate(1, slowRate);
                clock_->Reset();
            });
            // Brings the fields up to date with the direct change, before their text is recorded
            // as the one to return to.
            dialog_->refreshRequest();
        }
        // Moves the clock off its starting state, so that a refusal which still reset the time or
        // the trace would fail the comparisons with the copy taken next.
        clock_->Step();
        const TarvelClock before = *clock_;
        const QString shown = dialog_->field(field)->text();
        // Has to exist before Enter is pressed, since it collects the warnings raised from here
        // on.
        WarningCapture warnings;
        QLineEdit* edit = dialog_->field(field);
        TypeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        // Exactly one box is expected; the check also guards the reads of entries[0] below.
        QCOMPARE(warnings.entries.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(warnings.entries[0].caption), caption);
        QVERIFY2(QString::fromStdString(warnings.entries[0].text).contains(words),
                 warnings.entries[0].text.c_str());
        QVERIFY(!warnings.entries[0].fatal);
        QVERIFY(!FatalRequested());
        QVERIFY(clock_->hands == before.hands);
        QCOMPARE(clock_->timeStep, before.timeStep);
        QCOMPARE(clock_->handCount, before.handCount);
        QCOMPARE(clock_->time, before.time);
        QVERIFY(clock_->marks == before.marks);
        QCOMPARE(edit->text(), shown);
        // The program goes on: the clock runs and the dialog takes the next value.
        window_->tick();
        QCOMPARE(clock_->markCount(), before.markCount() + 1);
        TypeInto(dialog_->field(P::kLengthField), QStringLiteral("2"));
        QTest::keyClick(dialog_->field(P::kLengthField), Qt::Key_Return);
        QCOMPARE(clock_->SelectedLength(), 2.0);
        QVERIFY(window_->isVisible());
    }

    void enterAppliesTheTypedField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // The factor for pi is 3.1415926: 0.5 gives 1.5707963, and 3 is first limited to 2, giving
        // 6.2831852. QCOMPARE on doubles tolerates only a tiny relative difference, so a more
        // precise pi would fail these rows.
        QTest::newRow("phase in units of pi") << P::kPhaseField << "0.5" << 1.5707963 << "0.500";
        QTest::newRow("phase clamps to two pi") << P::kPhaseField << "3" << 6.2831852 << "2.000";
        QTest::newRow("time step clamps high") << P::kTimeStepField << "10" << 6.0 << "6.000";
        QTest::newRow("time step clamps low") << P::kTimeStepField << "0.001" << 0.003 << "0.003";
        // Empty text counts as 0 and is then raised to the minimum of 0.003. An empty hand count
        // is refused instead and leaves the 5 hands in place.
        QTest::newRow("empty time step") << P::kTimeStepField << "" << 0.003 << "0.003";
        QTest::newRow("length clamps") << P::kLengthField << "5000" << 1000.0 << "1000.000";
        QTest::newRow("decimal comma reads 0") << P::kLengthField << "0,5" << 0.0 << "0.000";
        QTest::newRow("rate not a number") << P::kRateField << "abc" << 0.0 << "0.000";
        QTest::newRow("rate numeric prefix") << P::kRateField << "2.5x" << 2.5 << "2.500";
        QTest::newRow("hand count") << P::kHandCountField << "7" << 7.0 << "7";
        QTest::newRow("hand count 0 refused") << P::kHandCountField << "0" << 5.0 << "5";
        QTest::newRow("empty hand count refused") << P::kHandCountField << "" << 5.0 << "5";
        QTest::newRow("hand id") << P::kHandIdField << "2" << 2.0 << "2";
        // With 5 hands the ids run from 0 to 4, so 5 ends with hand 0 selected.
        QTest::newRow("hand id out of range") << P::kHandIdField << "5" << 0.0 << "0";
    }
    void enterAppliesTheTypedField() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QLineEdit* edit = dialog_->field(field);
        TypeInto(edit, typed);
        // The click in TypeInto has already marked the field; Enter applies the marked field and
        // then sets the mark back to 0, meaning none.
        QCOMPARE(window_->session()->editingField, field);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Stored(*clock_, field), stored);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(window_->session()->editingField, 0);
        QVERIFY(dialog_->isVisible());
    }

    // The hand fields follow the selection.
    void selectingAHandShowsItsFields() {
        // These values differ from hand 0's 1.25 and -2.0, so fields still showing the old hand
        // would fail.
        clock_->SetLength(3, -0.5);
        clock_->SetRate(3, 4.0);
        clock_->Reset();
        TypeInto(dialog_->field(P::kHandIdField), QStringLiteral("3"));
        QTest::keyClick(dialog_->field(P::kHandIdField), Qt::Key_Return);
        QCOMPARE(dialog_->field(P::kLengthField)->text(), QStringLiteral("-0.500"));
        QCOMPARE(dialog_->field(P::kRateField)->text(), QStringLiteral("4.000"));
    }

    // Typing into Rate and then clicking into Length applies Length's text on Enter; the
    // Rate text is lost.
    void enterAppliesOnlyTheFieldTouchedLast() {
        QLineEdit* rate = dialog_->field(P::kRateField);
        QLineEdit* length = dialog_->field(P::kLengthField);
        TypeInto(rate, QStringLiteral("7"));
        QTest::mouseClick(length, Qt::LeftButton);
        QCOMPARE(window_->session()->editingField, int{P::kLengthField});
        QTest::keyClick(length, Qt::Key_Return);
        QCOMPARE(clock_->SelectedRate(), -2.0);
        // Applying Length rewrites the other fields from the clock too, which is how the typed 7
        // disappears.
        QCOMPARE(rate->text(), QStringLiteral("-2.000"));
        QCOMPARE(clock_->SelectedLength(), 1.25);
    }

    // Applying a field stores the shown text, which has three decimals only.
    void enterOnAnUntouchedFieldStoresItsShownValue() {
        clock_->SetLength(0, 1.23456);
        dialog_->refreshRequest();
        QLineEdit* length = dialog_->field(P::kLengthField);
        // A click is enough to mark the field, so Enter reads the text 1.235 back and replaces the
        // stored 1.23456.
        QTest::mouseClick(length, Qt::LeftButton);
        QTest::keyClick(length, Qt::Key_Return);
        QCOMPARE(clock_->SelectedLength(), 1.235);
    }

    // Enter after a refresh, with nothing typed since, applies nothing.
    void enterAfterARefreshAppliesNothing() {
        QLineEdit* rate = dialog_->field(P::kRateField);
        TypeInto(rate, QStringLiteral("9"));
        // Clears the mark and restores the text while the test keeps sending keys to the same
        // field, so the Enter below finds nothing to apply.
        dialog_->refreshRequest();
        QCOMPARE(window_->session()->editingField, 0);
        QCOMPARE(rate->text(), QStringLiteral("-2.000"));
        const double time = clock_->time;
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(clock_->SelectedRate(), -2.0);
        QCOMPARE(clock_->time, time);
    }

    void enterDoesNotCloseTheDialog_data() {
        QTest::addColumn<int>("key");
        // Qt reports the main Enter key and the keypad one as different key codes, so both need a
        // row.
        QTest::newRow("enter") << int{Qt::Key_Return};
        QTest::newRow("keypad enter") << int{Qt::Key_Enter};
    }
    void enterDoesNotCloseTheDialog() {
        QFETCH(int, key);
        QTest::keyClick(dialog_->field(P::kTimeStepField), static_cast<Qt::Key>(key));
        QVERIFY(dialog_->isVisible());
        QCOMPARE(window_->parametersDialog(), dialog_.data());
        QVERIFY(window_->parametersAction()->isChecked());
    }

    // The state of editing outlives the dialog.
    void editingFieldLivesInTheSession() {
        TypeInto(dialog_->field(P::kRateField), QStringLiteral("1"));
        // Closes with the typed text not applied; the mark is then read through the window, not
        // through the dialog.
        dialog_->close();
        QCOMPARE(window_->session()->editingField, int{P::kRateField});
    }

  private:
    // Owns the window, and through it the session and clock that the tests reach into.
    std::unique_ptr<MainWindow> window_;
    TarvelClock* clock_ = nullptr;
    // A QPointer turns null by itself if the dialog is destroyed, for example when the window
    // goes.
    QPointer<ParametersDialog> dialog_;
};

// Supplies a main that creates the application object and runs the tests. The .moc include below
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ParametersDialogTest)
#include "parameters_dialog_test.moc"
