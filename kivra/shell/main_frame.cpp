#include "kivra/shell/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/shell/bitmap_dialogs.h"
#include "kivra/shell/child_frame.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/frame_commands.h"
#include "kivra/shell/frame_placement.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/shell/params_dlg.h"
#include "kivra/shell/plot_wnd.h"
#include "kivra/shell/recent_file_list.h"
#include "kivra/shell/record_animation.h"
#include "kivra/shell/score_dlg.h"
#include "kivra/shell/toolbar_icons.h"
#include "kivra/world/demo_worlds.h"
#include "platform/qt/file_warning.h"
#include "platform/qt/local_path.h"
#include "platform/qt/tool_window.h"
#include "platform/qt/window_geometry.h"

namespace {

// The main window's title: the program, its version and its release date.
const QString kTitle = QStringLiteral("Kivra Version 5, April 1997");

// A window's title as its title bar shows it: without the modified mark's placeholder.
QString ShownTitle(const QWidget& window) {
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*]"),
                  window.isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

// The score the Score dialog shows: the focus critter's, 0 for a world the editor emptied.
int FocusScore(const CKivraView& view) {
    const Critter* focus = view.GetDocument().m_pCritters->Focus();
    return focus ? focus->score : 0;
}

}  // namespace

CMainFrame::CMainFrame(CKivraApp& app) : m_app(app) {
    m_pScoreDlg = new CScoreDlg(this);
    m_pParamsDlg = new CParamsDlg(this);
    m_pScorePlace = new RememberedPlace(*m_pScoreDlg, kSettingsOrganization, kSettingsApplication,
                                        QStringLiteral("Window Places/Score"));
    m_pParamsPlace = new RememberedPlace(*m_pParamsDlg, kSettingsOrganization, kSettingsApplication,
                                         QStringLiteral("Window Places/Parameters"));
    m_pMdiArea = new QMdiArea;
    setCentralWidget(m_pMdiArea);
    setAcceptDrops(true);  // world files and pictures (main_frame_drop.cpp)
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);
    // The MDI area writes the maximized child's name into the title by itself, on top of what
    // the title was when the child was maximized; the title is set again after it.
    connect(this, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle);

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    loadSprites();
    createPalette();
    // Once per run, after the pictures and before the first document's demo draws from it.
    SeedRandomFromTime();

    setWindowTitle(kTitle + QStringLiteral("[*]"));
    setWindowIcon(KivraIcon(m_pSprites->Sun()));
    m_pScoreDlg->setWindowIcon(windowIcon());
    m_pParamsDlg->setWindowIcon(windowIcon());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    RestoreWindowGeometry(*this, kSettingsOrganization, kSettingsApplication);
    UpdateCommandUI();
}

// The documents go before the sprite pictures their critters were made from. A dialog still
// open keeps its place for the next run, and the frame its size and place.
CMainFrame::~CMainFrame() {
    // The geometry is read in the destructor's body, while the window and its children still
    // exist.
    KeepWindowGeometry(*this, kSettingsOrganization, kSettingsApplication);
    if (m_pScoreDlg->isVisible())
        m_pScorePlace->Write();
    if (m_pParamsDlg->isVisible())
        m_pParamsPlace->Write();
    // The loop walks a copied list, because each deleted child takes itself out of the MDI area.
    // Deleting here and not leaving it to the base class matters: m_pSprites is a member and is
    // gone by the time QWidget deletes its children.
    const QList<QMdiSubWindow*> frames = m_pMdiArea->subWindowList();
    for (QMdiSubWindow* frame : frames)
        delete frame;
}

// Needs loadSprites to have run; before that m_pSprites is null.
SpritePictures CMainFrame::Pictures() const {
    return m_pSprites->Pictures();
}

// --- Construction ---------------------------------------------------------------------------

QAction* CMainFrame::addCommand(int id, const QString& text, const QString& statusTip) {
    // The window is the action's parent and so deletes it. Each id must be used once, since
    // Action(id) is how the rest of the class finds the command. A shortcut set on the result
    // works only after the action has been added to a menu, a toolbar or the window.
    auto* action = new QAction(text, this);
    action->setStatusTip(statusTip);
    m_actions.insert(id, action);
    return action;
}

