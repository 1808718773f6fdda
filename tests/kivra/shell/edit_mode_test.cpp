#include "kivra/shell/edit_mode.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "common/random.h"
#include "kivra/document/world_snapshot.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/critter_palette.h"
#include "kivra/shell/critter_properties_dlg.h"
#include "kivra/shell/framework_messages.h"
#include "kivra/shell/score_dlg.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/world_edit.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/shell/shell_test_support.h"

// Qt Test keeps data columns as meta-types, so this declaration is what lets addColumn and QFETCH
// carry a function. It has to stand at global scope, outside the namespace below; the alias Edit
// names the same type.
Q_DECLARE_METATYPE(std::function<void(CEditMode&)>)

namespace {

using Edit = std::function<void(CEditMode&)>;

// Runs check on the next modal dialog once its loop runs.
void InsideNextModalLoop(std::function<void(QDialog&)> check) {
    // Has to be called before the dialog is opened, because opening it blocks the caller until it
    // closes. The zero timer waits in the queue and fires inside the dialog's own event loop. The
    // lambda holds a copy of check, since this function has long returned by then. If no modal
    // QDialog is active at that moment, check does not run.
    QTimer::singleShot(0, [check] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            check(*dialog);
    });
}

}  // namespace

class EditModeTest : public QObject, FirstDocumentFixture {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(OpenFirstDocument());
        frame_ = app_->MainFrame();
        app_->OnIdle();  // one step: sprites and screen positions are in place
    }
    void cleanup() { CloseApp(); }

    QAction* Command(int id) { return frame_->Action(id); }
    // The command is a toggle, so this expects Edit mode to be off; called while it is on, it
    // would leave the mode. It uses Q_ASSERT because a failing QVERIFY returns without a value,
    // which a function returning a reference cannot do.
    CEditMode& EnterEditMode() {
        Command(ID_EDIT_MODE)->trigger();
        CEditMode* mode = frame_->ActiveEditMode();
        Q_ASSERT(mode && mode->IsActive());
        return *mode;
    }
    // A place no critter covers (the demo's critters stand wherever the generator put them).
    static QPoint EmptyPlace(const CEditMode& mode) {
        // Tries points on a 15 pixel grid, row by row from (20, 20), and takes the first where
        // CritterAt finds nothing. If each grid point is covered, the result is (-1, -1), a point
        // outside the widget.
        for (int y = 20; y < mode.height(); y += 15)
            for (int x = 20; x < mode.width(); x += 15)
                if (mode.CritterAt(QPoint(x, y)) < 0)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
    QPoint ClientOfCritter(CEditMode& mode, int i) {
        return mode.ClientOf((*doc_->m_pCritters)(i)->position);
    }

    // The world stands while editing and runs on afterwards only if it ran before.
    void editModeStopsTheWorldAndLeavingRestoresItsState_data() {
        QTest::addColumn<bool>("runningBefore");
        QTest::newRow("running") << true;
        QTest::newRow("paused") << false;
    }
    void editModeStopsTheWorldAndLeavingRestoresItsState() {
        QFETCH(bool, runningBefore);
        doc_->SetRunning(runningBefore);
        CEditMode& mode = EnterEditMode();
        QVERIFY(!doc_->m_bRunning);
        QVERIFY(Command(ID_EDIT_MODE)->isChecked());
        QVERIFY(frame_->Palette()->isVisible());
        QVERIFY(!Command(ID_PAUSE)->isEnabled());
        QVERIFY(!Command(DEMO_CHASE)->isEnabled());
        // Taken after the mode is entered. Each OnIdle would step a running world, so two of them
        // with an equal snapshot show that the world stands.
        const WorldSnapshot still = CaptureWorld(*doc_);
        app_->OnIdle();
        app_->OnIdle();
        QCOMPARE(CaptureWorld(*doc_), still);
        QVERIFY(!frame_->statusBar()->currentMessage().isEmpty());

        Command(ID_EDIT_MODE)->trigger();
        QVERIFY(!mode.IsActive());
        QCOMPARE(doc_->m_bRunning, runningBefore);
        QVERIFY(!Command(ID_EDIT_MODE)->isChecked());
        QVERIFY(!frame_->Palette()->isVisible());
        QVERIFY(Command(ID_PAUSE)->isEnabled());
        QVERIFY(Command(DEMO_CHASE)->isEnabled());
        QVERIFY(!Command(ID_EDIT_UNDO)->isEnabled());
    }

    // Each edit changes the world; Undo brings back exactly the world before it and Redo
    // exactly the one after, through the commands and their enabled states.
    void everyEditUndoesAndRedoesExactly_data() {
        QTest::addColumn<Edit>("setup");  // before the world the undo must bring back
        QTest::addColumn<Edit>("edit");
        const Edit none = [](CEditMode&) {};
        for (const CritterKind& entry : CritterKinds()) {
            if (!entry.Offered())
                continue;
            const CritterKind* kind = &entry;
            QTest::newRow(entry.name) << none << Edit([this, kind](CEditMode& mode) {
                frame_->Palette()->Choose(kind);
                QTest::mouseClick(&mode, Qt::LeftButton, {}, EmptyPlace(mode));
                frame_->Palette()->Choose(nullptr);
                QCOMPARE(doc_->m_pCritters->Count(), 14);
                QCOMPARE(mode.Selection(), std::vector<int>{13});
            });
        }
        QTest::newRow("drag") << none << Edit([this](CEditMode& mode) {
            const QPoint from = ClientOfCritter(mode, 4);
            const int hit = mode.CritterAt(from);  // the topmost there
            QVERIFY(hit >= 0);
            const Vector2 before = (*doc_->m_pCritters)(hit)->position;
            QTest::mousePress(&mode, Qt::LeftButton, {}, from);
            QTest::mouseMove(&mode, from + QPoint(10, 5));
            QTest::mouseMove(&mode, from + QPoint(30, 20));
            QTest::mouseRelease(&mode, Qt::LeftButton, {}, from + QPoint(30, 20));
            const Vector2 moved = (*doc_->m_pCritters)(hit)->position;
            QVERIFY(moved.x > before.x && moved.y < before.y);  // right and down on screen
        });
        QTest::newRow("move selection") << none << Edit([this](CEditMode& mode) {
            mode.Select(2, false);
            mode.Select(5, true);
            mode.MoveSelection(QPoint(0, 0), QPoint(-20, 0));
        });
        QTest::newRow("delete") << none << Edit([this](CEditMode& mode) {
            mode.Select(3, false);
            mode.Select(0, true);
            QVERIFY(Command(ID_EDIT_CLEAR)->isEnabled());
            Command(ID_EDIT_CLEAR)->trigger();
            QCOMPARE(doc_->m_pCritters->Count(), 11);
            QVERIFY(mode.Selection().empty());
        });
        const Edit addSpring = [this](CEditMode& mode) {
            frame_->Palette()->Choose(FindCritterKind("SpringCritter"));
            QTest::mouseClick(&mode, Qt::LeftButton, {}, EmptyPlace(mode));
            frame_->Palette()->Choose(nullptr);
        };
        QTest::newRow("spring") << addSpring << Edit([this](CEditMode& mode) {
            // The new critter is drawn on top, so a press on it finds it.
            const QPoint from = ClientOfCritter(mode, 13);
            QCOMPARE(mode.CritterAt(from), 13);
            QTest::mousePress(&mode, Qt::LeftButton, Qt::ControlModifier, from);
            const QPoint to = ClientOfCritter(mode, 0);
            QTest::mouseMove(&mode, to);
            QTest::mouseRelease(&mode, Qt::LeftButton, Qt::ControlModifier, to);
            auto* spring = dynamic_cast<SpringCritter*>((*doc_->m_pCritters)(13));
            QVERIFY(spring);
            QCOMPARE(spring->springPartners.size(), std::size_t(1));
        });
        QTest::newRow("properties") << none << Edit([this](CEditMode& mode) {
            mode.Select(7, false);
            QVERIFY(Command(ID_CRITTER_PROPERTIES)->isEnabled());
            InsideNextModalLoop([](QDialog& dialog) {
                auto& form = static_cast<CCritterPropertiesDlg&>(dialog);
                form.Field(0)->setText(QStringLiteral("1.25"));
                form.Field(6)->setText(QStringLiteral("0.5"));
                form.accept();
            });
            Command(ID_CRITTER_PROPERTIES)->trigger();
            QCOMPARE((*doc_->m_pCritters)(7)->position.x, 1.25);
            QCOMPARE((*doc_->m_pCritters)(7)->radius, 0.5);
        });
    }
    void everyEditUndoesAndRedoesExactly() {
        QFETCH(Edit, setup);
        QFETCH(Edit, edit);
        CEditMode& mode = EnterEditMode();
        QCOMPARE(doc_->m_pCritters->Count(), 13);
        setup(mode);
        const WorldSnapshot before = CaptureWorld(*doc_);
        const bool undoBefore = mode.CanUndo();
        edit(mode);
        if (QTest::currentTestFailed())
            return;
        const WorldSnapshot after = CaptureWorld(*doc_);
        QVERIFY(!(after == before));
        QVERIFY(Command(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!Command(ID_EDIT_REDO)->isEnabled());

        Command(ID_EDIT_UNDO)->trigger();
        QCOMPARE(CaptureWorld(*doc_), before);
        QCOMPARE(Command(ID_EDIT_UNDO)->isEnabled(), undoBefore);
        QVERIFY(Command(ID_EDIT_REDO)->isEnabled());
        Command(ID_EDIT_REDO)->trigger();
        QCOMPARE(CaptureWorld(*doc_), after);
        Command(ID_EDIT_UNDO)->trigger();
        QCOMPARE(CaptureWorld(*doc_), before);

        // A new edit after an undo drops what could have been redone.
        mode.MoveSelection(QPoint(0, 0), QPoint(1, 1));
        mode.Select(1, false);
        mode.MoveSelection(QPoint(0, 0), QPoint(5, 5));
        QVERIFY(!Command(ID_EDIT_REDO)->isEnabled());

        // The edited world steps on once Edit mode is left.
        Command(ID_EDIT_MODE)->trigger();
        for (int i = 0; i < 5; ++i)
            app_->OnIdle();
    }

    void theCommandsUseTheStandardKeys() {
        QVERIFY(Command(ID_EDIT_UNDO)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        QVERIFY(Command(ID_EDIT_REDO)
                    ->shortcuts()
                    .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        // The keys for Delete differ between platforms, so the expected list comes from Qt and is
        // not written out.
        QCOMPARE(Command(ID_EDIT_CLEAR)->shortcuts(),
                 QKeySequence::keyBindings(QKeySequence::Delete));
        for (int id : {ID_EDIT_MODE, ID_EDIT_REDO, ID_EDIT_CLEAR, ID_CRITTER_PROPERTIES})
            QVERIFY(!Command(id)->statusTip().isEmpty());
        QVERIFY(frame_->ToolBar()->actions().contains(Command(ID_EDIT_MODE)));
        QVERIFY(!Command(ID_EDIT_CLEAR)->isEnabled());
        QVERIFY(!Command(ID_CRITTER_PROPERTIES)->isEnabled());
    }

    // Only the two spring kinds hold a spring: a Ctrl+drag from any other kind says so and
    // changes nothing, not even the history.
    void aSpringFromAKindWithoutSpringsIsRefused() {
        CEditMode& mode = EnterEditMode();
        const WorldSnapshot before = CaptureWorld(*doc_);
        const QPoint from = ClientOfCritter(mode, 12);  // a chaser
        const QPoint to = ClientOfCritter(mode, 0);
        QTest::mousePress(&mode, Qt::LeftButton, Qt::ControlModifier, from);
        QTest::mouseRelease(&mode, Qt::LeftButton, Qt::ControlModifier, to);
        QCOMPARE(CaptureWorld(*doc_), before);
        QVERIFY(!mode.CanUndo());
        QVERIFY(frame_->statusBar()->currentMessage().contains(QStringLiteral("spring")));
    }

    void aClickSelectsAndAnEmptyPlaceClears() {
        CEditMode& mode = EnterEditMode();
        QTest::mouseClick(&mode, Qt::LeftButton, {}, ClientOfCritter(mode, 12));
        QCOMPARE(mode.Selection(), std::vector<int>{12});
        QVERIFY(Command(ID_CRITTER_PROPERTIES)->isEnabled());
        // Shift+click on a critter that is already selected takes it out of the selection, which
        // leaves none.
        QTest::mouseClick(&mode, Qt::LeftButton, Qt::ShiftModifier, ClientOfCritter(mode, 12));
        QVERIFY(mode.Selection().empty());
        mode.Select(3, false);
        QTest::mouseClick(&mode, Qt::LeftButton, {}, EmptyPlace(mode));
        QVERIFY(mode.Selection().empty());
        // Selecting and clearing change no critter, so they must leave no step to undo.
        QVERIFY(!mode.CanUndo());
    }

    // A field that is not a number, or numbers the critter cannot take, keep the form open and
    // the critter as it was; Cancel leaves no edit behind.
    void thePropertiesFormRefusesBadNumbers_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        // Separates text that is no usable number from numbers the critter refuses. Only the first
        // sort is checked for its exact warning; for the other the test asks for one warning of
        // whatever wording.
        QTest::addColumn<bool>("notANumber");
        QTest::newRow("letters") << 0 << "abc" << true;
        QTest::newRow("infinite") << 2 << "inf" << true;
        QTest::newRow("negative radius") << 6 << "-1" << false;
        QTest::newRow("minimum over maximum") << 4 << "50" << false;
    }
    void thePropertiesFormRefusesBadNumbers() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, notANumber);
        CEditMode& mode = EnterEditMode();
        mode.Select(5, false);
        const WorldSnapshot before = CaptureWorld(*doc_);
        WarningCapture warnings;
        bool stayedOpen = false;
        InsideNextModalLoop([&](QDialog& dialog) {
            auto& form = static_cast<CCritterPropertiesDlg&>(dialog);
            QCOMPARE(form.FieldCount(), 10);  // a chaser: seven base fields and its own three
            form.Field(field)->setText(text);
            form.accept();
            // Visibility is read between the two calls: a refused accept must leave the form
            // showing. The reject is then needed to end the modal loop, without which
            // EditProperties would not return. Until it does, the locals captured by reference
            // stay alive.
            stayedOpen = form.isVisible();
            form.reject();
        });
        mode.EditProperties();
        QVERIFY(stayedOpen);
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        if (notANumber)
            QCOMPARE(warnings.entries[0].text, std::string(kEnterNumberText));
        QCOMPARE(CaptureWorld(*doc_), before);
        QVERIFY(!mode.CanUndo());
    }

    // The form shows every value with 17 digits: accepted untouched, it changes nothing.
    void thePropertiesFormKeepsUntouchedValuesExact() {
        CEditMode& mode = EnterEditMode();
        mode.Select(9, false);
        const WorldSnapshot before = CaptureWorld(*doc_);
        InsideNextModalLoop([](QDialog& dialog) { dialog.accept(); });
        mode.EditProperties();
        // Seventeen significant digits bring any finite double back to the same bits. With
        // fifteen, 0.30000000000000004 would be shown as 0.3 and accepting the form would change
        // the critter.
        QCOMPARE(CaptureWorld(*doc_), before);
    }

    // A world emptied by the editor runs on, and its Score shows 0.
    void anEmptiedWorldRunsOn() {
        CEditMode& mode = EnterEditMode();
        // Adding each of the 13 critters to one selection lets a single delete empty the world.
        for (int i = 0; i < 13; ++i)
            mode.Select(i, true);
        mode.DeleteSelection();
        QCOMPARE(doc_->m_pCritters->Count(), 0);
        view_->OnScore();
        QCOMPARE(frame_->ScoreDlg().m_nScore, 0);
        Command(ID_EDIT_MODE)->trigger();
        for (int i = 0; i < 3; ++i)
            app_->OnIdle();
        QCOMPARE(frame_->ScoreDlg().m_nScore, 0);
    }

    // Each document has its own Edit mode; the commands follow the active one.
    // A world of 10,000 critters still answers in Edit mode. The times are printed, not
    // asserted (the benchmarks hold the figures): selection, a drag of the selection, and its
    // undo, each with the repaint it asks for.
    void aWorldOfTenThousandCrittersAnswers() {
        CritterList& list = *doc_->m_pCritters;
        SeedRandom(3);
        const RealRect& b = doc_->m_world.bounds;
        while (list.Count() < 10000) {
            const Vector2 at(RandomRange(b.lo.x, b.hi.x), RandomRange(b.lo.y, b.hi.y));
            AddCritterAt(
                list,
                CritterKinds()[static_cast<std::size_t>(list.Count()) % CritterKinds().size()], at,
                doc_->m_world, doc_->Pictures(), 1.0, 1.0);
        }
        doc_->Redraw();
        CEditMode& mode = EnterEditMode();
        const int target = 9000;
        const QPoint from = ClientOfCritter(mode, target);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(&mode, Qt::LeftButton, {}, from);
        QApplication::processEvents();
        const qint64 select = timer.restart();
        QVERIFY(mode.CritterAt(from) >= 0);
        QTest::mousePress(&mode, Qt::LeftButton, {}, from);
        QTest::mouseMove(&mode, from + QPoint(10, 5));
        QTest::mouseMove(&mode, from + QPoint(30, 20));
        QTest::mouseRelease(&mode, Qt::LeftButton, {}, from + QPoint(30, 20));
        QApplication::processEvents();
        const qint64 drag = timer.restart();
        QVERIFY(Command(ID_EDIT_UNDO)->isEnabled());
        Command(ID_EDIT_UNDO)->trigger();
        QApplication::processEvents();
        const qint64 undo = timer.restart();
        qInfo("10000 critters in Edit mode: select %lld ms, drag %lld ms, undo %lld ms", select,
              drag, undo);
        QCOMPARE(doc_->m_pCritters->Count(), 10000);  // the list undo put in
    }

    // Each document has its own Edit mode; the commands follow the active one.
    void editModeBelongsToTheActiveView() {
        EnterEditMode();
        app_->OnFileNew();
        CKivraDoc* second = app_->Documents()[1].get();
        Activate(*app_, *second);
        QVERIFY(!Command(ID_EDIT_MODE)->isChecked());
        QVERIFY(second->m_bRunning);
        // Activating another document does not leave Edit mode in the first, so its world still
        // stands while the second runs.
        QVERIFY(!doc_->m_bRunning);
        QVERIFY(!frame_->Palette()->isVisible());
        Activate(*app_, *doc_);
        QVERIFY(Command(ID_EDIT_MODE)->isChecked());
        QVERIFY(frame_->Palette()->isVisible());
    }

  private:
    CMainFrame* frame_ = nullptr;
};

// Creates the QApplication that widgets need and runs the slots as tests. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditModeTest)
#include "edit_mode_test.moc"
