#pragma once

#include <QIcon>
#include <QKeySequence>

class CKivraView;
class CMainFrame;

// One command of the main frame: its menu text, prompts, picture, keys and what it does. The
// frame makes one action a row (CMainFrame::Commands, frame_commands.cpp) and puts the actions
// into its menus and toolbar by id; the families that come from other tables (the demos, the
// fit modes, the paces, the recent files) are made beside them.
struct FrameCommand {
    int id;  // command_ids.h
    const char* text;
    const char* statusTip = nullptr;  // the status bar's prompt; none when null
    const char* toolTip = nullptr;    // null: Qt's own, the text without its '&'
    QIcon (*icon)() = nullptr;        // the toolbar picture; none when null
    // A standard key: its first binding (New, Open, Save, Print), or every binding it has on
    // the platform (Redo, Delete).
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    bool allBindings = false;
    QKeyCombination keys[2] = {};  // the design's own keys, where no standard key is given
    bool checkable = false;
    bool disabled = false;       // no handler anywhere (Cut, Copy, Paste): always disabled
    bool frameShortcut = false;  // a key only, shown in no menu: the frame itself takes it
    // What the command does: with the checked state, or with the active view (nothing while
    // no document is open).
    void (*run)(CMainFrame& frame, bool checked) = nullptr;
    void (*runOnView)(CMainFrame& frame, CKivraView& view) = nullptr;
};