// A command of the active view; it does nothing while no document is open.
template <typename Handler>
QAction* CMainFrame::addViewCommand(int id, const QString& text, Handler handler) {
    // The active view is looked up at each trigger and not when the command is made, so one action
    // serves whichever document is in front. The handler is copied into the lambda and called as
    // const: it must not refer to locals of createActions and cannot be mutable.
    QAction* action = addCommand(id, text);
    connect(action, &QAction::triggered, this, [this, handler] {
        if (CKivraView* view = ActiveView())
            handler(*view);
    });
    return action;
}

// The commands of the table, then the families that other tables list.
void CMainFrame::createActions() {
    for (const FrameCommand& command : Commands())
        addCommand(command);

    for (int i = 0; i < RecentFileList::kSize; ++i) {
        QAction* a = addCommand(ID_FILE_MRU_FILE1 + i, QString(), "Open this document");
        connect(a, &QAction::triggered, this, [this, i] { m_app.OnOpenRecentFile(i); });
        m_recentActions.append(a);
    }
    m_pNoRecentAction = new QAction(QStringLiteral("Recent File"), this);
    m_pNoRecentAction->setEnabled(false);

    // The paces exclude each other.
    auto* pace = new QActionGroup(this);
    pace->addAction(Action(ID_VIEW_PACE_FULL_SPEED));
    pace->addAction(Action(ID_VIEW_PACE_DISPLAY_RATE));

    for (const FitModeEntry& mode : FitModes()) {
        const int id = mode.id;
        addViewCommand(id, QString::fromLatin1(mode.menuText), [id](CKivraView& view) {
            view.OnFit(id);
        })->setCheckable(true);
    }
    for (const DemoEntry& demo : DemoWorlds()) {
        const int id = demo.id;
        addViewCommand(id, QString::fromLatin1(demo.menuText), [id](CKivraView& view) {
            view.OnDemo(id);
        })->setCheckable(true);
    }
}

void CMainFrame::addRecentFiles(QMenu* menu) {
    // Both File menus get the same action objects, so one update of text and visibility serves the
    // two.
    menu->addAction(m_pNoRecentAction);
    for (QAction* recent : m_recentActions)
        menu->addAction(recent);
}

