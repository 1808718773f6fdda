#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

#include "common/memory_bitmap.h"
#include "common/picture_format.h"
#include "kivra/document/view_fit.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/params_dlg.h"
#include "kivra/shell/recent_file_list.h"
#include "kivra/shell/score_dlg.h"
#include "kivra/world/demo_worlds.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/shell/shell_test_support.h"
#include "tests/support/file_dialog_probe.h"

namespace {

// The visible entries of a menu; a separator is "-".
QStringList Items(QMenu* menu) {
    // Hidden actions are left out, so the list is what a user would see, in menu order.
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return items;
}

// The bar holds hidden menus as well, so visibility decides which menu set counts as shown.
QStringList VisibleMenus(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions()) {
        if (action->isVisible())
            titles << action->text();
    }
    return titles;
}

// A hidden menu with the wanted title is passed over; null when no visible one has it.
QMenu* VisibleMenu(QMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

const QString kMainTitle = QStringLiteral("Kivra Version 5, April 1997");

// Why a child window does not show its picture at a useful size (at least a third of the MDI
// area each way, the whole frame inside the area); empty when it does.
QString NotUseful(CMainFrame& frame, CChildFrame* child) {
    // The viewport is the part of the MDI area that child windows lie in, and child geometry is
    // relative to it.
    const QSize area = frame.MdiArea()->viewport()->size();
    const QSize view = child->View()->size();
    // Built before the checks so that either failure message carries all the numbers.
    const QString sizes = QStringLiteral("frame %1,%2 %3x%4, view %5x%6, area %7x%8")
                              .arg(child->x())
                              .arg(child->y())
                              .arg(child->width())
                              .arg(child->height())
                              .arg(view.width())
                              .arg(view.height())
                              .arg(area.width())
                              .arg(area.height());
    // The whole frame has to be inside; one pixel over any edge is a fault.
    if (!QRect(QPoint(0, 0), area).contains(child->geometry()))
        return QStringLiteral("outside the area: ") + sizes;
    // Integer division rounds the limit down: in an area 800 wide, a view 266 wide still passes.
    if (view.width() < area.width() / 3 || view.height() < area.height() / 3)
        return QStringLiteral("too small: ") + sizes;
    return QString();
}

}  // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

  private slots:
    // Made before any application starts, so that no test reads places or options saved by
    // another.
    void init() { settings_ = std::make_unique<TestSettings>(); }
    void cleanup() { settings_.reset(); }

    void menus_data() {
        QTest::addColumn<bool>("documentOpen");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        const QStringList shortBar{"&File", "&View", "&Help"};
        const QStringList fullBar{"&File", "&Edit",     "&View",   "&Fit",
                                  "&Demo", "&Controls", "&Window", "&Help"};
        QTest::newRow("no document: File")
            << false << shortBar << "&File"
            << QStringList{"&New", "&Open...",    "-", "P&rint Setup...",
                           "-",    "Recent File", "-", "E&xit"};
        QTest::newRow("no document: View")
            << false << shortBar << "&View"
            << QStringList{"&Toolbar", "&Status Bar", "-", "&Pace", "-", "Plot..."};
        QTest::newRow("no document: Help")
            << false << shortBar << "&Help" << QStringList{"&About Kivra..."};
        QTest::newRow("document: File") << true << fullBar << "&File"
                                        << QStringList{"&New",
                                                       "&Open...",
                                                       "&Close",
                                                       "&Save",
                                                       "Save &As...",
                                                       "E&mbed Background",
                                                       "-",
                                                       "Load Background  *.BMP",
                                                       "Save Screen Bitmap",
                                                       "Record Animation...",
                                                       "Export Measurements...",
                                                       "-",
                                                       "&Print...",
                                                       "Print Pre&view",
                                                       "P&rint Setup...",
                                                       "-",
                                                       "&Pause",
                                                       "S&tep",
                                                       "Step &Back",
                                                       "-",
                                                       "Recent File",
                                                       "-",
                                                       "E&xit"};
        QTest::newRow("document: Edit")
            << true << fullBar << "&Edit"
            << QStringList{"&Undo",  "&Redo",   "-", "Cu&t",       "&Copy",
                           "&Paste", "&Delete", "-", "&Edit Mode", "Critter &Properties..."};
        QTest::newRow("document: Fit")
            << true << fullBar << "&Fit"
            << QStringList{"&Vary Background Size To Fit Window",
                           "Fixed Background Size, &Clip To Window",
                           "Fixed Background Size, &Squeeze Image Into Window"};
        QTest::newRow("document: Demo")
            << true << fullBar << "&Demo"
            << QStringList{"&Mixed", "&Gravity", "Pendulum And Magnets", "&Chase", "Homework"};
        QTest::newRow("document: Controls")
            << true << fullBar << "&Controls"
            << QStringList{"Params...", "Score...", "-", "&Tracking"};
        QTest::newRow("document: Window")
            << true << fullBar << "&Window"
            << QStringList{"&Cascade", "&Tile", "&Arrange Icons", "-", "&1 Kivra1"};
    }
    void menus() {
        QFETCH(bool, documentOpen);
        QFETCH(QStringList, menus);
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        auto app = StartedApp(documentOpen);
        QMenuBar* bar = app->MainFrame()->menuBar();
        QCOMPARE(VisibleMenus(bar), menus);
        QMenu* shown = VisibleMenu(bar, menu);
        QVERIFY(shown);
        emit shown->aboutToShow();
        QCOMPARE(Items(shown), items);
    }

    // Looked at right after start, with a document open and nothing done in it yet.
    void editCommandsAreDisabled() {
        auto app = StartedApp();
        for (int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
            QVERIFY(!app->MainFrame()->Action(id)->isEnabled());
    }

    void shortcuts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("keys");
        QTest::newRow("new") << int(ID_FILE_NEW) << "Ctrl+N";
        QTest::newRow("open") << int(ID_FILE_OPEN) << "Ctrl+O";
        QTest::newRow("save") << int(ID_FILE_SAVE) << "Ctrl+S";
        QTest::newRow("print") << int(ID_FILE_PRINT) << "Ctrl+P";
        QTest::newRow("undo") << int(ID_EDIT_UNDO) << "Ctrl+Z; Alt+Backspace";
        QTest::newRow("cut") << int(ID_EDIT_CUT) << "Ctrl+X; Shift+Del";
        QTest::newRow("copy") << int(ID_EDIT_COPY) << "Ctrl+C; Ctrl+Ins";
        QTest::newRow("paste") << int(ID_EDIT_PASTE) << "Ctrl+V; Shift+Ins";
        QTest::newRow("next window") << int(ID_NEXT_PANE) << "F6";
        QTest::newRow("previous window") << int(ID_PREV_PANE) << "Shift+F6";
        QTest::newRow("step") << int(ID_STEP) << ".";
        QTest::newRow("step back") << int(ID_STEP_BACK) << ",";
        QTest::newRow("pause") << int(ID_PAUSE) << "Space; P";
        QTest::newRow("close") << int(ID_FILE_CLOSE) << "Ctrl+W";
        QTest::newRow("exit") << int(ID_APP_EXIT) << "Ctrl+Q";
    }

    // The keys act wherever the focus is in the frame: in the view, on the toolbar, with no
    // widget focused. Space and P pause and resume, Ctrl+W closes the active document, Ctrl+Q
    // quits.
    void keysActWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("view") << "view";
        QTest::newRow("main frame") << "frame";
    }
    void keysActWhereverTheFocusIs() {
        QFETCH(QString, focus);
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        CKivraDoc& doc = *app->Documents()[0];
        QWidget* target = &frame;
        if (focus == "view") {
            target = ViewOf(*app, doc);
            target->setFocus();
        } else {
            frame.setFocus();
        }
        QTest::keyClick(target, Qt::Key_Space);
        QVERIFY(!doc.m_bRunning);
        QTest::keyClick(target, Qt::Key_P);
        QVERIFY(doc.m_bRunning);
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(app->Documents().empty());
        QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!frame.isVisible());
    }

    // Tracking shows: a checked item of the Controls menu and "Tracking" in the status bar. The
    // click that only brings a window to the front (focusing its view) leaves tracking as it
    // was; a click into the focused view turns it on and off.
    void trackingIsShownAndAFocusingClickLeavesIt() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        CKivraDoc& first = *app->Documents()[0];
        CKivraView* firstView = ViewOf(*app, first);
        firstView->setFocus();
        QVERIFY(firstView->hasFocus());
        QTest::mouseClick(firstView, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(firstView->m_bTracking);
        QVERIFY(frame.Action(ID_TRACKING)->isChecked());
        QVERIFY(frame.TrackingPane()->isVisibleTo(&frame));
        frame.Action(ID_TRACKING)->trigger();
        QVERIFY(!firstView->m_bTracking);
        QVERIFY(!frame.TrackingPane()->isVisibleTo(&frame));

        CKivraDoc* second = app->OnFileNew();
        CKivraView* secondView = ViewOf(*app, *second);
        secondView->setFocus();
        QTest::mouseClick(firstView, Qt::LeftButton, {}, QPoint(30, 30));  // brings it back
        QVERIFY(firstView->hasFocus());
        QVERIFY(!firstView->m_bTracking);
        QTest::mouseClick(firstView, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(firstView->m_bTracking);
        QVERIFY(frame.Action(ID_TRACKING)->isChecked());
    }
    void shortcuts() {
        QFETCH(int, id);
        QFETCH(QString, keys);
        auto app = StartedApp();
        QStringList found;
        for (const QKeySequence& key : app->MainFrame()->Action(id)->shortcuts())
            found << key.toString();
        QCOMPARE(found.join(QStringLiteral("; ")), keys);
    }

    void toolbarButtons() {
        auto app = StartedApp();
        QStringList tips;
        // Separators are written as "-", so the grouping of the buttons is checked along with
        // their order.
        for (QAction* action : app->MainFrame()->ToolBar()->actions())
            tips << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
        QCOMPARE(tips, (QStringList{"New", "Open", "Save", "-", "Cut", "Copy", "Paste", "-", "Edit",
                                    "-", "Print", "About"}));
        QVERIFY(app->MainFrame()->ToolBar()->isMovable());
    }

    // The program icon is the sun: opaque in the middle, transparent in the corner.
    void programIcon() {
        auto app = StartedApp();
        // The middle is found from the image's own size, as an icon need not supply exactly the
        // size asked for.
        const QImage icon = app->MainFrame()->windowIcon().pixmap(32, 32).toImage();
        QVERIFY(!icon.isNull());
        QCOMPARE(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255);
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }

    void statusBarPanes() {
        auto app = StartedApp();
        QStringList panes;
        for (QLabel* label : app->MainFrame()->statusBar()->findChildren<QLabel*>())
            panes << label->text();
        QCOMPARE(panes, (QStringList{"Ready", "Tracking", "CAP", "NUM", "SCRL"}));
        QVERIFY(!app->MainFrame()->TrackingPane()->isVisibleTo(app->MainFrame()));
    }

    void viewMenuTogglesTheBars() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        // Both bars are visible at first, so one trigger of each hides them.
        frame.Action(ID_VIEW_TOOLBAR)->trigger();
        frame.Action(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(!frame.ToolBar()->isVisible());
        QVERIFY(!frame.statusBar()->isVisible());
        // Brings the check marks in line with the present state; it is called before each look at
        // isChecked.
        frame.UpdateCommandUI();
        QVERIFY(!frame.Action(ID_VIEW_TOOLBAR)->isChecked());
        // The same action shows the bar again.
        frame.Action(ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(frame.ToolBar()->isVisible());
    }

    void childWindowsOpenMaximized() {
        auto app = StartedApp();
        QVERIFY(app->MainFrame()->FrameOf(*app->Documents()[0])->isMaximized());
        // The first child is maximized when the second opens, and the new one must be maximized
        // too.
        CKivraDoc* second = app->OnFileNew();
        QVERIFY(app->MainFrame()->FrameOf(*second)->isMaximized());
    }

    // The check marks follow the active window's view and document.
    void checkMarksFollowTheActiveView() {
        auto app = StartedApp();
        app->OnFileNew();
        CKivraDoc& first = *app->Documents()[0];
        CKivraDoc& second = *app->Documents()[1];
        // All three changes go to the second document; the first keeps the starting state:
        // homework demo, vary mode, running.
        ViewOf(*app, second)->OnDemo(DEMO_CHASE);
        ViewOf(*app, second)->OnFit(FIT_CLIP);
        ViewOf(*app, second)->OnPause();
        CMainFrame& frame = *app->MainFrame();

        Activate(*app, second);
        frame.UpdateCommandUI();
        // The demo and fit values serve as command ids as well, so they find their own actions.
        QVERIFY(frame.Action(DEMO_CHASE)->isChecked());
        // Demos exclude each other in the menu: the mark has to leave the old entry as well as
        // reach the new one.
        QVERIFY(!frame.Action(DEMO_HOMEWORK)->isChecked());
        QVERIFY(frame.Action(FIT_CLIP)->isChecked());
        QVERIFY(frame.Action(ID_PAUSE)->isChecked());

        // Going back shows that the marks are read again from the active window and not just left
        // from the last command.
        Activate(*app, first);
        frame.UpdateCommandUI();
        QVERIFY(frame.Action(DEMO_HOMEWORK)->isChecked());
        QVERIFY(frame.Action(FIT_VARY_BACKGROUND)->isChecked());
        QVERIFY(!frame.Action(ID_PAUSE)->isChecked());
        // The maximized child's title is added to the main window's.
        QVERIFY(frame.windowTitle().contains(QStringLiteral("Kivra1")));
        QVERIFY(frame.windowTitle().startsWith(QStringLiteral("Kivra Version 5")));
    }

    void commandsGoToTheActiveView() {
        auto app = StartedApp();
        app->OnFileNew();
        CKivraDoc& first = *app->Documents()[0];
        CKivraDoc& second = *app->Documents()[1];
        // A new document becomes the active one, so the first has to be activated before the
        // commands are sent.
        Activate(*app, first);
        app->MainFrame()->Action(DEMO_GRAVITY)->trigger();
        app->MainFrame()->Action(ID_PAUSE)->trigger();
        QCOMPARE(first.m_nDemo, int(DEMO_GRAVITY));
        QVERIFY(!first.m_bRunning);
        // The other document keeps its demo and goes on running.
        QCOMPARE(second.m_nDemo, int(DEMO_HOMEWORK));
        QVERIFY(second.m_bRunning);
    }

    // Switching child windows points both dialogs at the new active view: the run speed shows
    // at once and Enter applies to that document only; the score follows on its next step.
    void dialogsFollowTheActiveChild() {
        auto app = StartedApp();
        app->OnFileNew();
        CKivraDoc& first = *app->Documents()[0];
        CKivraDoc& second = *app->Documents()[1];
        // Scores of opposite sign and different run speeds tell the documents apart in the
        // dialogs' fields.
        first.m_pCritters->Focus()->score = 100;
        second.m_pCritters->Focus()->score = -50;
        second.m_world.SetRunSpeed(-2.0);
        CMainFrame& frame = *app->MainFrame();
        CScoreDlg& score = frame.ScoreDlg();
        CParamsDlg& params = frame.ParamsDlg();
        Activate(*app, first);
        frame.Action(ID_SCORE)->trigger();
        frame.Action(ID_PARAMS)->trigger();
        QVERIFY(score.isVisible() && params.isVisible());
        QCOMPARE(score.ScoreField()->text(), QStringLiteral("100"));
        // The first document's speed was not set here; 0.2 is the one it starts with.
        QCOMPARE(params.RunSpeedField()->text(), QStringLiteral("0.2"));

        // Pairs the document to activate with the text its run speed must show.
        struct Switch {
            CKivraDoc* doc;
            const char* speed;
        };
        // Starts with the second document, as the first is already active, and ends on the first,
        // which the checks after the loop rely on.
        for (const Switch& to : {Switch{&second, "-2"}, Switch{&first, "0.2"}}) {
            Activate(*app, *to.doc);
            CKivraView* view = ViewOf(*app, *to.doc);
            QCOMPARE(score.m_pView.data(), view);
            QCOMPARE(params.m_pView.data(), view);
            QCOMPARE(params.RunSpeedField()->text(), QString::fromLatin1(to.speed));
            // The score field is refreshed by a step. The step may also change the score, so it is
            // compared with the document's present value and not with 100 or -50.
            app->OnIdle();
            QCOMPARE(score.ScoreField()->text(),
                     QString::number(to.doc->m_pCritters->Focus()->score));
        }
        // The first document is active again. Its score began at 100 and may have moved a little;
        // within 50 of that cannot be the other's, which began at -50, 150 away.
        QVERIFY(qAbs(score.ScoreField()->text().toInt() - 100) < 50);

        params.RunSpeedField()->setText(QStringLiteral("3"));
        // Return applies the field to the active document only, so the other one keeps -2.
        QTest::keyClick(params.RunSpeedField(), Qt::Key_Return);
        QCOMPARE(first.m_world.runSpeed, 3.0);
        QCOMPARE(second.m_world.runSpeed, -2.0);
    }

    // Every child after Window > Cascade shows its picture, each title bar below the one
    // before, whether the children were maximized or not, in every fit mode.
    void cascadeShowsEveryPicture_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("fit");
        QTest::newRow("maximized, vary") << true << int(FIT_VARY_BACKGROUND);
        QTest::newRow("maximized, squeeze") << true << int(FIT_SQUEEZE);
        QTest::newRow("normal, clip") << false << int(FIT_CLIP);
    }
    void cascadeShowsEveryPicture() {
        QFETCH(bool, maximized);
        QFETCH(int, fit);
        auto app = StartedApp();
        app->OnFileNew();
        app->OnFileNew();
        CMainFrame& frame = *app->MainFrame();
        // The mode is set on each child's own view, so the cascade starts from windows that were
        // already fitted.
        for (const auto& doc : app->Documents()) {
            CChildFrame* child = frame.FrameOf(*doc);
            if (!maximized)
                child->showNormal();
            child->View()->OnFit(fit);
        }
        frame.Action(ID_WINDOW_CASCADE)->trigger();
        // Lets resizes and layout requests that the cascade queued take effect before anything is
        // measured.
        QCoreApplication::processEvents();
        // Below any valid position, so a first child at y = 0 passes.
        int lastTop = -1;
        // The list comes in creation order by default, so each child is compared with the one
        // created before it.
        for (QMdiSubWindow* sub : frame.MdiArea()->subWindowList()) {
            auto* child = qobject_cast<CChildFrame*>(sub);
            // Cascading has to take the children out of the maximized state; otherwise they would
            // all fill the area.
            QVERIFY(!child->isMaximized() && !child->isMinimized());
            const QString fault = NotUseful(frame, child);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QVERIFY(child->y() > lastTop);
            lastTop = child->y();
        }
    }

    // A maximized child that is restored gets a frame of its own inside the area, with the
    // picture at a useful size (in Squeeze mode the frame hugs the picture).
    void aRestoredChildKeepsAUsefulSize_data() {
        QTest::addColumn<int>("fit");
        QTest::addColumn<int>("documents");
        QTest::newRow("vary, one") << int(FIT_VARY_BACKGROUND) << 1;
        QTest::newRow("clip, two") << int(FIT_CLIP) << 2;
        QTest::newRow("squeeze, one") << int(FIT_SQUEEZE) << 1;
        QTest::newRow("squeeze, three") << int(FIT_SQUEEZE) << 3;
    }
    void aRestoredChildKeepsAUsefulSize() {
        QFETCH(int, fit);
        QFETCH(int, documents);
        auto app = StartedApp();
        // Counts from 1 because StartedApp has already opened one document: for 3, two more are
        // made.
        for (int i = 1; i < documents; ++i)
            app->OnFileNew();
        CMainFrame& frame = *app->MainFrame();
        CChildFrame* child = frame.ActiveFrame();
        QVERIFY(child->isMaximized());
        // The fit is chosen while the child is still maximized, so the restored frame has to be
        // worked out afterwards.
        child->View()->OnFit(fit);
        QCoreApplication::processEvents();
        child->showNormal();
        // The restore is finished only after its queued events; measured earlier, the frame could
        // still have an interim size.
        QCoreApplication::processEvents();
        QVERIFY(!child->isMaximized());
        const QString fault = NotUseful(frame, child);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (fit == FIT_SQUEEZE)
            QCOMPARE(child->View()->size(), child->View()->m_rcImage.size());
        // Maximized and restored again: the same place.
        const QRect restored = child->geometry();
        child->showMaximized();
        QCoreApplication::processEvents();
        child->showNormal();
        QCoreApplication::processEvents();
        // Position and size both have to match, so a frame that drifts or shrinks on each round
        // fails.
        QCOMPARE(child->geometry(), restored);
    }

    // The main window's title names the active document: "- Kivra1" after the program's
    // title while the child is a window of its own, "- [Kivra1]" while it is maximized, the
    // program's title alone when no document is open ("[*]": where a modified one shows "*").
    void theTitleFollowsTheActiveDocument() {
        auto app = StartedApp();
        CKivraDoc* second = app->OnFileNew();
        CMainFrame& frame = *app->MainFrame();
        QCOMPARE(frame.windowTitle(), kMainTitle + QStringLiteral(" - [Kivra2[*]]"));
        frame.ActiveFrame()->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(frame.windowTitle(), kMainTitle + QStringLiteral(" - Kivra2[*]"));
        Activate(*app, *app->Documents()[0]);
        QCoreApplication::processEvents();
        QVERIFY(!frame.ActiveFrame()->isMaximized());
        QCOMPARE(frame.windowTitle(), kMainTitle + QStringLiteral(" - Kivra1[*]"));
        frame.ActiveFrame()->showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(frame.windowTitle(), kMainTitle + QStringLiteral(" - [Kivra1[*]]"));
        Activate(*app, *second);
        QCoreApplication::processEvents();
        QCOMPARE(frame.windowTitle(), kMainTitle + QStringLiteral(" - [Kivra2[*]]"));
        CloseFrameOf(*app, *second);
        CloseFrameOf(*app, *app->Documents()[0]);
        QCoreApplication::processEvents();
        QCOMPARE(frame.windowTitle(), kMainTitle + QStringLiteral("[*]"));
    }

    // The bitmap dialogs show the design's filters (Save Screen Bitmap PNG files beside them);
    // "BMP Files (*.BMP)" lists BMP files in either case, "All Files (*.*)" every file, names
    // without a dot too.
    void bitmapDialogsListTheFilesTheirFiltersName_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("Load Background")
            << int(ID_LOAD_BACKGROUND)
            << QStringList{"BMP Files (*.BMP)", "Pictures (*.BMP *.bmp *.PNG *.png)",
                           "All Files (*.*)"};
        QTest::newRow("Save Screen Bitmap")
            << int(ID_SAVE_SCREEN_BITMAP)
            << QStringList{"BMP Files (*.BMP)", "PNG Files (*.PNG)", "All Files (*.*)"};
    }
    void bitmapDialogsListTheFilesTheirFiltersName() {
        QFETCH(int, command);
        QFETCH(QStringList, filters);
        auto app = StartedApp();
        QTemporaryDir dir;
        for (const char* name : {"Kivra2", "a.bmp", "B.BMP", "c.txt", "d.Bmp", "e.png"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        bool checked = false;
        InsideNextFileDialog([&](QFileDialog& dialog) {
            QCOMPARE(ShownFilters(dialog), filters);
            QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("BMP Files (*.BMP)"));
            dialog.setDirectory(dir.path());
            QTRY_COMPARE(ListedNames(dialog), (QStringList{"a.bmp", "B.BMP", "d.Bmp"}));
            if (filters.contains(QStringLiteral("Pictures (*.BMP *.bmp *.PNG *.png)"))) {
                PickFilter(dialog, 1);
                QTRY_COMPARE(ListedNames(dialog),
                             (QStringList{"a.bmp", "B.BMP", "d.Bmp", "e.png"}));
            }
            PickFilter(dialog, int(filters.size()) - 1);
            QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("All Files (*.*)"));
            QTRY_COMPARE(ListedNames(dialog),
                         (QStringList{"a.bmp", "B.BMP", "c.txt", "d.Bmp", "e.png", "Kivra2"}));
            checked = true;
        });
        app->MainFrame()->Action(command)->trigger();
        QVERIFY(checked);
    }

    // Accepted with the name they start with, "*.BMP", the bitmap dialogs stay open and list the
    // BMP files: no file of that name is written or read.
    void bitmapDialogsTakeTheirStartingNameAsAFilter_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Load Background") << int(ID_LOAD_BACKGROUND);
        QTest::newRow("Save Screen Bitmap") << int(ID_SAVE_SCREEN_BITMAP);
    }
    void bitmapDialogsTakeTheirStartingNameAsAFilter() {
        QFETCH(int, command);
        auto app = StartedApp();
        QTemporaryDir dir;
        for (const char* name : {"a.bmp", "c.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        bool stayedOpen = false;
        QStringList listed;
        WarningCapture warnings;
        InsideNextFileDialog([&](QFileDialog& dialog) {
            dialog.setDirectory(dir.path());
            PickFilter(dialog, int(ShownFilters(dialog).size()) - 1);  // All Files
            QMetaObject::invokeMethod(&dialog, "accept");
            stayedOpen = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
            (void)QTest::qWaitFor([&] { return ListedNames(dialog) == QStringList{"a.bmp"}; });
            listed = ListedNames(dialog);
        });
        app->MainFrame()->Action(command)->trigger();
        QVERIFY(stayedOpen);
        QCOMPARE(listed, QStringList{"a.bmp"});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.bmp", "c.txt"}));
        QVERIFY(warnings.entries.empty());
    }

    // Files dropped on the main window: a world file (with or without its extension) opens as a
    // document, a picture (by its content, whatever its name) becomes the active document's
    // background, shown at once though the world is paused.
    void droppedFilesOpenAsWorldsOrBackgrounds() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        QTemporaryDir dir;
        const QString world = dir.filePath("garden.kivra");
        QVERIFY(app->SaveDocument(*app->Documents()[0], world));
        QVERIFY(QFile::copy(world, dir.filePath("old-world")));
        MemoryBitmap picture;
        picture.Resize(4, 3);
        picture.SetColor(MakeColor(10, 200, 30));
        picture.Clear();
        const QString png = dir.filePath("field.picture");
        QVERIFY(SavePicture(png.toStdString(), PictureFormat::kPng, picture.Picture()));

        const auto drop = [&frame](const QString& path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&frame, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&frame, &dropped);
            QVERIFY(dropped.isAccepted());
        };
        drop(dir.filePath("old-world"));
        QCOMPARE(app->Documents().size(), std::size_t(2));
        CKivraDoc& opened = *app->Documents()[1];
        QCOMPARE(QString::fromStdString(opened.Title()), QStringLiteral("old-world"));
        opened.SetRunning(false);
        drop(png);
        QCOMPARE(opened.m_pBackground->GetPixel(0, 0), MakeColor(10, 200, 30));
        // Shown at once: the world region holds the new picture but where the world's sprites
        // are (wherever the running world had taken them when it was saved).
        const PixelRect region = opened.WorldRegion();
        int samples = 0, shown = 0;
        for (int y = region.top; y < region.bottom; y += 16) {
            for (int x = region.left; x < region.right; x += 16, ++samples)
                shown += opened.m_pCanvas->GetPixel(x, y) == MakeColor(10, 200, 30);
        }
        QVERIFY(samples > 0);
        QVERIFY2(shown * 10 >= samples * 9,
                 qPrintable(QStringLiteral("%1 of %2 samples").arg(shown).arg(samples)));
        QCOMPARE(app->Documents()[0]->m_pBackground->GetPixel(0, 0), kWhite);
    }

    // Save Screen Bitmap asks before it replaces a file; No leaves the file as it was.
    void saveScreenBitmapAsksBeforeReplacingAFile() {
        auto app = StartedApp();
        QTemporaryDir dir;
        const QString path = dir.filePath("shot.bmp");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier picture");
        }
        QString question;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    question = box->text();
                    box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click()
                                                 : box->reject();
                }
                if (auto* still = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                    still->reject();
            });
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        app->MainFrame()->Action(ID_SAVE_SCREEN_BITMAP)->trigger();
        QVERIFY2(question.contains(QStringLiteral("shot.bmp")), qPrintable(question));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier picture"));
    }

    // A file that is no BMP file, chosen as the background: every message names it.
    void backgroundMessagesNameTheFile() {
        auto app = StartedApp();
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.BMP");
        {
            // The block closes the file, so its contents are written out before the dialog opens
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        // Made before the command, so that its entries include every warning the load gives.
        WarningCapture warnings;
        // Fires inside the file dialog's own event loop. The path is captured by value, so the
        // timer does not depend on this scope.
        QTimer::singleShot(0, [path] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(path);
                // accept is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        app->MainFrame()->Action(ID_LOAD_BACKGROUND)->trigger();
        // With no warning at all the loop below would pass without checking anything.
        QVERIFY(!warnings.entries.empty());
        for (const WarningCapture::Entry& entry : warnings.entries)
            QVERIFY2(QString::fromStdString(entry.text).endsWith(QStringLiteral("\n") + path),
                     entry.text.c_str());
    }

    // The Score and Parameters dialogs: a title bar with the close button only, as wide as
    // their titles need beside a window manager's icon and close button.
    void toolDialogsHaveACloseButtonOnlyAndRoomForTheirTitles() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.Action(ID_PARAMS)->trigger();
        frame.Action(ID_SCORE)->trigger();
        // Measured in bold, which a title bar may use, so that the width is enough for the wider
        // form.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The casts give the list a single element type, as the two dialogs are different classes.
        for (QDialog* dialog : {static_cast<QDialog*>(&frame.ScoreDlg()),
                                static_cast<QDialog*>(&frame.ParamsDlg())}) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            // Without the customize hint the window manager picks the buttons itself.
            QVERIFY(flags & Qt::CustomizeWindowHint);
            // Both the minimise and the maximise hint have to be off; the close hint below is
            // tested by itself.
            QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(flags & Qt::WindowTitleHint);
            QVERIFY(dialog->isVisible());
            // Three font heights are allowed for the icon and the close button: with a height of
            // 16, the dialog must be 48 wider than its title.
            QVERIFY2(dialog->width() >=
                         metrics.horizontalAdvance(dialog->windowTitle()) + 3 * metrics.height(),
                     qPrintable(dialog->windowTitle()));
            // Still the design's fixed size otherwise.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        }
    }

    // Opened for the first time, neither dialog covers the other or the main window's menu
    // bar, and both are wholly on the screen.
    void toolDialogsOpenApartAndClearOfTheMenuBar() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.Action(ID_PARAMS)->trigger();
        frame.Action(ID_SCORE)->trigger();
        // frameGeometry includes the title bar and borders, so an overlap of decorations counts as
        // well.
        const QRect params = frame.ParamsDlg().frameGeometry();
        const QRect score = frame.ScoreDlg().frameGeometry();
        // Mapped to screen coordinates, because the menu bar's own position is relative to the
        // main window.
        const QRect menuBar(frame.menuBar()->mapToGlobal(QPoint(0, 0)), frame.menuBar()->size());
        QVERIFY(!params.intersects(score));
        QVERIFY(!params.intersects(menuBar));
        QVERIFY(!score.intersects(menuBar));
        // The available area excludes panels such as a task bar, which is stricter than the whole
        // screen.
        const QRect screen = frame.screen()->availableGeometry();
        QVERIFY(screen.contains(params));
        QVERIFY(screen.contains(score));
    }

    // Each dialog reopens where the user left it: after Close, Escape or the close box, and in
    // the next run of the program (the places are in the settings).
    void toolDialogsReopenWhereTheyWereLeft() {
        // Two unlike places, so a dialog that took the other's position would be noticed.
        const QPoint paramsPlace(37, 210);
        const QPoint scorePlace(301, 150);
        {
            // The block is the first run of the program: the application is destroyed at its end,
            // while the settings stay for the second.
            auto app = StartedApp();
            CMainFrame& frame = *app->MainFrame();
            frame.Action(ID_PARAMS)->trigger();
            frame.Action(ID_SCORE)->trigger();
            frame.ParamsDlg().move(paramsPlace);
            frame.ScoreDlg().move(QPoint(250, 90));
            // Closes Parameters with the keyboard, while Score is closed through its handler
            // below, so two ways of closing are covered.
            QTest::keyClick(frame.ParamsDlg().RunSpeedField(), Qt::Key_Escape);
            QVERIFY(!frame.ParamsDlg().isVisible());
            frame.ScoreDlg().OnOK();
            // Reopened in the same run: the places must hold without a restart.
            frame.Action(ID_PARAMS)->trigger();
            frame.Action(ID_SCORE)->trigger();
            QCOMPARE(frame.ParamsDlg().pos(), paramsPlace);
            QCOMPARE(frame.ScoreDlg().pos(), QPoint(250, 90));
            // Moved again and left open as the program ends.
            frame.ScoreDlg().move(scorePlace);
        }
        // The second run has only the settings to go by.
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.Action(ID_PARAMS)->trigger();
        frame.Action(ID_SCORE)->trigger();
        QCOMPARE(frame.ParamsDlg().pos(), paramsPlace);
        // This move was made with the dialog open and never closed by hand, so ending the program
        // has to save it too.
        QCOMPARE(frame.ScoreDlg().pos(), scorePlace);
        // Reads the stored value directly, which fixes the key as well: renaming it would lose the
        // places users have saved.
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        QCOMPARE(settings.value("Window Places/Parameters").toPoint(), paramsPlace);
    }

    // Some window managers offer to minimise the dialogs whatever they ask for: the command
    // brings a minimised dialog back, where it was.
    void theCommandsBringAMinimisedDialogBack() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.Action(ID_PARAMS)->trigger();
        frame.Action(ID_SCORE)->trigger();
        for (int id : {ID_PARAMS, ID_SCORE}) {
            // A conditional needs one type for both branches, so each dialog is cast to the
            // QWidget they share.
            QWidget& dialog = id == ID_PARAMS ? static_cast<QWidget&>(frame.ParamsDlg())
                                              : static_cast<QWidget&>(frame.ScoreDlg());
            // Read before minimising, as the place the dialog must come back to.
            const QPoint place = dialog.pos();
            dialog.showMinimized();
            QVERIFY(dialog.isMinimized());
            // The dialog is already open, only minimised; the command must restore it and not
            // merely leave it as it is.
            frame.Action(id)->trigger();
            QVERIFY(!dialog.isMinimized());
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.pos(), place);
        }
    }

    // A place left on a screen that is no longer there (or beyond this one) is brought back
    // wholly onto the screen.
    void aRememberedPlaceOffTheScreenComesBack() {
        {
            // The settings object is destroyed at the end of the block, which writes the value
            // before the application starts and reads it.
            QSettings settings(kSettingsOrganization, kSettingsApplication);
            settings.setValue("Window Places/Score", QPoint(5000, -3000));
        }
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.Action(ID_SCORE)->trigger();
        // The frame, and not only the contents, must be on the screen, so the title bar can be
        // reached; where exactly is left open.
        QVERIFY(frame.screen()->availableGeometry().contains(frame.ScoreDlg().frameGeometry()));
    }

    void closingTheLastDocumentShowsTheShortMenu() {
        auto app = StartedApp();
        // Closes the only child window, which closes its document, while the application goes on
        // running.
        CloseFrameOf(*app, *app->Documents()[0]);
        QCOMPARE(VisibleMenus(app->MainFrame()->menuBar()),
                 (QStringList{"&File", "&View", "&Help"}));
    }

  private:
    // Outlives each application a test creates, so places saved as one ends can be read by the
    // next.
    std::unique_ptr<TestSettings> settings_;
};

// Runs the private slots in declaration order, a _data slot supplying the rows of its test; the
// moc file is included for the class defined above.
QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
