// The main frame's Edit commands: Undo and Redo on the active document, the Edit mode and its
// palette, and their enabled states.
#include <QAction>
#include <QStatusBar>

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/command_ids.h"
#include "kivra/shell/critter_palette.h"
#include "kivra/shell/edit_mode.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/shell/main_frame.h"
#include "kivra/world/demo_worlds.h"

// The palette docks below the toolbar and shows only while the active view is in Edit mode.
void CMainFrame::createPalette() {
    m_pPalette = new CCritterPalette(m_pSprites->Pictures(), this);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, m_pPalette);
    m_pPalette->hide();
}

CEditMode* CMainFrame::ActiveEditMode() {
    CKivraView* view = ActiveView();
    if (!view)
        return nullptr;
    if (CEditMode* mode = CEditMode::Find(*view))
        return mode;
    CEditMode& mode = CEditMode::Of(*view, m_pSprites->Pictures(), m_pPalette);
    connect(&mode, &CEditMode::changed, this, &CMainFrame::UpdateCommandUI);
    connect(&mode, &CEditMode::message, this,
            [this](const QString& text) { statusBar()->showMessage(text, 6000); });
    return &mode;
}

// Undo and Redo act on the active document, in Edit mode or not; in Edit mode through the
// editor, which keeps its selection in step.
void CMainFrame::OnUndo(bool redo) {
    CKivraView* view = ActiveView();
    if (!view)
        return;
    CEditMode* mode = CEditMode::Find(*view);
    if (mode && mode->IsActive()) {
        redo ? mode->Redo() : mode->Undo();
    } else {
        CKivraDoc& doc = view->GetDocument();
        redo ? doc.m_undo.Redo(doc) : doc.m_undo.Undo(doc);
    }
    m_app.WakeIdleLoop();
    UpdateCommandUI();
}

void CMainFrame::OnEditMode(bool on) {
    CEditMode* mode = ActiveEditMode();
    if (!mode)
        return;
    if (on)
        mode->Enter();
    else
        mode->Leave();
    m_app.WakeIdleLoop();
    UpdateCommandUI();
}

// While a view is in Edit mode its world stands still: Pause, Step, Step Back and Demo wait
// until it leaves.
void CMainFrame::UpdateEditCommandUI(CKivraView* view) {
    const CEditMode* mode = view ? CEditMode::Find(*view) : nullptr;
    const bool editing = mode && mode->IsActive();
    Action(ID_EDIT_MODE)->setEnabled(view != nullptr);
    Action(ID_EDIT_MODE)->setChecked(editing);
    // "&Undo Add Critter": the command names what it takes back.
    const WorldUndo* undo = view ? &view->GetDocument().m_undo : nullptr;
    const auto named = [](const char* command, const std::string& name) {
        return name.empty() ? QString::fromLatin1(command)
                            : QStringLiteral("%1 %2").arg(QLatin1String(command),
                                                          QString::fromStdString(name));
    };
    Action(ID_EDIT_UNDO)->setEnabled(undo && undo->CanUndo());
    Action(ID_EDIT_UNDO)->setText(named("&Undo", undo ? undo->UndoName() : std::string()));
    Action(ID_EDIT_REDO)->setEnabled(undo && undo->CanRedo());
    Action(ID_EDIT_REDO)->setText(named("&Redo", undo ? undo->RedoName() : std::string()));
    Action(ID_EDIT_CLEAR)->setEnabled(editing && !mode->Selection().empty());
    Action(ID_CRITTER_PROPERTIES)->setEnabled(editing && mode->Selection().size() == 1);
    if (view) {
        Action(ID_PAUSE)->setEnabled(!editing);
        if (editing) {
            Action(ID_STEP)->setEnabled(false);
            Action(ID_STEP_BACK)->setEnabled(false);
        }
        for (const DemoEntry& demo : DemoWorlds())
            Action(demo.id)->setEnabled(!editing);
    }
    m_pPalette->setVisible(editing);
}