// Both menu bars of the design live in one: the short File menu while no document is open, the
// full one and the document menus while one is (UpdateCommandUI shows the right ones).
void CMainFrame::createMenus() {
    QMenuBar* bar = menuBar();
    m_pFileMenuShort = bar->addMenu(QStringLiteral("&File"));
    m_pFileMenuShort->addAction(Action(ID_FILE_NEW));
    m_pFileMenuShort->addAction(Action(ID_FILE_OPEN));
    m_pFileMenuShort->addSeparator();
    m_pFileMenuShort->addAction(Action(ID_FILE_PRINT_SETUP));
    m_pFileMenuShort->addSeparator();
    addRecentFiles(m_pFileMenuShort);
    m_pFileMenuShort->addSeparator();
    m_pFileMenuShort->addAction(Action(ID_APP_EXIT));

    m_pFileMenu = bar->addMenu(QStringLiteral("&File"));
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                   ID_EMBED_BACKGROUND})
        m_pFileMenu->addAction(Action(id));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(Action(ID_LOAD_BACKGROUND));
    m_pFileMenu->addAction(Action(ID_SAVE_SCREEN_BITMAP));
    m_pFileMenu->addAction(Action(ID_RECORD_ANIMATION));
    m_pFileMenu->addAction(Action(ID_EXPORT_MEASUREMENTS));
    m_pFileMenu->addSeparator();
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        m_pFileMenu->addAction(Action(id));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(Action(ID_PAUSE));
    m_pFileMenu->addAction(Action(ID_STEP));
    m_pFileMenu->addAction(Action(ID_STEP_BACK));
    // The world may have been paused or resumed by other means (printing) since.
    connect(m_pFileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    m_pFileMenu->addSeparator();
    addRecentFiles(m_pFileMenu);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(Action(ID_APP_EXIT));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(Action(ID_EDIT_UNDO));
    edit->addAction(Action(ID_EDIT_REDO));
    edit->addSeparator();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR})
        edit->addAction(Action(id));
    edit->addSeparator();
    edit->addAction(Action(ID_EDIT_MODE));
    edit->addAction(Action(ID_CRITTER_PROPERTIES));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addAction(Action(ID_VIEW_TOOLBAR));
    view->addAction(Action(ID_VIEW_STATUS_BAR));
    view->addSeparator();
    QMenu* pace = view->addMenu(QStringLiteral("&Pace"));
    pace->addAction(Action(ID_VIEW_PACE_FULL_SPEED));
    pace->addAction(Action(ID_VIEW_PACE_DISPLAY_RATE));
    view->addSeparator();
    view->addAction(Action(ID_PLOT));

    QMenu* fit = bar->addMenu(QStringLiteral("&Fit"));
    for (const FitModeEntry& mode : FitModes())
        fit->addAction(Action(mode.id));
    QMenu* demo = bar->addMenu(QStringLiteral("&Demo"));
    for (const DemoEntry& entry : DemoWorlds())
        demo->addAction(Action(entry.id));
    QMenu* controls = bar->addMenu(QStringLiteral("&Controls"));
    controls->addAction(Action(ID_PARAMS));
    controls->addAction(Action(ID_SCORE));
    controls->addSeparator();
    controls->addAction(Action(ID_TRACKING));

    m_pWindowMenu = bar->addMenu(QStringLiteral("&Window"));
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        m_pWindowMenu->addAction(Action(id));
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowList);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(ID_APP_ABOUT));

    m_documentMenus = {m_pFileMenu, edit, fit, demo, controls, m_pWindowMenu};
    for (QMenu* menu : bar->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::createToolBars() {
    m_pToolBar = addToolBar(QStringLiteral("Toolbar"));
    // The object name is what QMainWindow::saveState uses to tell toolbars apart.
    m_pToolBar->setObjectName(QStringLiteral("toolbar"));
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE})
        m_pToolBar->addAction(Action(id));
    m_pToolBar->addSeparator();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        m_pToolBar->addAction(Action(id));
    m_pToolBar->addSeparator();
    // The toolbar button and the menu item are one action, so checking or disabling it changes
    // both.
    m_pToolBar->addAction(Action(ID_EDIT_MODE));
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(Action(ID_FILE_PRINT));
    m_pToolBar->addAction(Action(ID_APP_ABOUT));
    // The triggered signal passes the new check state straight to setVisible. It comes only from
    // the user: setChecked in UpdateCommandUI emits toggled and not triggered, so setting the mark
    // does not show or hide the bar again.
    connect(Action(ID_VIEW_TOOLBAR), &QAction::triggered, m_pToolBar, &QWidget::setVisible);
}

// The message pane says "Ready" whenever no command prompt is shown over it. Qt cannot tell the
// lock keys' states on every platform, so CAP, NUM and SCRL are shown greyed, as when off.
void CMainFrame::createStatusBar() {
    m_pMessagePane = new QLabel(QStringLiteral("Ready"));
    statusBar()->addWidget(m_pMessagePane, 1);
    // Whether the mouse steers the active world's cursor: shown only while it does.
    m_pTrackingPane = new QLabel(QStringLiteral("Tracking"));
    m_pTrackingPane->setObjectName(QStringLiteral("trackingPane"));
    m_pTrackingPane->setAlignment(Qt::AlignCenter);
    m_pTrackingPane->setFrameShape(QFrame::Panel);
    m_pTrackingPane->setFrameShadow(QFrame::Sunken);
    m_pTrackingPane->setVisible(false);
    statusBar()->addPermanentWidget(m_pTrackingPane);
    for (const char* key : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(key));
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setEnabled(false);
        statusBar()->addPermanentWidget(pane);
    }
    connect(Action(ID_VIEW_STATUS_BAR), &QAction::triggered, statusBar(), &QWidget::setVisible);
}

// Loads the seven pictures in their fixed order; a missing one has shown its box.
void CMainFrame::loadSprites() {
    m_pSprites = std::make_unique<SpritePictureSet>();
}

// --- Child windows --------------------------------------------------------------------------

