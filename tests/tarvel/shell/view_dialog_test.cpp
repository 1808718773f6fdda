#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>
#include <iterator>

#include "tarvel/clock/display_style.h"
#include "tarvel/shell/view_dialog.h"
#include "tests/tarvel/shell/shell_test_support.h"

// A click on a button's indicator: a check box stretched to the dialog's width takes no click
// beyond its text, and the widget's centre may lie there.
void ClickIndicator(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

class ViewDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = ShownMainWindow();
        clock_ = &window_->session()->clock;
        dialog_ = OpenDialog(*window_, window_->viewAction(), &MainWindow::viewDialog);
        // A failure here makes Qt Test skip the test function, so the tests use dialog_ without
        // checking it again.
        QVERIFY(dialog_);
    }
    void cleanup() {
        window_.reset();
        clock_ = nullptr;
        dialog_ = nullptr;
    }

    // At start: disks, erasing, circles preserved.
    void showsTheStartState() {
        QCOMPARE(dialog_->styleButtons()->checkedId(), DISPLAY_DISKS);
        QVERIFY(dialog_->eraseBox()->isChecked());
        QVERIFY(dialog_->preserveCirclesBox()->isChecked());
        QStringList texts;
        for (QAbstractButton* b : dialog_->styleButtons()->buttons())
            texts << b->text();
        QCOMPARE(texts, (QStringList{"Hands", "Pies", "Disks"}));
        QCOMPARE(dialog_->eraseBox()->text(), QStringLiteral("Erase Old Images"));
        QCOMPARE(dialog_->preserveCirclesBox()->text(), QStringLiteral("Preserve Circles"));
    }

    void controls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("erase");
        QTest::addColumn<int>("keepAspect");
        QTest::newRow("hands") << "handsButton" << DISPLAY_HANDS << 0 << 1;
        QTest::newRow("pies") << "piesButton" << DISPLAY_PIES << 0 << 1;
        QTest::newRow("disks again") << "disksButton" << DISPLAY_DISKS << 0 << 1;
        QTest::newRow("erase off") << "eraseBox" << DISPLAY_DISKS << 0 << 1;
        QTest::newRow("preserve circles off") << "preserveCirclesBox" << DISPLAY_DISKS << 0 << 0;
    }
    // Each control changes its setting and clears the canvas once: with erasing off, the next
    // frames pile up on the cleared canvas.
    void controls() {
        QFETCH(QString, control);
        QFETCH(int, style);
        QFETCH(int, erase);
        QFETCH(int, keepAspect);
        TarvelSession& s = *window_->session();
        // Erasing is off for every row after its click: the erase row turns it off itself.
        clock_->eraseOldImages = control == "eraseBox" ? 1 : 0;
        window_->tick();
        QVERIFY(!IsBlack(*s.canvas.Picture()));
        const WorldWindow before = s.view;

        auto* widget = dialog_->findChild<QAbstractButton*>(control);
        QVERIFY(widget);
        ClickIndicator(widget);
        QCOMPARE(clock_->displayStyle, style);
        QCOMPARE(clock_->eraseOldImages, erase);
        QCOMPARE(s.view.keepAspect, keepAspect);
        QVERIFY(IsBlack(*s.canvas.Picture()));
        // Preserve Circles rescales but does not refit.
        QCOMPARE(s.view.halfWidth, before.halfWidth);
        QCOMPARE(s.view.center.x, before.center.x);

        s.canvas.DC().SetPixel(1, 1, 0x00FF00);
        window_->tick();
        window_->tick();
        QCOMPARE(s.canvas.DC().GetPixel(1, 1), Color{0x00FF00});

        QCOMPARE(dialog_->styleButtons()->checkedId(), style);
        QCOMPARE(dialog_->eraseBox()->isChecked(), erase != 0);
        QCOMPARE(dialog_->preserveCirclesBox()->isChecked(), keepAspect != 0);
    }

    void preserveCirclesRecomputesTheScales() {
        WorldWindow& view = window_->session()->view;
        QCOMPARE(view.scaleX, view.scaleY);
        ClickIndicator(dialog_->preserveCirclesBox());
        QCOMPARE(view.scaleX, view.pixelCenterX / view.halfWidth);
        QCOMPARE(view.scaleY, view.pixelCenterY / view.halfHeight);
    }

    // A style none of the buttons stands for leaves them all unchecked.
    void unknownStyleChecksNoButton() {
        dialog_->close();
        clock_->SetDisplayStyle(std::end(kDisplayStyles)[-1].id + 1);  // after the last style
        ViewDialog* reopened = OpenDialog(*window_, window_->viewAction(), &MainWindow::viewDialog);
        QVERIFY(reopened);
        QCOMPARE(reopened->styleButtons()->checkedId(), -1);
    }

  private:
    std::unique_ptr<MainWindow> window_;
    // Borrowed from the window's session, so cleanup() drops it together with the window.
    TarvelClock* clock_ = nullptr;
    // A QPointer turns null by itself if the dialog is deleted, so closing the dialog inside a
    // test cannot leave it dangling.
    QPointer<ViewDialog> dialog_;
};

QTEST_MAIN(ViewDialogTest)
#include "view_dialog_test.moc"
