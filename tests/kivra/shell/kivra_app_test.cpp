#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "common/memory_bitmap.h"
#include "kivra/document/world_file.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/command_line.h"
#include "kivra/shell/framework_messages.h"
#include "kivra/shell/recent_file_list.h"
#include "kivra/shell/score_dlg.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/demo_worlds.h"
#include "platform/qt/idle_loop.h"
#include "platform/sys/clock.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/shell/printed_page.h"
#include "tests/kivra/shell/shell_test_support.h"
#include "tests/support/file_dialog_probe.h"
#include "tests/support/paint_rate_check.h"

// Lets the enum travel inside a QVariant, which the "action" column and QFETCH in commandLine
// need. The macro has to stand at global scope, ahead of that first use.
Q_DECLARE_METATYPE(KivraCommandLine::Action)

namespace {

// Gives the whole file, or a marker text when it can't be opened, so that a comparison tells an
// absent file from an empty one.
QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Replaces what the file held: WriteOnly truncates it. The destructor closes the file, so the
// bytes are written out when this returns. A failed QVERIFY leaves only this helper; the test is
// marked as failed, but the caller runs on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class KivraAppTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { settings_ = std::make_unique<TestSettings>(); }
    void cleanup() { settings_.reset(); }

    // --- Idle loop --------------------------------------------------------------------------

    void documentsStepAlternatelyInCreationOrder() {
        // The application starts with one document, so two more make three. A recorder appends its
        // number to the shared log when its document steps.
        auto app = StartedApp();
        app->OnFileNew();
        app->OnFileNew();
        QCOMPARE(app->Documents().size(), std::size_t(3));
        std::vector<int> log;
        StepRecorder first(*app->Documents()[0], 1, log);
        StepRecorder second(*app->Documents()[1], 2, log);
        StepRecorder third(*app->Documents()[2], 3, log);
        // The newest window is active; activation must not change the order.
        Activate(*app, *app->Documents()[0]);
        // One idle call steps each document once, so two calls give six entries. The second round
        // shows that the order repeats as well; an order led by the active window would show up in
        // the log.
        for (int i = 0; i < 2; ++i)
            app->OnIdle();
        QCOMPARE(log, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    }

    void noDocumentsNoSteps() {
        // With false the application starts without the usual first document.
        auto app = StartedApp(false);
        app->OnIdle();  // nothing to step, nothing to fail
        QVERIFY(app->Documents().empty());
    }

    void idleStepsOnlyOutsideModalLoops_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<int>("steps");
        // The test makes three idle calls per row: a row expects either one step from each of them
        // or none at all.
        QTest::newRow("nothing") << "nothing" << 3;
        QTest::newRow("modal dialog") << "modal dialog" << 0;
        QTest::newRow("menu popup") << "menu popup" << 0;
        // A modeless window leaves the main frame usable, so an open window alone must not stop
        // the worlds.
        QTest::newRow("modeless Score dialog") << "score dialog" << 3;
    }
    void idleStepsOnlyOutsideModalLoops() {
        QFETCH(QString, open);
        QFETCH(int, steps);
        auto app = StartedApp();
        std::vector<int> log;
        StepRecorder recorder(*app->Documents()[0], 1, log);
        // Declared after app and so destroyed before it: the main frame, their parent, never gets
        // to delete these stack objects itself.
        QDialog modal(app->MainFrame());
        QMenu menu(app->MainFrame());
        menu.addAction(QStringLiteral("item"));
        if (open == "modal dialog") {
            // setModal() with show() makes the dialog modal and returns at once. exec() would
            // block here, and the idle calls below would not be reached.
            modal.setModal(true);
            modal.show();
        } else if (open == "menu popup") {
            menu.popup(QPoint(10, 10));
            // popup() returns immediately, so wait until the menu is really on screen before
            // counting steps.
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
        } else if (open == "score dialog") {
            app->MainFrame()->ScoreDlg().show();
        }
        for (int i = 0; i < 3; ++i)
            app->OnIdle();
        QCOMPARE(int(log.size()), steps);
        // Hides all three whichever row ran; hiding a hidden widget does nothing. No modal window
        // or popup is left open when the application is torn down.
        menu.hide();
        modal.hide();
        app->MainFrame()->ScoreDlg().hide();
    }