CChildFrame* CMainFrame::CreateChildFrame(CKivraDoc& doc) {
    auto* frame = new CChildFrame(doc);
    CKivraView* view = frame->View();
    connect(view, &CKivraView::focused, this, [this, view] { PointDialogsAt(*view); });
    connect(view, &CKivraView::updated, this, [this, view] { OnViewUpdated(*view); });
    connect(view, &CKivraView::scoreRequested, this, [this, view] { OnScore(*view); });
    connect(view, &CKivraView::trackingChanged, this, &CMainFrame::UpdateCommandUI);
    connect(view, &CKivraView::paramsRequested, this, &CMainFrame::OnParams);
    connect(frame, &CChildFrame::timelineMoved, this, &CMainFrame::UpdateCommandUI);
    connect(frame, &CChildFrame::modifiedChanged, this, &CMainFrame::UpdateFrameTitle);
    frame->SetCloseQuery([this, frame] { return m_app.SaveModified(frame->Document()); });
    frame->setWindowIcon(windowIcon());
    m_pMdiArea->addSubWindow(frame);
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateFrameTitle);
    // Restored for the first time, it gets a place and size of its own: it has never had any.
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this, frame](Qt::WindowStates before, Qt::WindowStates now) {
                const Qt::WindowStates shown = Qt::WindowMaximized | Qt::WindowMinimized;
                if (!frame->m_bPlaced && (before & Qt::WindowMaximized) && !(now & shown))
                    PlaceChild(*m_pMdiArea, *frame);
            });
    frame->showMaximized();
    m_pMdiArea->setActiveSubWindow(frame);
    UpdateCommandUI();
    return frame;
}

CChildFrame* CMainFrame::FrameOf(const CKivraDoc& doc) const {
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(sub);
        // Documents are compared by address, not by title or path: two documents with equal names
        // stay distinct. The result is null when no child shows this document.
        if (frame && &frame->Document() == &doc)
            return frame;
    }
    return nullptr;
}

// The MDI area keeps its current child also while the main window is not active.
CChildFrame* CMainFrame::ActiveFrame() const {
    // The cast passes null through, so with no child open the result is null; callers have to test
    // it.
    return qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
}

CKivraView* CMainFrame::ActiveView() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->View() : nullptr;
}

// Another child window became active: the dialogs follow its view, as when the view gets the
// focus.
void CMainFrame::OnChildActivated() {
    // With no view left the dialogs stay as they are and only the command states change.
    if (CKivraView* view = ActiveView())
        PointDialogsAt(*view);
    UpdateCommandUI();
}

// --- The modeless dialogs -------------------------------------------------------------------

// Both dialogs now act on the view's document; the Parameters dialog shows its run speed at
// once, the Score dialog on that document's next step.
void CMainFrame::PointDialogsAt(CKivraView& view) {
    m_pScoreDlg->m_pView = &view;
    m_pParamsDlg->m_pView = &view;
    // The speed is stored even while the dialog has no window, because OnParams shows this stored
    // value and does not ask the document again.
    m_pParamsDlg->m_dRunSpeed = view.GetDocument().m_world.runSpeed;
    if (m_pParamsDlg->HasWindow())
        m_pParamsDlg->UpdateData(false);
}

// An open Score dialog stays as it is (one the window manager has minimised comes back where
// it was: some window managers offer minimising whatever the window asks for).
void CMainFrame::OnScore(const CKivraView& view) {
    if (m_pScoreDlg->HasWindow()) {
        BringBack(*m_pScoreDlg);
        return;
    }
    // Filled in before the dialog is shown, because OnViewUpdated skips a dialog without a window
    // and the old score would stay until the next update.
    m_pScoreDlg->m_nScore = FocusScore(view);
    m_pScoreDlg->UpdateData(false);
    ShowToolDialog(*m_pScoreDlg, *m_pScorePlace);
}

// It shows the run speed stored at the last focus change.
void CMainFrame::OnParams() {
    if (m_pParamsDlg->HasWindow()) {
        BringBack(*m_pParamsDlg);
        return;
    }
    m_pParamsDlg->UpdateData(false);
    ShowToolDialog(*m_pParamsDlg, *m_pParamsPlace);
}

