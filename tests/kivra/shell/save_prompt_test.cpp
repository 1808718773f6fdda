// A modified document says so in its title and is not closed or quit without the question
// whether to save it; the undo of its changes outlives Edit mode and names what it takes back.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <functional>

#include "kivra/document/world_snapshot.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/critter_palette.h"
#include "kivra/shell/edit_mode.h"
#include "kivra/shell/params_dlg.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/demo_worlds.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/shell/shell_test_support.h"

namespace {

// Answers the save questions as they open (inside their modal loops), one answer each, after
// noting their texts; a question with no answer left stays up.
class SaveQuestion {
  public:
    explicit SaveQuestion(QList<QMessageBox::StandardButton> answers) : answers_(answers) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void Answer(QList<QMessageBox::StandardButton> answers) { answers_ += answers; }
    QStringList asked;

  private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == last_.data() || answers_.isEmpty())
            return;
        last_ = box;
        asked << box->text();
        if (QAbstractButton* button = box->button(answers_.takeFirst()))
            button->click();
    }

    QList<QMessageBox::StandardButton> answers_;
    QTimer timer_;
    QPointer<QMessageBox> last_;
};

}  // namespace

class SavePromptTest;
Q_DECLARE_METATYPE(std::function<void(SavePromptTest&)>)

class SavePromptTest : public QObject, FirstDocumentFixture {
    Q_OBJECT

  private slots:
    void init() {
        QApplication::setQuitOnLastWindowClosed(false);  // quitting is looked at, not done
        QVERIFY(OpenFirstDocument());
        frame_ = app_->MainFrame();
        app_->OnIdle();
    }
    void cleanup() { CloseApp(); }

    // Editing marks the child's title and the main window's; saving clears both.
    void anEditMarksTheTitleAndSavingClearsIt() {
        CChildFrame* child = frame_->FrameOf(*doc_);
        QVERIFY(!child->isWindowModified());
        QVERIFY(!frame_->isWindowModified());
        AddCritter();
        QVERIFY(doc_->IsModified());
        QVERIFY(child->isWindowModified());
        QVERIFY(child->windowTitle().endsWith(QStringLiteral("[*]")));
        QVERIFY(frame_->isWindowModified());  // the main window's title shows "Kivra1*"
        QVERIFY(frame_->windowTitle().contains(QStringLiteral("Kivra1[*]")));

        const QString file = QDir(settings_->Path()).filePath(QStringLiteral("w.kivra"));
        QVERIFY(app_->SaveDocument(*doc_, file));
        QVERIFY(!doc_->IsModified());
        QVERIFY(!child->isWindowModified());
        QVERIFY(!frame_->isWindowModified());
    }

