#pragma once

// Whether a modal loop is up: a modal dialog, a message box, a file or print dialog, or a menu.
// Qt goes on firing timers inside such loops, but the programs' idle work stands still while one
// runs. Other pop-ups, such as a dropped-down list, are no modal loop.
bool ModalLoopRunning();
