#pragma once

// The command ids of the menus, the toolbar and the accelerators, as the framework numbers its
// standard commands and the program its own (the Demo and Fit commands' ids are the rows of
// kivra/world/demo_worlds.h and kivra/document/view_fit.h). The main frame keys its actions by
// them.
enum CommandId : int {
    ID_PAUSE = 32776,
    ID_PARAMS = 32778,
    ID_LOAD_BACKGROUND = 32780,
    ID_SAVE_SCREEN_BITMAP = 32781,
    ID_SCORE = 32782,
    ID_VIEW_PACE_FULL_SPEED = 32790,  // the View menu's Pace
    ID_VIEW_PACE_DISPLAY_RATE = 32791,
    ID_STEP = 32792,  // one world step while paused
    ID_STEP_BACK = 32793,
    ID_EDIT_MODE = 32800,  // the Edit menu's Edit Mode toggle and its toolbar button
    ID_CRITTER_PROPERTIES = 32801,
    ID_RECORD_ANIMATION = 32802,     // File > Record Animation..., beside the design's commands
    ID_EMBED_BACKGROUND = 32803,     // File > Embed Background: Save keeps the picture in the file
    ID_TRACKING = 32804,             // Controls > Tracking: the mouse sets the cursor point
    ID_PLOT = 32805,                 // View > Plot...: the live plot of the active document
    ID_EXPORT_MEASUREMENTS = 32806,  // File > Export Measurements...: its kept steps as CSV
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};