    // The world's own running, the fit mode and the other commands: which of them modify.
    void whatModifiesTheDocument_data() {
        QTest::addColumn<std::function<void(SavePromptTest&)>>("action");
        QTest::addColumn<bool>("modifies");
        QTest::newRow("running") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            for (int i = 0; i < 20; ++i)
                t.app_->OnIdle();
        }) << false;
        QTest::newRow("pause") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            t.frame_->Action(ID_PAUSE)->trigger();
        }) << false;
        QTest::newRow("demo") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            t.frame_->Action(DEMO_GRAVITY)->trigger();
        }) << true;
        QTest::newRow("fit") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            t.frame_->Action(FIT_CLIP)->trigger();
        }) << true;
        QTest::newRow("tracking") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            t.view_->OnLButtonDown(QPoint(5, 5));
        }) << true;
        QTest::newRow("same run speed")
            << std::function<void(SavePromptTest&)>(
                   [](SavePromptTest& t) { t.ApplyRunSpeed(QStringLiteral("0.2")); })
            << false;
        QTest::newRow("run speed") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            t.ApplyRunSpeed(QStringLiteral("1.5"));
        }) << true;
        QTest::newRow("embed") << std::function<void(SavePromptTest&)>([](SavePromptTest& t) {
            t.frame_->Action(ID_EMBED_BACKGROUND)->trigger();
        }) << true;
    }
    void whatModifiesTheDocument() {
        QFETCH(std::function<void(SavePromptTest&)>, action);
        QFETCH(bool, modifies);
        action(*this);
        QCOMPARE(doc_->IsModified(), modifies);
    }

    // Close of a modified document asks; Cancel keeps it open and modified, Discard closes it.
    void closingAModifiedDocumentAsks() {
        AddCritter();
        SaveQuestion question({QMessageBox::Cancel});
        frame_->Action(ID_FILE_CLOSE)->trigger();
        QCOMPARE(question.asked, QStringList{QStringLiteral("Save changes to Kivra1?")});
        Settle();
        QCOMPARE(app_->Documents().size(), std::size_t(1));
        QVERIFY(doc_->IsModified());

        question.Answer({QMessageBox::Discard});
        frame_->FrameOf(*doc_)->close();  // the child's close box
        Settle();
        QCOMPARE(question.asked.size(), 2);
        QVERIFY(app_->Documents().empty());
    }

    // Save saves the world to its file and closes; an unmodified document closes unasked.
    void saveOnCloseWritesTheCurrentWorld() {
        const QString file = QDir(settings_->Path()).filePath(QStringLiteral("w.kivra"));
        QVERIFY(app_->SaveDocument(*doc_, file));
        AddCritter();
        const int critters = doc_->m_pCritters->Count();
        SaveQuestion question({QMessageBox::Save});
        frame_->Action(ID_FILE_CLOSE)->trigger();
        Settle();
        QCOMPARE(question.asked.size(), 1);
        QVERIFY(app_->Documents().empty());
        CKivraDoc* reopened = app_->OpenDocumentFile(file);
        QVERIFY(reopened);
        QCOMPARE(reopened->m_pCritters->Count(), critters);
        frame_->Action(ID_FILE_CLOSE)->trigger();  // not modified: no question
        Settle();
        QCOMPARE(question.asked.size(), 1);
        QVERIFY(app_->Documents().empty());
    }

    // A save that fails keeps the document open and modified.
    void aFailedSaveKeepsTheDocumentOpen() {
        QVERIFY(app_->SaveDocument(*doc_, QDir(settings_->Path()).filePath("w.kivra")));
        doc_->SetPathName(QDir(settings_->Path()).filePath("gone/w.kivra").toStdString());
        AddCritter();
        WarningCapture warnings;
        SaveQuestion question({QMessageBox::Save});
        frame_->Action(ID_FILE_CLOSE)->trigger();
        Settle();
        QCOMPARE(question.asked.size(), 1);
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        QCOMPARE(app_->Documents().size(), std::size_t(1));
        QVERIFY(doc_->IsModified());
    }

    // Quitting asks about every modified document in turn; Cancel on any keeps the program.
    void quittingAsksForEachModifiedDocument() {
        AddCritter();
        CKivraDoc* second = app_->OnFileNew();
        CKivraDoc* third = app_->OnFileNew();
        third->SetModifiedFlag();
        QVERIFY(!second->IsModified());
        SaveQuestion question({QMessageBox::Discard, QMessageBox::Cancel});
        frame_->Action(ID_APP_EXIT)->trigger();
        QCOMPARE(question.asked, (QStringList{QStringLiteral("Save changes to Kivra1?"),
                                              QStringLiteral("Save changes to Kivra3?")}));
        QVERIFY(frame_->isVisible());
        QCOMPARE(app_->Documents().size(), std::size_t(3));

        question.asked.clear();
        question.Answer({QMessageBox::Discard, QMessageBox::Discard});
        frame_->Action(ID_APP_EXIT)->trigger();
        QCOMPARE(question.asked.size(), 2);
        QVERIFY(!frame_->isVisible());
    }

    // Leaving Edit mode keeps the undo; the command names the change.
    void undoOutlivesEditModeAndNamesTheChange() {
        AddCritter();
        QCOMPARE(frame_->Action(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Add Critter"));
        frame_->Action(ID_EDIT_MODE)->trigger();  // leave
        frame_->UpdateCommandUI();
        QVERIFY(frame_->Action(ID_EDIT_UNDO)->isEnabled());
        const int critters = doc_->m_pCritters->Count();
        frame_->Action(ID_EDIT_UNDO)->trigger();
        QCOMPARE(doc_->m_pCritters->Count(), critters - 1);
        QVERIFY(view_->IsPaused());
        QCOMPARE(frame_->Action(ID_EDIT_REDO)->text(), QStringLiteral("&Redo Add Critter"));
        QCOMPARE(frame_->Action(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo"));
        QVERIFY(!frame_->Action(ID_EDIT_UNDO)->isEnabled());
    }

    // Run, edit, run, pause, back to the start, one step: the later steps and the edit are
    // back with one Undo. The label beside the timeline says which step and world time show.
    void oneUndoBringsBackTheFutureABranchCutOff() {
        doc_->m_world.SetFixedTimeStep(0.01);
        for (int i = 0; i < 5; ++i)
            app_->OnIdle();
        AddCritter();
        frame_->Action(ID_EDIT_MODE)->trigger();  // leave: runs again
        for (int i = 0; i < 10; ++i)
            app_->OnIdle();
        frame_->Action(ID_PAUSE)->trigger();
        CChildFrame* child = frame_->FrameOf(*doc_);
        const std::int64_t last = doc_->m_history.LastStep();
        QCOMPARE(last, std::int64_t(16));
        child->UpdateTimeline();
        // 15 steps of 0.01 s: the first step ran with the dt 0 of a new world.
        QCOMPARE(child->TimelineLabel()->text(), QStringLiteral("Step 16   0.150 s"));
        child->Timeline()->setValue(0);
        QCOMPARE(child->TimelineLabel()->text(), QStringLiteral("Step 0   0.000 s"));
        frame_->Action(ID_STEP)->trigger();
        QCOMPARE(doc_->m_history.LastStep(), std::int64_t(1));
        QCOMPARE(frame_->Action(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Branch"));
        frame_->Action(ID_EDIT_UNDO)->trigger();
        QCOMPARE(doc_->m_history.LastStep(), last);
        child->Timeline()->setValue(16);
        QCOMPARE(doc_->m_nStepCount, std::int64_t(16));
        QCOMPARE(doc_->m_pCritters->Count(), 14);  // the added critter is in that future
    }

  private:
    // The Parameters dialog's field and Apply, on the first document.
    void ApplyRunSpeed(const QString& text) {
        frame_->Action(ID_PARAMS)->trigger();
        CParamsDlg& dialog = frame_->ParamsDlg();
        QCOMPARE(dialog.m_pView.data(), view_);
        dialog.RunSpeedField()->setText(text);
        dialog.ApplyButton()->click();
        QCOMPARE(doc_->m_world.runSpeed, text.toDouble());
    }
    void AddCritter() {
        frame_->Action(ID_EDIT_MODE)->trigger();
        CEditMode* mode = frame_->ActiveEditMode();
        QVERIFY(mode && mode->IsActive());
        mode->AddCritter(*FindCritterKind("Critter"), QPoint(10, 10));
        frame_->UpdateCommandUI();
    }
    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    CMainFrame* frame_ = nullptr;
};

QTEST_MAIN(SavePromptTest)
#include "save_prompt_test.moc"
