#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/screen_canvas.h"
#include "common/world_window.h"
#include "tarvel/clock/clock_svg.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/tarvel_clock.h"

// One running clock program: the clock, the view that maps its world onto pixels, the canvas it
// draws on, and the settings of the dialogs that outlive them. The desktop program's idle loop
// and tarvel-batch both call Tick again and again; menus, dialogs and options change the
// members directly.
//
// The clock and the view are plain values that copy whole, so their state can be taken and put
// back as one value.
class TarvelSession {
  public:
    // As the program's window is created: the generator seeded with seed (from the calendar
    // time when there is none), a clock of 5 hands, the view (half sizes 10 x 8 over 640 x 480
    // pixels) fitted to it, the canvas black at the size of the screen metrics, circles kept
    // round, and then width x height as the view's pixel size. A canvas that cannot be had has
    // shown its fatal box; Tick then draws nothing.
    TarvelSession(std::optional<std::uint32_t> seed, int width, int height);
    TarvelSession(const TarvelSession&) = delete;
    TarvelSession& operator=(const TarvelSession&) = delete;

    // One frame of the run loop: the chain projected through the view, the canvas cleared when
    // erasing old images, the frame drawn, the clock stepped. Allocates nothing but the trace's
    // own growth while it records.
    void Tick();

    // The figure as an SVG file (see clock_svg.h): the clock as it is now, through the view,
    // with figureOptions. False after the warning when the file cannot be written.
    bool ExportFigure(const std::string& path) const;

    TarvelClock clock;
    WorldWindow view;
    ScreenCanvas canvas;

    // Dialog state that outlives the dialogs: reopening one shows it as it was left.
    int editingField = 0;  // the Parameters field that last notified; 0 = none
    int randomizeFlags = RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_LENGTHS;  // Quick Zap boxes
    FigureOptions figureOptions;  // Export Figure's choices, and tarvel-batch's --svg options
};
