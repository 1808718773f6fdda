#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "kivra/shell/command_ids.h"
#include "kivra/shell/params_dlg.h"
#include "kivra/shell/score_dlg.h"
#include "tests/kivra/shell/shell_test_support.h"

class ScoreDlgTest : public QObject, FirstDocumentFixture {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(OpenFirstDocument());
        view_->OnSetFocus();
        view_->OnPause();  // scores change only where the test says
        dialog_ = &app_->MainFrame()->ScoreDlg();
    }
    void cleanup() { CloseApp(); }

    void opensWithTheFocusCrittersScore() {
        doc_->m_pCritters->Focus()->score = 4;
        app_->MainFrame()->Action(ID_SCORE)->trigger();
        QVERIFY(dialog_->isVisible());
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Score"));
        QCOMPARE(dialog_->ScoreField()->text(), QStringLiteral("4"));
        QVERIFY(dialog_->ScoreField()->isReadOnly());
        // Found by type alone, so this and the clicks below rely on Close being the button that
        // turns up.
        auto* close = dialog_->findChild<QPushButton*>();
        QVERIFY(close && close->isDefault());
        QCOMPARE(close->text(), QStringLiteral("Close"));
    }

    void refreshedAfterEveryStep() {
        view_->OnScore();
        // init() paused the world; this second OnPause() sets it running again, so the idle passes
        // below take steps.
        view_->OnPause();
        for (int score : {-3, 7}) {
            doc_->m_pCritters->Focus()->score = score;
            app_->OnIdle();
            // The expected value is read back after the step, because the step itself may change
            // the score.
            QCOMPARE(dialog_->ScoreField()->text(),
                     QString::number(doc_->m_pCritters->Focus()->score));
        }
    }

    // Score while open does nothing; after Close it opens again with the current score.
    void scoreCommandWhileOpenAndAfterClose() {
        view_->OnScore();
        doc_->m_pCritters->Focus()->score = 9;
        view_->OnScore();
        QCOMPARE(dialog_->ScoreField()->text(), QStringLiteral("0"));
        dialog_->findChild<QPushButton*>()->click();
        QVERIFY(!dialog_->isVisible());
        view_->OnScore();
        QCOMPARE(dialog_->ScoreField()->text(), QStringLiteral("9"));
    }

    // Another view taking the focus re-targets the dialog; it follows on that document's next
    // step, and not at all while that document is paused.
    void followsTheFocusedViewOnItsNextStep() {
        view_->OnScore();
        CKivraDoc* second = app_->OnFileNew();
        CKivraView* secondView = ViewOf(*app_, *second);
        // Halted through the flag, so that focus and step can be told apart: the focus changes
        // m_pView at once, the text waits for a step.
        second->m_bRunning = false;
        second->m_pCritters->Focus()->score = 5;
        secondView->OnSetFocus();
        QCOMPARE(dialog_->m_pView.data(), secondView);
        QCOMPARE(dialog_->ScoreField()->text(), QStringLiteral("0"));
        app_->OnIdle();
        QCOMPARE(dialog_->ScoreField()->text(), QStringLiteral("0"));
        second->m_bRunning = true;
        app_->OnIdle();
        QCOMPARE(dialog_->ScoreField()->text(),
                 QString::number(second->m_pCritters->Focus()->score));
        // The first document's steps no longer reach the dialog.
        view_->OnPause();
        // Now the first document runs and the second is halted, so a score of 100 could reach the
        // dialog only from the view it has left.
        doc_->m_pCritters->Focus()->score = 100;
        second->m_bRunning = false;
        app_->OnIdle();
        QVERIFY(dialog_->ScoreField()->text() != QStringLiteral("100"));
    }

    void closingTheShownViewWithTheDialogsOpen() {
        view_->OnScore();
        view_->OnParams();
        // This deletes the frame and its document, so doc_ and view_ must not be used from here
        // on.
        CloseFrameOf(*app_, *doc_);
        QVERIFY(dialog_->m_pView.isNull());
        QVERIFY(app_->MainFrame()->ParamsDlg().m_pView.isNull());
        CKivraDoc* other = app_->OnFileNew();
        app_->OnIdle();
        QVERIFY(dialog_->isVisible());
        // The new window's view takes over once it has the focus.
        ViewOf(*app_, *other)->OnSetFocus();
        other->m_pCritters->Focus()->score = 2;
        other->m_bRunning = true;
        app_->OnIdle();
        QCOMPARE(dialog_->ScoreField()->text(),
                 QString::number(other->m_pCritters->Focus()->score));
    }

  private:
    CScoreDlg* dialog_ = nullptr;
};

QTEST_MAIN(ScoreDlgTest)
#include "score_dlg_test.moc"
