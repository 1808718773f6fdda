#pragma once

#include <memory>

#include "common/screen_canvas.h"
#include "common/world_window.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/tarvel_clock.h"

// What the main window and its three dialogs share for the whole run. The main window owns
// it; the dialogs refer to it and change the clock, the view and the canvas directly.
struct ClockSession {
    // Half sizes 10 x 8 around (0, 0), 640 x 480 pixels, keepAspect off until the window is
    // made; its pixel size then follows the client area, and only FitView refits it.
    WorldWindow view{10.0, 8.0, 640, 480};
    std::unique_ptr<TarvelClock> clock;
    std::unique_ptr<ScreenCanvas> canvas;

    // Dialog state that outlives the dialogs: reopening one shows it as it was left.
    int editingField = 0;  // the Parameters field that last notified; 0 = none
    int randomizeFlags = RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_LENGTHS;  // Quick Zap boxes
};
