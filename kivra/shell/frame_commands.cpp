#include "kivra/shell/frame_commands.h"

#include <QAction>
#include <QList>
#include <QMdiArea>

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/edit_mode.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/shell/main_frame.h"
#include "kivra/shell/toolbar_icons.h"

namespace {

template <ToolbarGlyph glyph>
QIcon Glyph() {
    return ToolbarIcon(glyph);
}

// The Edit mode commands act on the active view's Edit mode, made on first use.
template <void (CEditMode::*act)()>
void InEditMode(CMainFrame& frame, bool) {
    if (CEditMode* mode = frame.ActiveEditMode())
        (mode->*act)();
}

}  // namespace

QAction* CMainFrame::addCommand(const FrameCommand& command) {
    QAction* a = addCommand(command.id, QString::fromLatin1(command.text),
                            QString::fromLatin1(command.statusTip));
    if (command.toolTip)
        a->setToolTip(QString::fromLatin1(command.toolTip));
    if (command.icon)
        a->setIcon(command.icon());
    if (command.standardKey != QKeySequence::UnknownKey) {
        if (command.allBindings)
            a->setShortcuts(command.standardKey);
        else
            a->setShortcut(command.standardKey);
    } else {
        QList<QKeySequence> keys;
        for (const QKeyCombination& key : command.keys) {
            if (key.key() != Qt::Key_unknown)
                keys << QKeySequence(key);
        }
        a->setShortcuts(keys);
    }
    a->setCheckable(command.checkable);
    if (command.disabled)
        a->setEnabled(false);
    if (command.frameShortcut)
        addAction(a);
    if (command.run) {
        connect(a, &QAction::triggered, this,
                [this, run = command.run](bool checked) { run(*this, checked); });
    }
    if (command.runOnView) {
        connect(a, &QAction::triggered, this, [this, run = command.runOnView] {
            if (CKivraView* view = ActiveView())
                run(*this, *view);
        });
    }
    return a;
}