void CMainFrame::BringBack(QWidget& dialog) {
    // A dialog that is not minimized is left alone: it is neither moved nor raised.
    if (dialog.isMinimized())
        dialog.showNormal();
}

void CMainFrame::ShowToolDialog(QWidget& dialog, RememberedPlace& place) {
    // Moved before it is shown, so that it does not appear in one place and jump to another.
    place.MoveWindow(DefaultDialogPlace(dialog), ExpectedFrameSize(dialog, *this));
    dialog.show();
}

void CMainFrame::OnViewUpdated(const CKivraView& view) {
    // Each open document reports its updates here, but only the view the dialog points at may
    // change the score shown.
    if (m_pScoreDlg->HasWindow() && m_pScoreDlg->m_pView.data() == &view) {
        m_pScoreDlg->m_nScore = FocusScore(view);
        m_pScoreDlg->UpdateData(false);
    }
}

QPoint CMainFrame::DefaultDialogPlace(const QWidget& dialog) const {
    return DefaultToolDialogPlace(*this, *m_pMdiArea, *m_pParamsDlg, *m_pScoreDlg, dialog);
}

QSize CMainFrame::DefaultChildSize() const {
    return ::DefaultChildSize(*m_pMdiArea);
}

void CMainFrame::OnCascade() {
    CascadeChildren(*m_pMdiArea);
}

void CMainFrame::OnArrangeIcons() {
    ArrangeIcons(*m_pMdiArea);
}

// --- Command states -------------------------------------------------------------------------

QMenu* CMainFrame::FileMenu(bool documentOpen) const {
    return documentOpen ? m_pFileMenu : m_pFileMenuShort;
}

void CMainFrame::UpdateCommandUI() {
    CKivraView* view = ActiveView();
    const bool open = view != nullptr;
    m_pFileMenuShort->menuAction()->setVisible(!open);
    for (QMenu* menu : m_documentMenus)
        menu->menuAction()->setVisible(open);
    for (int id :
         {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
          ID_LOAD_BACKGROUND, ID_SAVE_SCREEN_BITMAP, ID_RECORD_ANIMATION, ID_EXPORT_MEASUREMENTS,
          ID_PLOT, ID_PAUSE, ID_PARAMS, ID_SCORE, ID_EMBED_BACKGROUND, ID_TRACKING})
        Action(id)->setEnabled(open);
    Action(ID_TRACKING)->setChecked(open && view->m_bTracking);
    m_pTrackingPane->setVisible(open && view->m_bTracking);
    Action(ID_EMBED_BACKGROUND)->setChecked(open && view->GetDocument().m_bEmbedBackground);

    Action(ID_PAUSE)->setChecked(open && view->IsPaused());
    Action(ID_STEP)->setEnabled(open && view->CanStep());
    Action(ID_STEP_BACK)->setEnabled(open && view->CanStepBack());
    if (CChildFrame* frame = ActiveFrame())
        frame->UpdateTimeline();
    UpdateEditCommandUI(view);
    for (const FitModeEntry& mode : FitModes())
        Action(mode.id)->setChecked(open && view->m_nFitMode == mode.id);
    for (const DemoEntry& demo : DemoWorlds())
        Action(demo.id)->setChecked(open && view->GetDocument().m_nDemo == demo.id);
    Action(ID_VIEW_TOOLBAR)->setChecked(m_pToolBar->isVisibleTo(this));
    Action(ID_VIEW_STATUS_BAR)->setChecked(statusBar()->isVisibleTo(this));
    Action(ID_VIEW_PACE_FULL_SPEED)->setChecked(m_app.GetPace() == Pace::FullSpeed);
    Action(ID_VIEW_PACE_DISPLAY_RATE)->setChecked(m_app.GetPace() == Pace::DisplayRate);

    const QStringList& recent = m_app.RecentFiles().Entries();
    m_pNoRecentAction->setVisible(recent.isEmpty());
    for (int i = 0; i < m_recentActions.size(); ++i) {
        m_recentActions[i]->setVisible(i < recent.size());
        m_recentActions[i]->setText(m_app.RecentFiles().MenuText(i));
    }

    // "[*]": Qt shows the mark "*" there while the window is modified.
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(sub)) {
            frame->setWindowTitle(QString::fromStdString(frame->Document().Title()) +
                                  QStringLiteral("[*]"));
            frame->setWindowModified(frame->Document().IsModified());
        }
    }
    UpdateFrameTitle();
}

