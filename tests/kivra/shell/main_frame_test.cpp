#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "kivra/shell/command_ids.h"
#include "kivra/shell/fit_mode.h"
#include "kivra/shell/params_dlg.h"
#include "kivra/shell/score_dlg.h"
#include "kivra/world/demo_worlds.h"
#include "tests/kivra/shell/shell_test_support.h"

namespace {

// The visible entries of a menu; a separator is "-".
QStringList Items(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return items;
}

QStringList VisibleMenus(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions()) {
        if (action->isVisible())
            titles << action->text();
    }
    return titles;
}

QMenu* VisibleMenu(QMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

}  // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

  private slots:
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
            << false << shortBar << "&View" << QStringList{"&Toolbar", "&Status Bar"};
        QTest::newRow("no document: Help")
            << false << shortBar << "&Help" << QStringList{"&About Kivra..."};
        QTest::newRow("document: File") << true << fullBar << "&File"
                                        << QStringList{"&New",
                                                       "&Open...",
                                                       "&Close",
                                                       "&Save",
                                                       "Save &As...",
                                                       "-",
                                                       "Load Background  *.BMP",
                                                       "Save Screen Bitmap",
                                                       "Record Animation...",
                                                       "-",
                                                       "&Print...",
                                                       "Print Pre&view",
                                                       "P&rint Setup...",
                                                       "-",
                                                       "&Pause",
                                                       "-",
                                                       "Recent File",
                                                       "-",
                                                       "E&xit"};
        QTest::newRow("document: Edit")
            << true << fullBar << "&Edit" << QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste"};
        QTest::newRow("document: Fit")
            << true << fullBar << "&Fit"
            << QStringList{"&Vary Background Size To Fit Window",
                           "Fixed Background Size, &Clip To Window",
                           "Fixed Background Size, &Squeeze Image Into Window"};
        QTest::newRow("document: Demo")
            << true << fullBar << "&Demo"
            << QStringList{"&Mixed", "&Gravity", "Pendulum And Magnets", "&Chase", "Homework"};
        QTest::newRow("document: Controls")
            << true << fullBar << "&Controls" << QStringList{"Params...", "Score..."};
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
        for (QAction* action : app->MainFrame()->ToolBar()->actions())
            tips << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
        QCOMPARE(tips, (QStringList{"New", "Open", "Save", "-", "Cut", "Copy", "Paste", "-",
                                    "Print", "About"}));
        QVERIFY(app->MainFrame()->ToolBar()->isMovable());
    }

    // The program icon is the sun: opaque in the middle, transparent in the corner.
    void programIcon() {
        auto app = StartedApp();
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
        QCOMPARE(panes, (QStringList{"Ready", "CAP", "NUM", "SCRL"}));
    }

    void viewMenuTogglesTheBars() {
        auto app = StartedApp();
        CMainFrame& frame = *app->MainFrame();
        frame.Action(ID_VIEW_TOOLBAR)->trigger();
        frame.Action(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(!frame.ToolBar()->isVisible());
        QVERIFY(!frame.statusBar()->isVisible());
        frame.UpdateCommandUI();
        QVERIFY(!frame.Action(ID_VIEW_TOOLBAR)->isChecked());
        frame.Action(ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(frame.ToolBar()->isVisible());
    }

    void childWindowsOpenMaximized() {
        auto app = StartedApp();
        QVERIFY(app->MainFrame()->FrameOf(*app->Documents()[0])->isMaximized());
        CKivraDoc* second = app->OnFileNew();
        QVERIFY(app->MainFrame()->FrameOf(*second)->isMaximized());
    }

    // The check marks follow the active window's view and document.
    void checkMarksFollowTheActiveView() {
        auto app = StartedApp();
        app->OnFileNew();
        CKivraDoc& first = *app->Documents()[0];
        CKivraDoc& second = *app->Documents()[1];
        ViewOf(*app, second)->OnDemo(DEMO_CHASE);
        ViewOf(*app, second)->OnFit(FIT_CLIP);
        ViewOf(*app, second)->OnPause();
        CMainFrame& frame = *app->MainFrame();

        Activate(*app, second);
        frame.UpdateCommandUI();
        QVERIFY(frame.Action(DEMO_CHASE)->isChecked());
        QVERIFY(!frame.Action(DEMO_HOMEWORK)->isChecked());
        QVERIFY(frame.Action(FIT_CLIP)->isChecked());
        QVERIFY(frame.Action(ID_PAUSE)->isChecked());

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
        Activate(*app, first);
        app->MainFrame()->Action(DEMO_GRAVITY)->trigger();
        app->MainFrame()->Action(ID_PAUSE)->trigger();
        QCOMPARE(first.m_nDemo, int(DEMO_GRAVITY));
        QVERIFY(!first.m_bRunning);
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
        QCOMPARE(params.RunSpeedField()->text(), QStringLiteral("0.2"));

        struct Switch {
            CKivraDoc* doc;
            const char* speed;
        };
        for (const Switch& to : {Switch{&second, "-2"}, Switch{&first, "0.2"}}) {
            Activate(*app, *to.doc);
            CKivraView* view = ViewOf(*app, *to.doc);
            QCOMPARE(score.m_pView.data(), view);
            QCOMPARE(params.m_pView.data(), view);
            QCOMPARE(params.RunSpeedField()->text(), QString::fromLatin1(to.speed));
            app->OnIdle();
            QCOMPARE(score.ScoreField()->text(),
                     QString::number(to.doc->m_pCritters->Focus()->score));
        }
        QVERIFY(qAbs(score.ScoreField()->text().toInt() - 100) < 50);

        params.RunSpeedField()->setText(QStringLiteral("3"));
        QTest::keyClick(params.RunSpeedField(), Qt::Key_Return);
        QCOMPARE(first.m_world.runSpeed, 3.0);
        QCOMPARE(second.m_world.runSpeed, -2.0);
    }

    void closingTheLastDocumentShowsTheShortMenu() {
        auto app = StartedApp();
        CloseFrameOf(*app, *app->Documents()[0]);
        QCOMPARE(VisibleMenus(app->MainFrame()->menuBar()),
                 (QStringList{"&File", "&View", "&Help"}));
    }

  private:
    std::unique_ptr<TestSettings> settings_;
};

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