std::span<const FrameCommand> CMainFrame::Commands() {
    using F = CMainFrame;
    using V = CKivraView;
    static const FrameCommand commands[] = {
        {.id = ID_FILE_NEW,
         .text = "&New",
         .statusTip = "Create a new document",
         .toolTip = "New",
         .icon = Glyph<ToolbarGlyph::New>,
         .standardKey = QKeySequence::New,
         .run = [](F& f, bool) { f.m_app.OnFileNew(); }},
        {.id = ID_FILE_OPEN,
         .text = "&Open...",
         .statusTip = "Open an existing document",
         .toolTip = "Open",
         .icon = Glyph<ToolbarGlyph::Open>,
         .standardKey = QKeySequence::Open,
         .run = [](F& f, bool) { f.m_app.OnFileOpen(); }},
        {.id = ID_FILE_CLOSE,
         .text = "&Close",
         .statusTip = "Close the active document",
         .keys = {Qt::CTRL | Qt::Key_W},
         .run = [](F& f, bool) { f.m_app.OnFileClose(); }},
        {.id = ID_FILE_SAVE,
         .text = "&Save",
         .statusTip = "Save the active document",
         .toolTip = "Save",
         .icon = Glyph<ToolbarGlyph::Save>,
         .standardKey = QKeySequence::Save,
         .run = [](F& f, bool) { f.m_app.OnFileSave(); }},
        {.id = ID_FILE_SAVE_AS,
         .text = "Save &As...",
         .statusTip = "Save the active document with a new name",
         .run = [](F& f, bool) { f.m_app.OnFileSaveAs(); }},
        // A choice of the document, not of one save: Save (without a dialog) obeys it too.
        {.id = ID_EMBED_BACKGROUND,
         .text = "E&mbed Background",
         .statusTip = "Keep the background picture inside the world file on Save",
         .checkable = true,
         .runOnView =
             [](F& f, V& v) {
                 CKivraDoc& doc = v.GetDocument();
                 doc.m_bEmbedBackground = !doc.m_bEmbedBackground;
                 doc.SetModifiedFlag();
                 f.UpdateCommandUI();
             }},
        {.id = ID_LOAD_BACKGROUND,
         .text = "Load Background  *.BMP",
         .run = [](F& f, bool) { f.OnLoadBackground(); }},
        {.id = ID_SAVE_SCREEN_BITMAP,
         .text = "Save Screen Bitmap",
         .run = [](F& f, bool) { f.OnSaveScreenBitmap(); }},
        {.id = ID_RECORD_ANIMATION,
         .text = "Record Animation...",
         .statusTip = "Record the active document's canvas as an animated WebP or GIF file",
         .run = [](F& f, bool) { f.OnRecordAnimation(); }},
        {.id = ID_EXPORT_MEASUREMENTS,
         .text = "Export Measurements...",
         .statusTip = "Write the measurements of the active document's kept steps as a CSV file",
         .run = [](F& f, bool) { f.OnExportMeasurements(); }},
        {.id = ID_FILE_PRINT,
         .text = "&Print...",
         .statusTip = "Print the active document",
         .toolTip = "Print",
         .icon = Glyph<ToolbarGlyph::Print>,
         .standardKey = QKeySequence::Print,
         .runOnView = [](F& f, V& v) { v.OnFilePrint(f.m_app.Printer()); }},
        {.id = ID_FILE_PRINT_PREVIEW,
         .text = "Print Pre&view",
         .statusTip = "Display full pages",
         .runOnView = [](F& f, V& v) { v.OnFilePrintPreview(f.m_app.Printer()); }},
        {.id = ID_FILE_PRINT_SETUP,
         .text = "P&rint Setup...",
         .statusTip = "Change the printer and printing options",
         .run = [](F& f, bool) { f.m_app.OnFilePrintSetup(); }},
        // Space and P, as today's simulators and players have it.
        {.id = ID_PAUSE,
         .text = "&Pause",
         .statusTip = "Stop or go on with the active world",
         .keys = {Qt::Key_Space, Qt::Key_P},
         .checkable = true,
         .runOnView =
             [](F& f, V& v) {
                 v.OnPause();
                 f.m_app.WakeIdleLoop();
                 f.UpdateCommandUI();  // Step and Step Back go with the pause
             }},
        {.id = ID_STEP,
         .text = "S&tep",
         .statusTip = "Advance the paused world by one step",
         .keys = {Qt::Key_Period},
         .runOnView =
             [](F& f, V& v) {
                 v.OnStep();
                 f.UpdateCommandUI();
             }},
        {.id = ID_STEP_BACK,
         .text = "Step &Back",
         .statusTip = "Go back one step in the kept history",
         .keys = {Qt::Key_Comma},
         .runOnView =
             [](F& f, V& v) {
                 v.OnStepBack();
                 f.UpdateCommandUI();
             }},
        {.id = ID_APP_EXIT,
         .text = "E&xit",
         .statusTip = "Quit the application; prompts to save documents",
         .keys = {Qt::CTRL | Qt::Key_Q},
         .run = [](F& f, bool) { f.close(); }},

        // Cut, Copy and Paste have no handler anywhere: always disabled. Undo acts on the
        // document.
        {.id = ID_EDIT_UNDO,
         .text = "&Undo",
         .statusTip = "Undo the last action",
         .toolTip = "Undo",
         .keys = {Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace},
         .disabled = true,
         .run = [](F& f, bool) { f.OnUndo(false); }},
        {.id = ID_EDIT_CUT,
         .text = "Cu&t",
         .statusTip = "Cut the selection and put it on the Clipboard",
         .toolTip = "Cut",
         .icon = Glyph<ToolbarGlyph::Cut>,
         .keys = {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
         .disabled = true},
        {.id = ID_EDIT_COPY,
         .text = "&Copy",
         .statusTip = "Copy the selection and put it on the Clipboard",
         .toolTip = "Copy",
         .icon = Glyph<ToolbarGlyph::Copy>,
         .keys = {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
         .disabled = true},
        {.id = ID_EDIT_PASTE,
         .text = "&Paste",
         .statusTip = "Insert Clipboard contents",
         .toolTip = "Paste",
         .icon = Glyph<ToolbarGlyph::Paste>,
         .keys = {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
         .disabled = true},
        {.id = ID_EDIT_REDO,
         .text = "&Redo",
         .statusTip = "Redo the previously undone action",
         .toolTip = "Redo",
         .standardKey = QKeySequence::Redo,
         .allBindings = true,
         .run = [](F& f, bool) { f.OnUndo(true); }},
        {.id = ID_EDIT_CLEAR,
         .text = "&Delete",
         .statusTip = "Erase the selection",
         .toolTip = "Erase",
         .standardKey = QKeySequence::Delete,
         .allBindings = true,
         .run = InEditMode<&CEditMode::DeleteSelection>},
        {.id = ID_EDIT_MODE,
         .text = "&Edit Mode",
         .statusTip = "Stop the world to add, move, link and remove critters",
         .toolTip = "Edit",
         .icon = EditModeIcon,
         .checkable = true,
         .run = [](F& f, bool checked) { f.OnEditMode(checked); }},
        {.id = ID_CRITTER_PROPERTIES,
         .text = "Critter &Properties...",
         .statusTip = "Change the numbers of the selected critter",
         .run = InEditMode<&CEditMode::EditProperties>},

        {.id = ID_VIEW_TOOLBAR,
         .text = "&Toolbar",
         .statusTip = "Show or hide the toolbar",
         .checkable = true},
        {.id = ID_VIEW_STATUS_BAR,
         .text = "&Status Bar",
         .statusTip = "Show or hide the status bar",
         .checkable = true},
        {.id = ID_PLOT,
         .text = "Plot...",
         .statusTip = "Plot the active document's score, contacts and speeds against time",
         .run = [](F& f, bool) { f.OnPlot(); }},
        {.id = ID_VIEW_PACE_FULL_SPEED,
         .text = "&Full speed",
         .statusTip = "Step the worlds as often as the machine allows",
         .checkable = true,
         .run = [](F& f, bool) { f.m_app.SetPace(Pace::FullSpeed); }},
        {.id = ID_VIEW_PACE_DISPLAY_RATE,
         .text = "&Display rate",
         .statusTip = "Step the worlds once per display frame",
         .checkable = true,
         .run = [](F& f, bool) { f.m_app.SetPace(Pace::DisplayRate); }},
        {.id = ID_PARAMS, .text = "Params...", .runOnView = [](F&, V& v) { v.OnParams(); }},
        {.id = ID_TRACKING,
         .text = "&Tracking",
         .statusTip = "Let the mouse over the world set the cursor point (a click turns it on "
                      "and off)",
         .checkable = true,
         .runOnView =
             [](F& f, V& v) {
                 v.OnTracking();
                 f.UpdateCommandUI();
             }},
        {.id = ID_SCORE, .text = "Score...", .runOnView = [](F&, V& v) { v.OnScore(); }},

        {.id = ID_WINDOW_CASCADE,
         .text = "&Cascade",
         .statusTip = "Arrange windows so they overlap",
         .run = [](F& f, bool) { f.OnCascade(); }},
        {.id = ID_WINDOW_TILE_HORZ,
         .text = "&Tile",
         .statusTip = "Arrange windows as non-overlapping tiles",
         .run = [](F& f, bool) { f.m_pMdiArea->tileSubWindows(); }},
        {.id = ID_WINDOW_ARRANGE,
         .text = "&Arrange Icons",
         .statusTip = "Arrange icons at the bottom of the window",
         .run = [](F& f, bool) { f.OnArrangeIcons(); }},
        // F6 and Shift+F6 are accelerators only: no menu item shows them.
        {.id = ID_NEXT_PANE,
         .text = "Next Window",
         .keys = {Qt::Key_F6},
         .frameShortcut = true,
         .run = [](F& f, bool) { f.m_pMdiArea->activateNextSubWindow(); }},
        {.id = ID_PREV_PANE,
         .text = "Previous Window",
         .keys = {Qt::SHIFT | Qt::Key_F6},
         .frameShortcut = true,
         .run = [](F& f, bool) { f.m_pMdiArea->activatePreviousSubWindow(); }},

        {.id = ID_APP_ABOUT,
         .text = "&About Kivra...",
         .statusTip = "Display program information, version number and copyright",
         .toolTip = "About",
         .icon = Glyph<ToolbarGlyph::About>,
         .run = [](F& f, bool) { f.m_app.OnAppAbout(); }},
    };
    return commands;
}