// "[*]" is where Qt shows "*" while the window is modified: after the active document's name,
// or at the end while none is open (Qt itself marks the main window after a maximized child).
void CMainFrame::UpdateFrameTitle() {
    QString title = kTitle;
    if (const CChildFrame* frame = ActiveFrame()) {
        const QString name =
            QString::fromStdString(frame->Document().Title()) + QStringLiteral("[*]");
        title += frame->isMaximized() ? QStringLiteral(" - [%1]").arg(name)
                                      : QStringLiteral(" - %1").arg(name);
    } else {
        title += QStringLiteral("[*]");
    }
    if (windowTitle() != title)
        setWindowTitle(title);
    const CChildFrame* active = ActiveFrame();
    setWindowModified(active && active->Document().IsModified());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_app.SaveAllModified()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The Window menu's list of the open child windows, "&1 Kivra1" and so on, the active checked.
void CMainFrame::UpdateWindowList() {
    for (QAction* action : m_windowListActions)
        delete action;
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> frames = m_pMdiArea->subWindowList();
    if (frames.isEmpty())
        return;
    m_windowListActions.append(m_pWindowMenu->addSeparator());
    int number = 1;
    for (QMdiSubWindow* sub : frames) {
        QAction* action =
            m_pWindowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(ShownTitle(*sub)));
        action->setCheckable(true);
        action->setChecked(sub == m_pMdiArea->currentSubWindow());
        connect(action, &QAction::triggered, this,
                [this, sub] { m_pMdiArea->setActiveSubWindow(sub); });
        m_windowListActions.append(action);
    }
}

// --- The document's file commands -----------------------------------------------------------

void CMainFrame::OnLoadBackground() {
    QPointer<CKivraView> view = ActiveView();
    if (!view)
        return;
    const std::optional<QString> path = ChooseBackgroundFile(this, m_bitmapFolder);
    if (path && view) {
        WarningsAboutFile about(*path);
        view->GetDocument().LoadBackground(LocalPath(*path));
    }
}

void CMainFrame::OnSaveScreenBitmap() {
    QPointer<CKivraView> view = ActiveView();
    if (!view)
        return;
    const std::optional<ScreenBitmapChoice> chosen = ChooseScreenBitmapFile(this, m_bitmapFolder);
    if (chosen && view) {
        WarningsAboutFile about(chosen->path);
        view->GetDocument().SaveScreenBitmap(LocalPath(chosen->path), chosen->format);
    }
}

void CMainFrame::OnRecordAnimation() {
    QPointer<CKivraView> view = ActiveView();
    if (!view)
        return;
    // Starts from the choices of the last accepted recording. They are stored only below, so
    // cancelling keeps the earlier ones.
    RecordAnimationDialog dialog(QStringLiteral("Steps"), m_recordChoice, this);
    if (dialog.exec() != QDialog::Accepted || !view)
        return;
    m_recordChoice = dialog.choice();
    RecordDocumentAnimation(this, view->GetDocument(), LocalPath(m_recordChoice.path),
                            SettingsOf(m_recordChoice));
}

void CMainFrame::OnExportMeasurements() {
    QPointer<CKivraView> view = ActiveView();
    if (!view)
        return;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export Measurements"), QStringLiteral("measurements.csv"),
        QStringLiteral("CSV Files (*.csv);;JSON Lines (*.jsonl)"));
    if (path.isEmpty() || !view)
        return;
    const CKivraDoc& doc = view->GetDocument();
    WarningsAboutFile about(path);
    WriteMeasurementFile(doc.m_measurements, doc.m_nStepCount, LocalPath(path));
}

// A plot of its own for each request: several documents (or moments) side by side.
void CMainFrame::OnPlot() {
    if (CKivraView* view = ActiveView()) {
        auto* plot = new CPlotWnd(*view, this);
        plot->show();
    }
}
