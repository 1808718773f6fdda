#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "platform/sys/beep_capture.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/presets.h"
#include "tarvel/session/clock_text.h"
#include "tarvel/session/parameter_fields.h"
#include "tarvel/shell/preset_list.h"
#include "tarvel/shell/quick_zap_dialog.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

// Despite the name this compares lengths as well as rates, exactly and in order; phases and other
// members are ignored. Vectors of different size count as different.
bool SameRates(const std::vector<Hand>& a, const std::vector<Hand>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].rate != b[i].rate || a[i].length != b[i].length)
            return false;
    }
    return true;
}

}  // namespace

class QuickZapDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The window must exist first, since both the clock pointer and the dialog come from it. A
    // failed QVERIFY here makes Qt Test skip the test body, so the bodies use dialog_ without
    // checking it.
    void init() {
        window_ = ShownMainWindow();
        clock_ = &window_->session()->clock;
        dialog_ = OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QVERIFY(dialog_);
    }
    // Destroying the window ends the life of the session that clock_ points into, so the pointer
    // is cleared straight after and must not be used in between.
    void cleanup() {
        window_.reset();
        clock_ = nullptr;
        dialog_ = nullptr;
    }

    void flagBoxes_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checkedAtStart");
        QTest::newRow("number of hands") << RANDOM_HAND_COUNT << "Number Of Hands" << true;
        QTest::newRow("lengths") << RANDOM_LENGTHS << "Lengths" << true;
        QTest::newRow("phases") << RANDOM_PHASES << "Phases" << false;
        QTest::newRow("rates") << RANDOM_RATES << "Rates" << false;
        QTest::newRow("colors") << RANDOM_COLORS << "Colors" << true;
    }
    // Each box shows and toggles its flag, and the flags outlive the dialog.
    void flagBoxes() {
        QFETCH(int, flag);
        QFETCH(QString, text);
        QFETCH(bool, checkedAtStart);
        QCheckBox* box = dialog_->flagBox(flag);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->isChecked(), checkedAtStart);
        // The click lands near the left edge, on the indicator. The centre of a box stretched
        // wider than its text can fall outside the area that QCheckBox reacts to.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        // 11 is the starting mask, 8 + 2 + 1, one bit for each of the three boxes checked at the
        // start. XOR turns just the clicked bit over: it clears a checked flag and sets an
        // unchecked one.
        QCOMPARE(window_->session()->randomizeFlags, 11 ^ flag);
        QCOMPARE(box->isChecked(), !checkedAtStart);

        // The flags are kept in the session rather than in the boxes, so a dialog opened again has
        // to show the toggled state.
        dialog_->close();
        QuickZapDialog* reopened =
            OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QVERIFY(reopened != nullptr);
        QCOMPARE(reopened->flagBox(flag)->isChecked(), !checkedAtStart);
    }

    // With nothing checked the clock is left as it was, but the view is refitted.
    void randomizeWithNothingCheckedOnlyRefits() {
        window_->session()->randomizeFlags = 0;
        // Zooming moves the view off its fitted state, so the last check can tell a refit from a
        // view left alone. The ticks after it move the clock on, so that a reset of the time would
        // show.
        window_->session()->view.Zoom(2.0, 2.0, 0.3);
        for (int i = 0; i < 3; ++i)
            window_->tick();
        const std::vector<Hand> hands = clock_->hands;
        const double time = clock_->time;
        const RandomState random = GetRandomState();
        QTest::mouseClick(dialog_->randomizeButton(), Qt::LeftButton);
        QVERIFY(clock_->hands == hands);
        QCOMPARE(clock_->time, time);
        // An unchanged generator state shows that no random number was drawn, which equal hands
        // alone would not prove.
        QCOMPARE(GetRandomState().state, random.state);
        QVERIFY(SameView(window_->session()->view, FittedView(*clock_, window_->session()->view)));
    }

    // The flags go to the clock; the view is refitted and an open Parameters dialog refreshed.
    void randomizeRefitsAndRefreshesParameters() {
        window_->parametersAction()->trigger();
        window_->session()->randomizeFlags = RANDOM_HAND_COUNT | RANDOM_RATES;
        // A copy is needed because the button changes the clock's own records.
        std::vector<Hand> before = clock_->hands;
        // A fixed seed makes the draw the same on every run, so the check that the rates differ
        // cannot fail by chance.
        SeedRandom(1946);
        QTest::mouseClick(dialog_->randomizeButton(), Qt::LeftButton);
        QVERIFY(clock_->handCount >= 2 && clock_->handCount <= 7);
        QVERIFY(!SameRates(clock_->hands, before));
        // Randomizing with a flag set also puts the time back to 0, unlike the run with no flags,
        // which keeps it.
        QCOMPARE(clock_->time, 0.0);
        QVERIFY(SameView(window_->session()->view, FittedView(*clock_, window_->session()->view)));
        QCOMPARE(window_->parametersDialog()->field(ParametersDialog::kHandCountField)->text(),
                 QString::number(clock_->handCount));
    }

    // Rearrange keeps every hand, in a new order, and refreshes the Parameters dialog.
    void rearrangeReordersTheActiveHands() {
        window_->parametersAction()->trigger();
        // Sorting both copies by rate takes the order out of the comparison, leaving only the
        // question whether the same hands are there. It relies on the five rates being distinct,
        // as std::sort leaves the order of equal keys open.
        auto byRate = [](const Hand& a, const Hand& b) { return a.rate < b.rate; };
        std::vector<Hand> active(clock_->hands.begin(), clock_->hands.begin() + 5);
        std::sort(active.begin(), active.end(), byRate);
        QTest::mouseClick(dialog_->rearrangeButton(), Qt::LeftButton);
        std::vector<Hand> after(clock_->hands.begin(), clock_->hands.begin() + 5);
        std::sort(after.begin(), after.end(), byRate);
        QVERIFY(after == active);
        QCOMPARE(window_->parametersDialog()->field(ParametersDialog::kRateField)->text(),
                 QString::fromLatin1("%1").arg(clock_->SelectedRate(), 0, 'f', 3));
    }

    // On a vertical bar the upper arrow is SliderSingleStepSub, which lowers the bar's value, yet
    // it adds a hand: the count runs against the direction of the value. Capacity is the number of
    // hand records, which stays at 20 until a 21st hand needs one more.
    void handCountArrows_data() {
        QTest::addColumn<int>("startCount");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("beeps");
        QTest::newRow("upper arrow adds")
            << 5 << int{QAbstractSlider::SliderSingleStepSub} << 6 << 20 << false;
        QTest::newRow("lower arrow removes")
            << 5 << int{QAbstractSlider::SliderSingleStepAdd} << 4 << 20 << false;
        QTest::newRow("the last hand stays with a beep")
            << 1 << int{QAbstractSlider::SliderSingleStepAdd} << 1 << 20 << true;
        QTest::newRow("growth beyond 20")
            << 20 << int{QAbstractSlider::SliderSingleStepSub} << 21 << 21 << false;
        QTest::newRow("the trough does nothing")
            << 5 << int{QAbstractSlider::SliderPageStepSub} << 5 << 20 << false;
    }
    void handCountArrows() {
        QFETCH(int, startCount);
        QFETCH(int, action);
        QFETCH(int, count);
        QFETCH(int, capacity);
        QFETCH(bool, beeps);
        window_->parametersAction()->trigger();
        QVERIFY(clock_->SetHandCount(startCount));
        // The count was set on the clock directly, past the dialog, so the Parameters dialog has
        // to be told to read it again before the arrow is pressed.
        window_->parametersDialog()->refreshRequest();
        // The zoomed view serves as a marker: it must survive when the count stays the same and be
        // replaced when it changes.
        window_->session()->view.Zoom(1.0, 1.0, 0.5);
        const WorldWindow zoomed = window_->session()->view;
        // The capture has to be in place before the arrow is pressed, or the beep would be missed.
        BeepCapture beep;
        QScrollBar* bar = dialog_->handCountBar();
        bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        QCOMPARE(clock_->handCount, count);
        QCOMPARE(clock_->capacity(), capacity);
        QCOMPARE(beep.beeps.size(), std::size_t{beeps ? 1u : 0u});
        if (beeps)
            QCOMPARE(beep.beeps.front(), BeepKind::Default);
        const bool changed = count != startCount;
        QCOMPARE(SameView(window_->session()->view, zoomed), !changed);
        QCOMPARE(window_->parametersDialog()->field(ParametersDialog::kHandCountField)->text(),
                 QString::number(count));
        // The bar stays in the middle, so both arrows keep working.
        QCOMPARE(bar->value(), (bar->minimum() + bar->maximum()) / 2);
    }

    // Each press multiplies the step by 1.5 or by 2/3, held between 0.003 and 6. Eleven presses up
    // give about 5.19 and a twelfth would give 7.78, so it stops at 6. Downwards, seven presses
    // give about 0.0035 and the eighth would give 0.0023, so ten presses end at 0.003.
    void clockSpeedArrows_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("timeStep");
        QTest::newRow("eleven faster")
            << int{QAbstractSlider::SliderSingleStepSub} << 11 << 0.06 * std::pow(1.5, 11);
        QTest::newRow("twelfth clamps") << int{QAbstractSlider::SliderSingleStepSub} << 12 << 6.0;
        QTest::newRow("more stays clamped")
            << int{QAbstractSlider::SliderSingleStepSub} << 15 << 6.0;
        QTest::newRow("slower") << int{QAbstractSlider::SliderSingleStepAdd} << 2
                                << 0.06 * 0.6666666666666666 * 0.6666666666666666;
        QTest::newRow("slowest clamps") << int{QAbstractSlider::SliderSingleStepAdd} << 10 << 0.003;
    }
    void clockSpeedArrows() {
        QFETCH(int, action);
        QFETCH(int, presses);
        QFETCH(double, timeStep);
        window_->parametersAction()->trigger();
        for (int i = 0; i < presses; ++i)
            dialog_->clockSpeedBar()->triggerAction(
                static_cast<QAbstractSlider::SliderAction>(action));
        // The tolerance is relative because repeated multiplication rounds differently from the
        // single std::pow in the table.
        QVERIFY(qAbs(clock_->timeStep - timeStep) <= 1e-12 * timeStep);
        QCOMPARE(window_->parametersDialog()->field(ParametersDialog::kTimeStepField)->text(),
                 QString::number(timeStep, 'f', 3));
    }

    // 0.06 times 1.5 to the 11th is about 5.1899, which is within 0.005 of 5.19.
    void elevenSpeedUpsGiveAbout519() {
        for (int i = 0; i < 11; ++i)
            dialog_->clockSpeedBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QVERIFY(qAbs(clock_->timeStep - 5.19) < 0.005);
    }

    void presetNamesInListOrder() {
        PresetList* list = dialog_->presetList();
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        QCOMPARE(names, (QStringList{"Line", "Smooth Triangle", "Triangle", "Square", "Pentagon",
                                     "Seven-Gon", "Twelve-Gon"}));
        QVERIFY(list->isEditable());
        // The clock at start is random: no preset, so that "Line" can be chosen too.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), QString());
        QCOMPARE(list->lineEdit()->placeholderText(), QStringLiteral("(none)"));
        const std::vector<Hand> random = clock_->hands;
        list->setCurrentIndex(0);
        QCOMPARE(clock_->hands[1].rate, -1.0);
        QCOMPARE(clock_->hands[1].length, 1.0);
        QVERIFY(clock_->hands != random);
    }

    // Every preset can be chosen after any other, and after a change that makes the clock no
    // preset (a typed rate, a Randomize); one saved and read back is still that preset.
    void eachPresetCanBeChosen() {
        PresetList* list = dialog_->presetList();
        for (int type = 0; type < kPresetCount; ++type) {
            list->setCurrentIndex(type);
            QCOMPARE(clock_->presetType, type);
            QCOMPARE(list->currentIndex(), type);
            ApplyParameterField(*window_->session(), ParametersDialog::kRateField, "2.5");
            QCOMPARE(list->currentIndex(), -1);
            list->setCurrentIndex(type);
            QCOMPARE(list->currentIndex(), type);
            QCOMPARE(clock_->SelectedRate(), clock_->hands[0].rate);
            QVERIFY(clock_->SelectedRate() != 2.5);
        }
        list->setCurrentIndex(5);
        PasteClockText(*window_->session(), ClockFileText(*clock_));
        QVERIFY(clock_->hands[1].rate != -0.8571428571428572);
        QCOMPARE(list->currentIndex(), 5);
        QTest::mouseClick(dialog_->randomizeButton(), Qt::LeftButton);
        QCOMPARE(list->currentIndex(), -1);
        list->setCurrentIndex(5);
        QCOMPARE(list->currentIndex(), 5);
    }

    // The field takes only what starts an item's name.
    void theFieldTakesOnlyItsItems() {
        PresetList* list = dialog_->presetList();
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("Sqx1"));
        QCOMPARE(list->lineEdit()->text(), QStringLiteral("Sq"));
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("h"));  // replacing it is refused too
        QCOMPARE(list->lineEdit()->text(), QStringLiteral("Sq"));
        list->lineEdit()->clear();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("hexagon"));
        QCOMPARE(list->lineEdit()->text(), QString());
    }

    // Choosing "Square" sets every hand record, inactive ones too, and the closed list keeps
    // showing it through the notifications that follow.
    void chosenPresetStaysShown() {
        window_->parametersAction()->trigger();
        window_->session()->view.Zoom(1.0, 1.0, 0.5);
        PresetList* list = dialog_->presetList();
        list->setCurrentIndex(3);
        QCOMPARE(clock_->presetType, 3);
        for (int i = 0; i < clock_->capacity(); ++i) {
            double rate = 0.0;
            double length = 0.0;
            PresetHand(3, i, rate, length);
            QCOMPARE(clock_->hands[i].rate, rate);
            QCOMPARE(clock_->hands[i].length, length);
            QCOMPARE(clock_->hands[i].phase, 0.0);
        }
        QVERIFY(SameView(window_->session()->view, FittedView(*clock_, window_->session()->view)));
        QCOMPARE(window_->parametersDialog()->field(ParametersDialog::kRateField)->text(),
                 QStringLiteral("1.000"));

        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        list->showPopup();
        QTRY_VERIFY(list->isDroppedDown());
        list->hidePopup();
        QTRY_VERIFY(!list->isDroppedDown());
        dialog_->randomizeButton()->setFocus();
        QCOMPARE(list->currentIndex(), 3);
        QCOMPARE(list->currentText(), QStringLiteral("Square"));
        // Random lengths make it no preset any more.
        QTest::mouseClick(dialog_->randomizeButton(), Qt::LeftButton);
        QCOMPARE(list->currentIndex(), -1);
    }

    // Only a change of selection or Enter in the list applies a preset. Clicking into the list,
    // the focus coming or going, opening and closing it and typing leave random hands alone.
    void presetAppliesOnlyOnAChangeOrEnter() {
        PresetList* list = dialog_->presetList();
        list->setCurrentIndex(4);
        QCOMPARE(clock_->hands[0].rate, 0.2);
        window_->session()->randomizeFlags = RANDOM_LENGTHS | RANDOM_RATES;
        QTest::mouseClick(dialog_->randomizeButton(), Qt::LeftButton);
        const std::vector<Hand> random = clock_->hands;
        QVERIFY(random[0].rate != 0.2);

        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), list);
        list->showPopup();
        QTRY_VERIFY(list->isDroppedDown());
        list->hidePopup();
        QTRY_VERIFY(!list->isDroppedDown());
        QTest::keyClicks(list->lineEdit(), QStringLiteral("x"));
        dialog_->randomizeButton()->setFocus();
        QVERIFY(clock_->hands == random);

        // The random clock is no preset: Enter in the list has none to apply (and the "x" was
        // not taken); choosing one applies it.
        QCOMPARE(list->currentIndex(), -1);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QVERIFY(clock_->hands == random);
        list->setCurrentIndex(4);
        QCOMPARE(clock_->hands[0].rate, 0.2);
        QCOMPARE(list->currentText(), QStringLiteral("Pentagon"));
        // Enter in the list applies the preset shown.
        clock_->SetRate(0, 9.0);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(clock_->hands[0].rate, 0.2);

        // A new selection from the keyboard applies at once.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 5);
        QCOMPARE(clock_->presetType, 5);
    }

    // The click on the dialog that brought the focus back to the list no longer undoes a rate
    // typed into the Parameters dialog.
    void focusBackToTheListKeepsATypedRate() {
        window_->parametersAction()->trigger();
        ParametersDialog* parameters = window_->parametersDialog();
        QLineEdit* rate = parameters->field(ParametersDialog::kRateField);
        rate->setFocus();
        rate->setText(QStringLiteral("7.5"));
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(clock_->SelectedRate(), 7.5);
        dialog_->activateWindow();
        dialog_->presetList()->setFocus();
        // Window activation and focus arrive through the event loop, hence the retrying
        // comparison.
        QTRY_COMPARE(QApplication::focusWidget(), dialog_->presetList());
        QCOMPARE(clock_->SelectedRate(), 7.5);
        QCOMPARE(rate->text(), QStringLiteral("7.500"));
    }

    // A preset's name, or its first letters, typed in any case and then Enter selects and
    // applies that preset.
    void typedNameAndEnterSelectThePreset_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("preset");
        QTest::newRow("whole name") << "Square" << 3;
        QTest::newRow("first letters") << "sq" << 3;
        QTest::newRow("any case") << "SEVEN" << 5;
        QTest::newRow("first of two that start alike") << "t" << 2;
        QTest::newRow("the whole name before a longer one") << "triangle" << 2;
        QTest::newRow("with spaces") << "  smooth " << 1;
        QTest::newRow("the first item") << "Line" << 0;
    }
    void typedNameAndEnterSelectThePreset() {
        QFETCH(QString, typed);
        QFETCH(int, preset);
        PresetList* list = dialog_->presetList();
        QCOMPARE(list->currentIndex(), -1);
        clock_->SetRate(0, 9.0);
        clock_->SetRate(1, 9.0);
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
        QCOMPARE(clock_->hands[1].rate, 9.0);  // typing alone applies nothing
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(clock_->presetType, preset);
        QCOMPARE(list->currentIndex(), preset);
        QCOMPARE(list->currentText(), list->itemText(preset));
        double rate = 0.0;
        double length = 0.0;
        PresetHand(preset, 1, rate, length);
        QCOMPARE(clock_->hands[1].rate, rate);
        QVERIFY(dialog_->isVisible());
    }

    // In the dropped-down list, Enter on the item already selected applies it; a click on it
    // does not.
    void enterOnTheSelectedItemOfTheOpenListAppliesIt() {
        PresetList* list = dialog_->presetList();
        // The list still shows Line, whose second hand has rate -1, so the marker 9.0 gives way
        // only if Enter applies the preset again.
        clock_->SetRate(1, 9.0);
        list->showPopup();
        QTRY_VERIFY(list->isDroppedDown());
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->isDroppedDown());
        QCOMPARE(clock_->hands[1].rate, -1.0);
    }

    // Enter outside a push button does nothing: no button is the dialog's default.
    void enterOutsideAButtonDoesNothing() {
        const std::vector<Hand> hands = clock_->hands;
        // A check box does not use Return itself, so the key passes up to the dialog, where
        // QDialog would click a default button if there were one.
        QTest::keyClick(dialog_->flagBox(RANDOM_COLORS), Qt::Key_Return);
        QVERIFY(clock_->hands == hands);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(window_->quickZapDialog(), dialog_.data());
    }

    // Tab reaches the two arrow bars, and Up and Down then press their upper and lower arrows.
    void arrowsWorkFromTheKeyboard_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("handCount");
        QTest::addColumn<double>("timeStep");
        QTest::newRow("hand count up") << "handCountBar" << int{Qt::Key_Up} << 6 << 0.06;
        QTest::newRow("hand count down") << "handCountBar" << int{Qt::Key_Down} << 4 << 0.06;
        QTest::newRow("clock speed up") << "clockSpeedBar" << int{Qt::Key_Up} << 5 << 0.09;
        QTest::newRow("clock speed down")
            << "clockSpeedBar" << int{Qt::Key_Down} << 5 << 0.06 * 0.6666666666666666;
    }
    void arrowsWorkFromTheKeyboard() {
        QFETCH(QString, bar);
        QFETCH(int, key);
        QFETCH(int, handCount);
        QFETCH(double, timeStep);
        auto* target = dialog_->findChild<QScrollBar*>(bar);
        QVERIFY(target);
        dialog_->randomizeButton()->setFocus();
        // Tab goes to whichever widget has the focus at that moment. The limit of 12 ends the loop
        // if the bar is never reached, and the comparison after it then fails.
        for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        QCOMPARE(clock_->handCount, handCount);
        QVERIFY(qAbs(clock_->timeStep - timeStep) <= 1e-12);
        // A bar left at the end of its range would ignore the next key in that direction, so it
        // has to return to the middle after each press.
        QCOMPARE(target->value(), (target->minimum() + target->maximum()) / 2);
        // The key repeats as often as it is pressed.
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        // The second press repeats the first change. Counts move by equal steps from 5, so 6 leads
        // to 2 * 6 - 5 = 7 and 4 leads to 3. Time steps move by equal factors from 0.06, so 0.09
        // leads to 0.09 * 0.09 / 0.06 = 0.135.
        if (bar == QStringLiteral("handCountBar"))
            QCOMPARE(clock_->handCount, 2 * handCount - 5);
        else
            QVERIFY(qAbs(clock_->timeStep - timeStep * timeStep / 0.06) <= 1e-12);
    }

    // Enter on a focused push button clicks it.
    void enterClicksTheFocusedButton() {
        window_->session()->randomizeFlags = RANDOM_LENGTHS;
        const std::vector<Hand> hands = clock_->hands;
        dialog_->randomizeButton()->setFocus();
        QCOMPARE(QApplication::focusWidget(), dialog_->randomizeButton());
        QTest::keyClick(dialog_->randomizeButton(), Qt::Key_Return);
        QVERIFY(clock_->hands != hands);
        // The button still has the focus here, the moment at which an auto-default push button
        // would have become the default one.
        QVERIFY(!dialog_->randomizeButton()->isDefault());
    }

  private:
    // Owns the window and, through it, the session. The other two members only refer to objects
    // whose life depends on it.
    std::unique_ptr<MainWindow> window_;
    TarvelClock* clock_ = nullptr;
    // QPointer turns null by itself when the dialog is deleted, so closing the dialog or
    // destroying the window leaves no dangling pointer.
    QPointer<QuickZapDialog> dialog_;
};

QTEST_MAIN(QuickZapDialogTest)
#include "quick_zap_dialog_test.moc"