    // The real loop inside a modal dialog's exec: the world stands still until it ends.
    void worldsFreezeInsideAModalExec() {
        RegisterKivraResources();
        CKivraApp app;  // idle loop running
        app.InitInstance({});
        std::vector<int> log;
        StepRecorder recorder(*app.Documents()[0], 1, log);
        // Proves that the loop is stepping before the dialog opens. Without this, a loop that
        // never ran would also pass the comparison of inside with before.
        QVERIFY(QTest::qWaitFor([&log] { return log.size() >= 3; }));
        std::size_t before = 0;
        std::size_t inside = 0;
        QDialog dialog(app.MainFrame());
        // The zero timer fires in the nested loop that exec() starts. qWait() keeps events running
        // for 50 ms, time enough for an unblocked loop to step, and reject() then ends exec(). The
        // references stay valid because exec() does not return earlier.
        QTimer::singleShot(0, &dialog, [&] {
            before = log.size();
            QTest::qWait(50);
            inside = log.size();
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(inside, before);
        // The freeze must end with the dialog: at least one further step has to arrive after
        // exec() returns.
        QVERIFY(QTest::qWaitFor([&log, inside] { return log.size() > inside; }));
    }

    // --- Pace, sleeping and presenting -------------------------------------------------------

    void paceIsStoredAndReadBack() {
        {
            auto app = StartedApp();
            CMainFrame& frame = *app->MainFrame();
            QCOMPARE(app->GetPace(), Pace::DisplayRate);  // nothing stored yet
            QVERIFY(frame.Action(ID_VIEW_PACE_DISPLAY_RATE)->isChecked());
            frame.Action(ID_VIEW_PACE_FULL_SPEED)->trigger();
            QCOMPARE(app->GetPace(), Pace::FullSpeed);
            QCOMPARE(app->Idle().CurrentPace(), Pace::FullSpeed);
            QVERIFY(frame.Action(ID_VIEW_PACE_FULL_SPEED)->isChecked());
            QVERIFY(!frame.Action(ID_VIEW_PACE_DISPLAY_RATE)->isChecked());
        }
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        QCOMPARE(settings.value("Settings/Pace").toString(), QStringLiteral("FullSpeed"));
        {
            auto app = StartedApp(false);
            QCOMPARE(app->GetPace(), Pace::FullSpeed);
            QCOMPARE(app->Idle().CurrentPace(), Pace::FullSpeed);
            QVERIFY(app->MainFrame()->Action(ID_VIEW_PACE_FULL_SPEED)->isChecked());
            app->MainFrame()->Action(ID_VIEW_PACE_DISPLAY_RATE)->trigger();
        }
        auto app = StartedApp(false);
        QCOMPARE(app->GetPace(), Pace::DisplayRate);
    }

    // A step takes another time at the other pace: the worlds measure it again.
    void changingThePaceRestartsTheStepTiming() {
        auto app = StartedApp();
        CKivraDoc& doc = *app->Documents()[0];
        ManualClock clock;
        clock.milliseconds = 5000;
        for (int i = 0; i < 13; ++i)
            app->OnIdle();
        QVERIFY(doc.m_world.timer.count != 0);
        clock.milliseconds = 7000;
        app->MainFrame()->Action(ID_VIEW_PACE_FULL_SPEED)->trigger();
        QCOMPARE(doc.m_world.timer.count, 0);
        QCOMPARE(doc.m_world.timer.startClock, 7.0);
    }

    // While nothing can step, the idle loop sleeps: no timer runs, no step happens. It wakes
    // on what ends that, and then every world's step timing starts afresh, so the first
    // measurement does not take the sleep for its steps' time.
    void idleLoopSleepsWhileNothingCanStep_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("every document paused") << "paused";
        QTest::newRow("a modal dialog") << "modal dialog";
        QTest::newRow("a menu") << "menu";
        QTest::newRow("the main frame minimised") << "minimised";
        QTest::newRow("the main frame hidden") << "hidden";
    }
    void idleLoopSleepsWhileNothingCanStep() {
        QFETCH(QString, what);
        RegisterKivraResources();
        CKivraApp app;  // idle loop running
        app.InitInstance({});
        QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
        CKivraDoc& doc = *app.Documents()[0];
        std::vector<int> log;
        StepRecorder recorder(doc, 1, log);
        QVERIFY(QTest::qWaitFor([&log] { return log.size() >= 3; }));

        CMainFrame& frame = *app.MainFrame();
        QDialog dialog(&frame);
        QMenu menu(&frame);
        menu.addAction(QStringLiteral("item"));
        if (what == "paused") {
            frame.Action(ID_PAUSE)->trigger();
        } else if (what == "modal dialog") {
            dialog.setModal(true);
            dialog.show();
        } else if (what == "menu") {
            menu.popup(frame.mapToGlobal(QPoint(20, 20)));
        } else if (what == "minimised") {
            frame.showMinimized();
        } else {
            frame.hide();
        }
        QVERIFY(QTest::qWaitFor([&app] { return app.Idle().Sleeping(); }));
        const std::size_t asleep = log.size();
        QTest::qWait(100);
        QCOMPARE(log.size(), asleep);

        const double beforeWaking = SecondsSinceStart();
        if (what == "paused") {
            frame.Action(ID_PAUSE)->trigger();
        } else if (what == "modal dialog") {
            dialog.hide();
        } else if (what == "menu") {
            menu.close();
        } else {
            frame.showNormal();
        }
        QVERIFY(QTest::qWaitFor([&log, asleep] { return log.size() > asleep + 2; }));
        QVERIFY(!app.Idle().Sleeping());
        QVERIFY(doc.m_world.timer.startClock >= beforeWaking);
    }

    // No document: nothing to step, so nothing runs until one is made.
    void idleLoopSleepsWithNoDocument() {
        RegisterKivraResources();
        CKivraApp app;
        // InitInstance() is not called, so no document is made. The frame is shown by hand so that
        // the missing document, and not a hidden frame, is what lets the loop sleep.
        app.MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
        QVERIFY(QTest::qWaitFor([&app] { return app.Idle().Sleeping(); }));
        // Making a document is the only thing done to wake the loop; the steps awaited below have
        // no other cause.
        CKivraDoc* doc = app.OnFileNew();
        std::vector<int> log;
        StepRecorder recorder(*doc, 1, log);
        QVERIFY(QTest::qWaitFor([&log] { return log.size() >= 3; }));
    }

    // Stepping far faster than the display: the view is painted at most once a display frame.
    void stepsArePresentedOncePerFrame() {
        auto app = StartedApp();
        CKivraView* view = ViewOf(*app, *app->Documents()[0]);
        QTest::qWait(50);
        const PaintRateCheck paints(*view);
        QElapsedTimer clock;
        clock.start();
        long steps = 0;
        while (clock.elapsed() < 300) {
            app->OnIdle();
            ++steps;
            QCoreApplication::processEvents();
        }
        QTest::qWait(40);
        const QString fault = paints.Fault(QStringLiteral("%1 steps").arg(steps));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // --- File commands ----------------------------------------------------------------------

    void newDocumentsAreNumbered() {
        auto app = StartedApp();
        app->OnFileNew();
        // Closes Kivra2. The next document becomes Kivra3, so a number is not handed out again
        // when its document goes.
        CloseFrameOf(*app, *app->Documents()[1]);
        app->OnFileNew();
        QStringList titles;
        for (const auto& doc : app->Documents())
            titles << QString::fromStdString(doc->Title());
        QCOMPARE(titles, (QStringList{"Kivra1", "Kivra3"}));
        QCOMPARE(app->Documents()[1]->m_nDemo, int(DEMO_HOMEWORK));
    }

    void saveWritesTheWorldFileAndTakesItsName() {
        auto app = StartedApp();
        QTemporaryDir dir;
        const QString path = dir.filePath("world.kiv");
        Write(path, "earlier contents");
        CKivraDoc& doc = *app->Documents()[0];
        QVERIFY(app->SaveDocument(doc, path));
        QCOMPARE(Contents(path), QByteArray::fromStdString(WorldFileText(doc)));
        QCOMPARE(QString::fromStdString(doc.Title()), QStringLiteral("world.kiv"));
        QCOMPARE(app->MainFrame()->FrameOf(doc)->windowTitle(), QStringLiteral("world.kiv[*]"));
        QCOMPARE(app->RecentFiles().Entries(), QStringList{QFileInfo(path).absoluteFilePath()});
    }

    // Embed Background is the document's choice: checked for the document that has it, obeyed
    // by Save, and an opened world that embedded its picture keeps it embedded.
    void embedBackgroundKeepsThePictureInTheWorldFile() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        QTemporaryDir dir;
        const QString bmp = dir.filePath("back.bmp");
        // The three parts of each colour differ, so a swapped colour order would show, and the one
        // odd pixel in the second of two rows would give away a picture turned upside down.
        MemoryBitmap picture;
        picture.Resize(3, 2);
        picture.SetColor(MakeColor(20, 140, 220));
        picture.Clear();
        picture.SetPixel(1, 1, MakeColor(250, 10, 0));
        QVERIFY(picture.SaveFile(bmp.toStdString()));
        CKivraDoc& doc = *app->Documents()[0];
        QVERIFY(doc.LoadBackground(bmp.toStdString()));

        QAction* embed = frame.Action(ID_EMBED_BACKGROUND);
        // Brings the action's state in line with the active document before it is read.
        frame.UpdateCommandUI();
        QVERIFY(embed->isEnabled() && embed->isCheckable() && !embed->isChecked());
        embed->trigger();
        QVERIFY(doc.m_bEmbedBackground && embed->isChecked());
        app->OnFileNew();
        QVERIFY(!embed->isChecked());  // the new document's own choice
        frame.MdiArea()->setActiveSubWindow(frame.FrameOf(doc));
        QVERIFY(embed->isChecked());

        const QString path = dir.filePath("world.kiv");
        QVERIFY(app->SaveDocument(doc, path));
        QVERIFY(Contents(path).contains("\"png\": \""));
        // With the picture file gone, the copy opened below can get its background only from
        // inside the world file.
        QVERIFY(QFile::remove(bmp));
        const QString copy = dir.filePath("copy.kiv");  // the saved one is open already
        QVERIFY(QFile::copy(path, copy));
        CKivraDoc* opened = app->OpenDocumentFile(copy);
        QVERIFY(opened && opened != &doc);
        QVERIFY(opened->m_bEmbedBackground && embed->isChecked());
        const Bitmap& mine = *doc.m_pBackground->Picture();
        const Bitmap& theirs = *opened->m_pBackground->Picture();
        QCOMPARE(theirs.Width(), mine.Width());
        QCOMPARE(theirs.Height(), mine.Height());
        // The sizes are compared first because std::equal reads as many pixels from theirs as mine
        // has in a row; a narrower picture would be read past its end.
        for (int y = 0; y < mine.Height(); ++y)
            QVERIFY(std::equal(mine.Row32(y), mine.Row32(y) + mine.Width(), theirs.Row32(y)));

        // Unchecked, Save names the file again (which is gone now: the file then says so).
        embed->trigger();
        // The opened copy is the active document, so the command changes its choice and not that
        // of doc.
        QVERIFY(!opened->m_bEmbedBackground && !embed->isChecked());
        QVERIFY(app->SaveDocument(*opened, copy));
        QVERIFY(!Contents(copy).contains("\"png\""));
    }

    void saveIntoAMissingFolderFails() {
        auto app = StartedApp();
        // Collects the warnings, so that their number, caption and text can be compared.
        WarningCapture warnings;
        CKivraDoc& doc = *app->Documents()[0];
        QVERIFY(!app->SaveDocument(doc, QStringLiteral("/nonexistent-folder/x.kiv")));
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        // The design's text, then the file it is about.
        QCOMPARE(warnings.entries[0].caption, std::string(kFrameworkCaption));
        QCOMPARE(warnings.entries[0].text,
                 std::string(kFailedToSaveText) + "\n/nonexistent-folder/x.kiv");
        // A failed save must not rename the document: it keeps the title it started with.
        QCOMPARE(QString::fromStdString(doc.Title()), QStringLiteral("Kivra1"));
    }

    void openingAFileThatIsNoWorldSaysSoAndOpensNothing() {
        auto app = StartedApp();
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        Write(path, "not a world at all");
        WarningCapture warnings;
        QVERIFY(!app->OpenDocumentFile(path));
        QCOMPARE(app->Documents().size(), std::size_t(1));
        // Opening raises two warnings. The first carries the world file caption and begins with
        // the path; the second is only counted.
        QCOMPARE(warnings.entries.size(), std::size_t(2));
        QCOMPARE(warnings.entries[0].caption, std::string(kWorldFileCaption));
        QVERIFY(QString::fromStdString(warnings.entries[0].text).startsWith(path));
        // The rejected file keeps its contents.
        QCOMPARE(Contents(path), QByteArray("not a world at all"));
    }

    void openingAnEmptyFileMakesADefaultWorld() {
        auto app = StartedApp();
        QTemporaryDir dir;
        const QString path = dir.filePath("old.kiv");
        // An empty file is accepted as a world, unlike the text file above. Other tests here use
        // empty files as the shortest valid input.
        Write(path, "");
        CKivraDoc* doc = app->OpenDocumentFile(path);
        QVERIFY(doc);
        QCOMPARE(app->Documents().size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(doc->Title()), QStringLiteral("old.kiv"));
        QCOMPARE(doc->m_nDemo, int(DEMO_HOMEWORK));
        QCOMPARE(doc->m_world.runSpeed, 0.2);
        // The same file again: its window comes forward, no second document.
        app->OnFileNew();
        // The same pointer comes back and the count stays at three: the first document, the opened
        // one and the new one.
        QCOMPARE(app->OpenDocumentFile(path), doc);
        QCOMPARE(app->Documents().size(), std::size_t(3));
        QCOMPARE(&app->MainFrame()->ActiveFrame()->Document(), doc);
    }

    void openingAMissingFileFails() {
        auto app = StartedApp();
        WarningCapture warnings;
        QVERIFY(!app->OpenDocumentFile(QStringLiteral("/nonexistent-folder/gone.kiv")));
        QCOMPARE(app->Documents().size(), std::size_t(1));
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        QCOMPARE(warnings.entries[0].caption, std::string(kFrameworkCaption));
        QCOMPARE(warnings.entries[0].text,
                 std::string(kFailedToOpenText) + "\n/nonexistent-folder/gone.kiv");
    }

    // The document dialogs offer the world files first, "Kivra Worlds (*.kivra)", then "All
    // Files (*.*)", which lists every file: names without an extension (worlds saved before
    // they had one) too.
    void documentDialogsListEveryFile_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("Open") << false;
        QTest::newRow("Save As") << true;
    }
    void documentDialogsListEveryFile() {
        QFETCH(bool, saving);
        auto app = StartedApp();
        QTemporaryDir dir;
        for (const char* name : {"Kivra1", "a.kiv", "B.BMP", "w.kivra"})
            Write(dir.filePath(QString::fromLatin1(name)), "");
        bool checked = false;
        InsideNextFileDialog([&](QFileDialog& dialog) {
            QCOMPARE(ShownFilters(dialog),
                     (QStringList{"Kivra Worlds (*.kivra)", "All Files (*.*)"}));
            dialog.setDirectory(dir.path());
            QTRY_COMPARE(ListedNames(dialog), (QStringList{"w.kivra"}));
            PickFilter(dialog, 1);
            QTRY_COMPARE(ListedNames(dialog), (QStringList{"a.kiv", "B.BMP", "Kivra1", "w.kivra"}));
            checked = true;
        });
        if (saving)
            app->OnFileSaveAs();
        else
            app->OnFileOpen();
        QVERIFY(checked);
        QCOMPARE(QString::fromStdString(app->Documents()[0]->Title()), QStringLiteral("Kivra1"));
    }

