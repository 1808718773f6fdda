#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <span>

#include "kivra/sprites/sprite_pictures.h"
#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/record_animation_dialog.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class CChildFrame;
struct FrameCommand;
class CCritterPalette;
class CEditMode;
class CKivraApp;
class CKivraDoc;
class CKivraView;
class CParamsDlg;
class CScoreDlg;
class RememberedPlace;

// The multi-document main window: the menus (the short one while no document is open, the
// full one while one is), the toolbar, the status bar and the MDI area with the child windows.
// It owns the seven shared sprite pictures (loaded when it is made, before any document) and
// the two modeless dialogs, whose objects live as long as it does.
//
// Commands go to the application (files, printer set-up, About) or to the active view; one
// place, UpdateCommandUI, sets every check mark, enabled state and the menus shown, run when a
// menu is about to show and when the active child window changes.
//
// The dialogs show the document of the view that last got the focus or whose child window
// became active (PointDialogsAt); the views' signals open them and refresh the score.
class CMainFrame final : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(CKivraApp& app);
    ~CMainFrame() override;

    CKivraApp& App() const { return m_app; }
    SpritePictures Pictures() const;
    CScoreDlg& ScoreDlg() const { return *m_pScoreDlg; }
    CParamsDlg& ParamsDlg() const { return *m_pParamsDlg; }
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QLabel* MessagePane() const { return m_pMessagePane; }
    QLabel* TrackingPane() const { return m_pTrackingPane; }
    CCritterPalette* Palette() const { return m_pPalette; }
    // The Edit mode of the active view, made on first use; null while no document is open.
    CEditMode* ActiveEditMode();

    // The action of a command id (command_ids.h, the Demo and Fit ids); null for none.
    QAction* Action(int id) const { return m_actions.value(id); }
    // The File menu shown while a document is open (the full one) or while none is.
    QMenu* FileMenu(bool documentOpen) const;

    // A child window for a new document, maximized, active. Restored for the first time, it
    // gets the default size at its cascade place.
    CChildFrame* CreateChildFrame(CKivraDoc& doc);
    // The size a child window has when it is not maximized (frame_placement.h).
    QSize DefaultChildSize() const;
    CChildFrame* FrameOf(const CKivraDoc& doc) const;
    CChildFrame* ActiveFrame() const;
    CKivraView* ActiveView() const;

  public slots:
    void UpdateCommandUI();
    // Window > Cascade (frame_placement.h).
    void OnCascade();

  private slots:
    void OnChildActivated();
    void OnLoadBackground();
    void OnSaveScreenBitmap();
    void OnRecordAnimation();
    void OnExportMeasurements();
    void OnPlot();
    void OnArrangeIcons();
    void UpdateWindowList();
    // The main window's title names the active document, as MDI programs do: the program's
    // title, then " - Kivra1" while that child is a window of its own, " - [Kivra1]" while it is
    // maximized (then it has no title bar of its own).
    void UpdateFrameTitle();

    // A file dropped on the main window (main_frame_drop.cpp): a picture the program reads
    // becomes the active document's background (a new document's when none is open), any other
    // file is opened as a world. True when it was taken.
    bool OpenDroppedFile(const QString& path);

  protected:
    // File > Exit and the close box: every modified document is asked about first; Cancel
    // keeps the program running.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The view's dialog entries: the Score and Params commands, the focus link and the score
    // refresh after each step of the view's document.
    void PointDialogsAt(CKivraView& view);
    // The two dialogs open where the user left them, else at their default places: beside the
    // main window's right edge, the Parameters dialog level with the top of the MDI area and the
    // Score dialog below it, or, where the screen has no room there, the same inside the MDI
    // area's top-right corner. Neither covers the other or the menu bar.
    void ShowToolDialog(QWidget& dialog, RememberedPlace& place);
    void BringBack(QWidget& dialog);
    QPoint DefaultDialogPlace(const QWidget& dialog) const;
    void OnScore(const CKivraView& view);
    void OnParams();
    void OnViewUpdated(const CKivraView& view);

    void OnEditMode(bool on);
    void OnUndo(bool redo);
    void UpdateEditCommandUI(CKivraView* view);

    // The commands of the menus, toolbar and keys, one row each (frame_commands.cpp).
    static std::span<const FrameCommand> Commands();

    // The window's construction steps, named as in Qt's examples; the constructor reads as
    // their list. Everything else of the frame keeps the design's style.
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void loadSprites();
    // The critter palette, shown while the active view is in Edit mode.
    void createPalette();
    QAction* addCommand(const FrameCommand& command);
    QAction* addCommand(int id, const QString& text, const QString& statusTip = QString());
    template <typename Handler>
    QAction* addViewCommand(int id, const QString& text, Handler handler);
    void addRecentFiles(QMenu* menu);

    CKivraApp& m_app;
    CScoreDlg* m_pScoreDlg = nullptr;           // child object, deleted with the frame
    CParamsDlg* m_pParamsDlg = nullptr;         // likewise
    RememberedPlace* m_pScorePlace = nullptr;   // child of the Score dialog
    RememberedPlace* m_pParamsPlace = nullptr;  // child of the Parameters dialog
    std::unique_ptr<SpritePictureSet> m_pSprites;

    QMdiArea* m_pMdiArea = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pTrackingPane = nullptr;      // "Tracking", while the active view tracks the mouse
    CCritterPalette* m_pPalette = nullptr;  // shown while the active view is in Edit mode
    QHash<int, QAction*> m_actions;
    QList<QAction*> m_recentActions;  // ID_FILE_MRU_FILE1 + i
    QAction* m_pNoRecentAction = nullptr;
    QMenu* m_pFileMenuShort = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QList<QMenu*> m_documentMenus;  // shown only while a document is open
    QMenu* m_pWindowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    FileDialogFolder m_bitmapFolder;  // where Load Background and Save Screen Bitmap open
    RecordAnimationDialog::Choice m_recordChoice;  // the Record Animation dialog's last choice
};
