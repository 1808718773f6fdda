#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "kivra/shell/command_ids.h"
#include "kivra/shell/framework_messages.h"
#include "kivra/shell/params_dlg.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/shell/shell_test_support.h"

class ParamsDlgTest : public QObject, FirstDocumentFixture {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(OpenFirstDocument());
        view_->OnSetFocus();
        app_->MainFrame()->Action(ID_PARAMS)->trigger();
        dialog_ = &app_->MainFrame()->ParamsDlg();
        QVERIFY(dialog_->isVisible());
        field_ = dialog_->RunSpeedField();
    }
    void cleanup() { CloseApp(); }

    void opensWithTheRunSpeed() {
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Parameters"));
        QCOMPARE(field_->text(), QStringLiteral("0.2"));
        QCOMPARE(dialog_->m_pView.data(), view_);
        QCOMPARE(dialog_->DocumentText(), QStringLiteral("Document: Kivra1"));
    }

    // The dialog names the document it controls: the one whose view had the focus last, and
    // none once that one is closed.
    void itNamesTheDocumentItControls() {
        CKivraDoc* second = app_->OnFileNew();
        ViewOf(*app_, *second)->OnSetFocus();
        QCOMPARE(dialog_->DocumentText(), QStringLiteral("Document: Kivra2"));
        view_->OnSetFocus();
        QCOMPARE(dialog_->DocumentText(), QStringLiteral("Document: Kivra1"));
        CloseFrameOf(*app_, *doc_);
        QCOMPARE(dialog_->DocumentText(), QStringLiteral("Document: Kivra2"));  // focused now
        CloseFrameOf(*app_, *second);
        dialog_->hide();
        dialog_->show();
        QCOMPARE(dialog_->DocumentText(), QStringLiteral("No document"));
    }

    // Apply does what Enter does, once, and leaves the dialog open.
    void theApplyButtonApplies() {
        WarningCapture warnings;
        field_->setText(QStringLiteral("3.5"));
        QTest::mouseClick(dialog_->ApplyButton(), Qt::LeftButton);
        QCOMPARE(doc_->m_world.runSpeed, 3.5);
        QVERIFY(dialog_->isVisible());
        field_->setText(QStringLiteral("12"));
        QTest::mouseClick(dialog_->ApplyButton(), Qt::LeftButton);
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        QCOMPARE(doc_->m_world.runSpeed, 3.5);
        // Enter in the field applies once: the button is not a default button too.
        field_->setText(QStringLiteral("-2"));
        int applied = 0;
        doc_->m_world.SetRunSpeed(0.0);
        QTest::keyClick(field_, Qt::Key_Return);
        applied += doc_->m_world.runSpeed == -2.0;
        QCOMPARE(applied, 1);
        QVERIFY(!dialog_->ApplyButton()->isDefault());
    }

    // The message box hands the activation back to the main frame, its owner, when it closes:
    // the dialog takes it again, with the focus in the field, so the next value goes there.
    void afterARefusedValueTheFocusIsBackInTheField() {
        class BoxClosingToItsOwner final : public WarningSink {
          public:
            explicit BoxClosingToItsOwner(QWidget& owner)
                : owner_(owner), previous_(SetWarningSink(this)) {}
            ~BoxClosingToItsOwner() override { SetWarningSink(previous_); }
            void Warning(std::string_view, std::string_view) override {
                ++shown;
                owner_.activateWindow();
                ownerActive =
                    QTest::qWaitFor([this] { return QApplication::activeWindow() == &owner_; });
            }
            void Fatal(std::string_view, std::string_view) override {}
            int shown = 0;
            bool ownerActive = false;

          private:
            QWidget& owner_;
            WarningSink* previous_;
        };
        dialog_->activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog_; }));
        BoxClosingToItsOwner box(*app_->MainFrame());
        field_->setText(QStringLiteral("fast"));
        QTest::keyClick(field_, Qt::Key_Return);
        QCOMPARE(box.shown, 1);
        QVERIFY(box.ownerActive);
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog_; }));
        QCOMPARE(QApplication::focusWidget(), field_);
        QCOMPARE(field_->selectedText(), QStringLiteral("fast"));
    }

    void enterAppliesAndKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("speed");
        QTest::newRow("plain") << "2.5" << 2.5;
        QTest::newRow("blanks around") << " -3 " << -3.0;
        // Both limits belong to the range: -10 and 10 are applied, while refusedValues has -11 and
        // 10.5 turned down.
        QTest::newRow("lowest") << "-10" << -10.0;
        QTest::newRow("highest") << "10.0" << 10.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("exponent") << "1e-1" << 0.1;
    }
    void enterAppliesAndKeepsTheDialogOpen() {
        QFETCH(QString, text);
        QFETCH(double, speed);
        WarningCapture warnings;
        field_->setText(text);
        QTest::keyClick(field_, Qt::Key_Return);
        QVERIFY(warnings.entries.empty());
        // With 0.01 s per step, a speed of 2.5 gives a dt of 0.025, and -3 gives -0.03.
        QCOMPARE(doc_->m_world.runSpeed, speed);
        // At once: the time step follows from the last measurement (0.01 s before any).
        QCOMPARE(doc_->m_world.dt, doc_->m_world.timer.secondsPerStep * speed);
        QVERIFY(dialog_->isVisible());
    }

    void refusedValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString number = QString::fromLatin1(kEnterNumberText.data());
        const QString range = QString::fromLatin1(kEnterRunSpeedText.data());
        QTest::newRow("words") << "fast" << number;
        QTest::newRow("empty") << "" << number;
        QTest::newRow("number and more") << "2x" << number;
        QTest::newRow("not a number") << "nan" << number;
        QTest::newRow("infinite") << "inf" << number;
        QTest::newRow("above") << "10.5" << range;
        QTest::newRow("below") << "-11" << range;
        // 1e300 is still a finite double, so it counts as a number and fails on the range instead.
        QTest::newRow("far above") << "1e300" << range;
    }
    void refusedValues() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A dialog counts as active for Qt's own wait while its owner is: wait for the focus.
        dialog_->activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog_; }));
        WarningCapture warnings;
        field_->setText(text);
        QTest::keyClick(field_, Qt::Key_Enter);
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(warnings.entries[0].text), message);
        QCOMPARE(QString::fromStdString(warnings.entries[0].caption), QStringLiteral("Kivra"));
        // 0.2 is the speed the document started with, so a refused text must leave the world
        // untouched.
        QCOMPARE(doc_->m_world.runSpeed, 0.2);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(QApplication::focusWidget(), field_);
        // The whole refused text stays selected, so the next typing replaces it.
        QCOMPARE(field_->selectedText(), text);
    }

    void escapeAndTheCloseBoxCloseWithoutApplying_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape") << true;
        QTest::newRow("close box") << false;
    }
    void escapeAndTheCloseBoxCloseWithoutApplying() {
        QFETCH(bool, escape);
        // 5 is within the range, so a speed still at 0.2 shows that closing did not apply it.
        field_->setText(QStringLiteral("5"));
        if (escape)
            QTest::keyClick(field_, Qt::Key_Escape);
        else
            dialog_->close();
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(doc_->m_world.runSpeed, 0.2);
        // Params opens it again, showing the speed stored at the last focus change.
        view_->OnParams();
        QVERIFY(dialog_->isVisible());
        QCOMPARE(field_->text(), QStringLiteral("0.2"));
    }

    void focusRetargetsAndRefreshesAtOnce() {
        CKivraDoc* second = app_->OnFileNew();
        // Set before the focus call, because that is when the field is refilled.
        second->m_world.SetRunSpeed(-1.5);
        ViewOf(*app_, *second)->OnSetFocus();
        QCOMPARE(field_->text(), QStringLiteral("-1.5"));
        field_->setText(QStringLiteral("4"));
        QTest::keyClick(field_, Qt::Key_Return);
        QCOMPARE(second->m_world.runSpeed, 4.0);
        // The first document keeps 0.2, which shows that Enter went to the newly focused one
        // alone.
        QCOMPARE(doc_->m_world.runSpeed, 0.2);
    }

    // The view the dialog points at closes while the dialog is open: Enter then applies to
    // nobody, and nothing breaks.
    void aClosedViewIsNeverUsed() {
        // From here on doc_ and view_ must not be used, as their document is gone.
        CloseFrameOf(*app_, *doc_);
        QVERIFY(app_->Documents().empty());
        QVERIFY(dialog_->m_pView.isNull());
        field_->setText(QStringLiteral("3"));
        QTest::keyClick(field_, Qt::Key_Return);
        // Enter still reads the field into the dialog's own value, with no view to pass it to.
        QCOMPARE(dialog_->m_dRunSpeed, 3.0);
        // Another window's view takes the dialog over when it gets the focus.
        CKivraDoc* other = app_->OnFileNew();
        QCOMPARE(dialog_->m_pView.data(), ViewOf(*app_, *other));
        QCOMPARE(field_->text(), QStringLiteral("0.2"));
    }

  private:
    CParamsDlg* dialog_ = nullptr;
    QLineEdit* field_ = nullptr;
};

QTEST_MAIN(ParamsDlgTest)
#include "params_dlg_test.moc"