    // Save As proposes the title with ".kivra"; a name typed without an extension gets it, one
    // typed with another keeps it, and a world file without the extension still opens.
    void saveAsProposesAndAddsTheWorldExtension_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("as proposed") << ""
                                     << "Kivra1.kivra";
        QTest::newRow("no extension") << "garden"
                                      << "garden.kivra";
        QTest::newRow("its own extension") << "garden.world"
                                           << "garden.world";
    }
    void saveAsProposesAndAddsTheWorldExtension() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        auto app = StartedApp();
        QTemporaryDir dir;
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                proposed = name->text();
                if (!typed.isEmpty())
                    name->setText(typed);
            }
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QVERIFY(app->OnFileSaveAs());
        QCOMPARE(proposed, QStringLiteral("Kivra1.kivra"));
        QVERIFY2(QFile::exists(dir.filePath(saved)), qPrintable(saved));
        // Without the extension, a world file opens all the same.
        QVERIFY(QFile::copy(dir.filePath(saved), dir.filePath("plain")));
        QVERIFY(app->OpenDocumentFile(dir.filePath("plain")));
        QCOMPARE(app->Documents().size(), std::size_t(2));
    }

    void closingAWindowClosesItsDocument() {
        auto app = StartedApp();
        app->OnFileNew();
        CKivraDoc* second = app->Documents()[1].get();
        Activate(*app, *second);
        app->OnFileClose();
        // Deletions asked for with deleteLater() normally wait for the event loop, which this test
        // does not enter, so they are carried out here before the documents are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(app->Documents().size(), std::size_t(1));
        // Only the address is compared: the document behind second may be gone by now.
        QVERIFY(app->Documents()[0].get() != second);
        // An idle round after the close would step a document that the loop still held.
        app->OnIdle();
    }

    // --- Recent files -----------------------------------------------------------------------

    void recentFilesSurviveARestart() {
        QTemporaryDir dir;
        QStringList paths;
        // Five files for a list that keeps four, so w0.kiv, the oldest, has to drop out.
        for (int i = 0; i < 5; ++i) {
            paths << dir.filePath(QStringLiteral("w%1.kiv").arg(i));
            Write(paths.last(), "");
        }
        {
            auto app = StartedApp();
            for (const QString& path : paths)
                QVERIFY(app->OpenDocumentFile(path));
        }
        auto app = StartedApp(false);
        // Newest first, four kept.
        const QStringList expected{paths[4], paths[3], paths[2], paths[1]};
        QCOMPARE(app->RecentFiles().Entries(), expected);
        // Indices count from 0 but the shown numbers from 1, with the ampersand making the digit
        // the menu's access key. The stored keys start at File1 too.
        QCOMPARE(app->RecentFiles().MenuText(0), QStringLiteral("&1 ") + paths[4]);
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        QCOMPARE(settings.value("Recent File List/File1").toString(), paths[4]);
        // Choosing an entry opens that file.
        app->OnOpenRecentFile(3);
        // Index 3 in the list w4, w3, w2, w1 is w1.kiv. Opening it also moves it to the front.
        QCOMPARE(app->Documents().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(app->Documents()[0]->Title()), QStringLiteral("w1.kiv"));
        QCOMPARE(app->RecentFiles().Entries().first(), paths[1]);
    }

    void aRecentFileThatIsGoneLeavesTheList() {
        QTemporaryDir dir;
        const QString path = dir.filePath("soon-gone.kiv");
        Write(path, "");
        auto app = StartedApp(false);
        QVERIFY(app->OpenDocumentFile(path));
        // The document must be closed first: a file that is still open would only have its window
        // brought forward, and its absence would go unnoticed.
        CloseFrameOf(*app, *app->Documents()[0]);
        QFile::remove(path);
        WarningCapture warnings;
        app->OnOpenRecentFile(0);
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        QVERIFY(app->RecentFiles().Entries().isEmpty());
    }

    // --- Command line -----------------------------------------------------------------------

    void commandLine_data() {
        using A = KivraCommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("printer");
        QTest::newRow("none") << QStringList{} << A::NewDocument << ""
                              << "";
        QTest::newRow("file") << QStringList{"a.kiv"} << A::OpenFile << "a.kiv"
                              << "";
        QTest::newRow("print") << QStringList{"/p", "a.kiv"} << A::PrintFile << "a.kiv"
                               << "";
        QTest::newRow("print, upper case, dash")
            << QStringList{"-P", "a.kiv"} << A::PrintFile << "a.kiv"
            << "";
        QTest::newRow("print to") << QStringList{"/pt", "a.kiv", "Laser"} << A::PrintFileTo
                                  << "a.kiv"
                                  << "Laser";
        QTest::newRow("print to, no printer")
            << QStringList{"/pt", "a.kiv"} << A::PrintFile << "a.kiv"
            << "";
        QTest::newRow("print, no file") << QStringList{"/p"} << A::Error << ""
                                        << "";
        QTest::newRow("absolute path") << QStringList{"/tmp/p"} << A::OpenFile << "/tmp/p"
                                       << "";
        QTest::newRow("print an absolute path")
            << QStringList{"/P", "/tmp/a.kiv"} << A::PrintFile << "/tmp/a.kiv"
            << "";
        QTest::newRow("unknown switch") << QStringList{"-x", "a.kiv"} << A::Error << ""
                                        << "";
        QTest::newRow("unknown long switch") << QStringList{"--bogus"} << A::Error << ""
                                             << "";
        QTest::newRow("help wins over an unknown switch")
            << QStringList{"--bogus", "--help"} << A::Help << ""
            << "";
        QTest::newRow("help") << QStringList{"--help"} << A::Help << ""
                              << "";
        QTest::newRow("help, short, after a file") << QStringList{"a.kiv", "-h"} << A::Help << ""
                                                   << "";
        QTest::newRow("help wins over print")
            << QStringList{"/p", "a.kiv", "--HELP"} << A::Help << ""
            << "";
        QTest::newRow("version") << QStringList{"--version"} << A::Version << ""
                                 << "";
        QTest::newRow("print to a PDF file")
            << QStringList{"/pt", "a.kiv", "out.PDF"} << A::PrintFileTo << "a.kiv"
            << "out.PDF";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(KivraCommandLine::Action, action);
        QFETCH(QString, file);
        QFETCH(QString, printer);
        const KivraCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.printer, printer);
    }

    // The usage and the version on standard output, exit 0, without a display to connect to.
    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << "--help"
                                << "usage: kivra [FILE]\n";
        QTest::newRow("-h") << "-h"
                            << "usage: kivra [FILE]\n";
        QTest::newRow("--version") << "--version"
                                   << "kivra 1.0.0.1\n";
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QString, word);
        QFETCH(QString, start);
        QProcess kivra;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With both display variables gone and the xcb platform demanded, starting the GUI would
        // fail. A clean exit therefore shows that these words are answered before that.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The child process reads its settings from the test's folder, not from those of the user
        // who runs the tests.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_->Path());
        kivra.setProcessEnvironment(environment);
        kivra.start(QStringLiteral(KIVRA_PROGRAM), {word});
        QVERIFY(kivra.waitForFinished(20000));
        // Checked before the exit code, which means something only after a normal exit.
        QCOMPARE(kivra.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kivra.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(kivra.readAllStandardOutput());
        QVERIFY2(out.startsWith(start), qPrintable(out));
        QCOMPARE(kivra.readAllStandardError(), QByteArray());
    }

    // What goes wrong on the command line is said on standard error, and the program ends at
    // once: 2 for a line it cannot take (with the usage), 1 for a world that cannot be opened
    // or a page that cannot be written. Offscreen no box could be seen, and without a display
    // printing needs none.
    void commandLineFailuresEndWithAStatusAndAMessage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");  // "none": no display at all
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown switch") << QStringList{"--bogus"} << "offscreen" << 2
                                        << "kivra: unknown option '--bogus'\nusage: kivra";
        QTest::newRow("print without its file")
            << QStringList{"/p"} << "offscreen" << 2 << "kivra: option '/p' needs a world FILE\n";
        QTest::newRow("unknown switch, no display")
            << QStringList{"-x", "WORLD"} << "none" << 2 << "kivra: unknown option '-x'";
        QTest::newRow("print a missing world")
            << QStringList{"/pt", "missing.json", "x.pdf"} << "offscreen" << 1
            << "Failed to open document.\nmissing.json";
        QTest::newRow("print into a missing folder")
            << QStringList{"/pt", "WORLD", "/no/such/dir/x.pdf"} << "offscreen" << 1
            << "Failed to print document.\n/no/such/dir/x.pdf";
        QTest::newRow("print a missing world, no display")
            << QStringList{"/pt", "missing.json", "x.pdf"} << "none" << 1
            << "Failed to open document.\nmissing.json";
        QTest::newRow("print, no display")
            << QStringList{"/pt", "WORLD", "x.pdf"} << "none" << 0 << "";
    }
    void commandLineFailuresEndWithAStatusAndAMessage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        Write(dir.filePath("WORLD"), "");
        QProcess kivra;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (platform != "none")
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_->Path());
        kivra.setProcessEnvironment(environment);
        kivra.setWorkingDirectory(dir.path());
        kivra.start(QStringLiteral(KIVRA_PROGRAM), arguments);
        const bool ended = kivra.waitForFinished(10000);
        if (!ended)
            kivra.kill();
        QVERIFY2(ended, "kivra did not end within 10 s");
        QCOMPARE(kivra.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromLocal8Bit(kivra.readAllStandardError());
        QCOMPARE(kivra.exitCode(), status);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(kivra.readAllStandardOutput(), QByteArray());
        if (status == 0)
            QVERIFY(Contents(dir.filePath("x.pdf")).startsWith("%PDF"));
    }

    // The About box names the release --version gives, beside the program's own title.
    void aboutShowsTheProgramsVersion() {
        auto app = StartedApp();
        QString shown;
        QTimer::singleShot(0, app->MainFrame(), [&shown] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* about = qobject_cast<QDialog*>(w); about && about->isVisible()) {
                    if (auto* label = about->findChild<QLabel*>("programVersion"))
                        shown = label->text();
                    about->accept();
                }
            }
        });
        app->OnAppAbout();
        QCOMPARE(shown, QStringLiteral("Program version %1").arg(ProgramVersion()));
        QCOMPARE(ProgramVersion(), QStringLiteral("1.0.0.1"));
        QCOMPARE(app->MainFrame()->windowTitle().left(27),
                 QStringLiteral("Kivra Version 5, April 1997"));
    }

    // kivra /pt WORLD NAME.pdf writes the page File > Print makes into a one-page PDF file and
    // exits 0: the sprites of the new world (the face, the earths, the UFOs) show on it.
    void printingToAPdfFileFromTheCommandLine() {
        QTemporaryDir dir;
        const QString world = dir.filePath("WORLD");
        // An empty file opens as the default world, whose sprites are looked for on the page.
        Write(world, "");
        const QString pdf = dir.filePath("out.pdf");
        QProcess kivra;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_->Path());
        kivra.setProcessEnvironment(environment);
        // The world and the PDF are given as bare names, so both must be resolved against the
        // working directory.
        kivra.setWorkingDirectory(dir.path());
        kivra.start(QStringLiteral(KIVRA_PROGRAM),
                    {QStringLiteral("/pt"), QStringLiteral("WORLD"), QStringLiteral("out.pdf")});
        QVERIFY(kivra.waitForFinished(30000));
        QCOMPARE(kivra.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kivra.exitCode(), 0);
        QCOMPARE(PageCount(Contents(pdf)), 1);

        const int dpi = 150;
        const QImage page = RenderPdfPage(pdf, dpi);
        QVERIFY2(!page.isNull(), "pdftoppm could not render the page");
        // More than 0.2 percent of the page must be other than white, which rules out a blank page
        // before single colours are sought.
        QVERIFY(NotWhiteShare(page, page.rect()) > 0.002);
        // Needed in this process as well: what the child registered does not reach the pictures
        // loaded here for comparison.
        RegisterKivraResources();
        const SpritePictureSet sprites;
        for (const TransparentBitmap* picture :
             {&sprites.Face(), &sprites.Earth(), &sprites.Ufo()}) {
            const std::vector<QColor> main = MainColors(*picture, picture->GetPixel(0, 0), 1, 1);
            QCOMPARE(int(main.size()), 1);
            // Looks for the sprite's main colour, not its exact shape: ten pixels near that colour
            // are enough, which leaves room for scaling and smoothing on the page.
            QVERIFY2(PixelsNear(page, page.rect(), main[0], 24) >= 10, qPrintable(main[0].name()));
        }
    }

    // Printing from the command line in this process, as the program does it, where the boxes
    // can be read: an upper-case ".PDF" is a PDF file too; a PDF file that cannot be written
    // gets "Failed to print document." with its name, exit status 1, and no file.
    void printingToAPdfFileThatCannotBeWritten() {
        QTemporaryDir dir;
        const QString world = dir.filePath("WORLD");
        Write(world, "");
        RegisterKivraResources();
        {
            // The scope removes the first application and its warnings before the failing run, so
            // the two don't mix.
            WarningCapture warnings;
            CKivraApp app;
            app.StopIdleLoop();
            // False does not mean failure here: the printing is done and no main window is wanted.
            // Success shows in the exit code, 0 here and 1 in the failing run below.
            QVERIFY(!app.InitInstance({"/PT", world, dir.filePath("OUT.PDF")}));
            QCOMPARE(app.ExitCode(), 0);
            QVERIFY(warnings.entries.empty());
            QVERIFY(Contents(dir.filePath("OUT.PDF")).startsWith("%PDF"));
            QVERIFY(!app.MainFrame()->isVisible());
        }
        WarningCapture warnings;
        CKivraApp app;
        app.StopIdleLoop();
        // The folder does not exist, so the file cannot be created.
        const QString unwritable = dir.filePath("no-such-folder/out.pdf");
        QVERIFY(!app.InitInstance({"/pt", world, unwritable}));
        QCOMPARE(app.ExitCode(), 1);
        QCOMPARE(warnings.entries.size(), std::size_t(1));
        QCOMPARE(warnings.entries[0].caption, std::string(kFrameworkCaption));
        QCOMPARE(warnings.entries[0].text,
                 std::string(kFailedToPrintText) + "\n" + unwritable.toStdString());
        QVERIFY(!QFile::exists(unwritable));
    }

    void commandLineFileOpensTitledWorld() {
        QTemporaryDir dir;
        const QString path = dir.filePath("start.kiv");
        Write(path, "");
        RegisterKivraResources();
        CKivraApp app;
        app.StopIdleLoop();
        // True, unlike the printing runs: the application is to go on running, with its frame
        // visible.
        QVERIFY(app.InitInstance({path}));
        QCOMPARE(app.Documents().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(app.Documents()[0]->Title()), QStringLiteral("start.kiv"));
        QVERIFY(app.MainFrame()->isVisible());
    }

  private:
    // Held only while a test runs. The tests that start the program also take its path for the
    // child's configuration folder.
    std::unique_ptr<TestSettings> settings_;
};

// Supplies main() with the QApplication that the widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(KivraAppTest)
#include "kivra_app_test.moc"
