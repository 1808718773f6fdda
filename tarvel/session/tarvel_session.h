#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/world_window.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/box_union.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pixel_rect.h"
#include "tarvel/clock/clock_svg.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/plot_point.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/session/clock_history.h"
#include "tarvel/session/session_canvas.h"
#include "tarvel/session/trace_layer.h"

// One running clock program: the clock, the view that maps its world onto pixels, the canvas it
// draws on, and the settings of the dialogs that outlive them. The desktop program's idle loop
// and tarvel-batch both call Tick again and again; menus, dialogs and options change the
// members directly.
//
// The clock and the view are plain values that copy whole, so their state can be taken and put
// back as one value.
//
// With erasing on, a tick paints only what changed, and the canvas comes out as clearing it and
// drawing the whole frame would leave it: the trace is kept in a layer of its own that grows by
// each new segment, the boxes the previous tick's hands, pies or disks covered are copied back
// from it, and the figures are drawn again. The whole frame is painted (the layer rebuilt) on
// the first such tick and whenever the canvas, the view's mapping or the trace may have changed
// otherwise than by the ticks themselves: the canvas cleared or drawn on through its own
// operations, a zoom or resize, Reset or any other new trace, the marks projected through
// another view, or InvalidateCanvas.
//
// With erasing off the frames pile up, and each one draws the whole trace again over what the
// ones before left before its figures: the same layer then gives the trace's pixels within the
// boxes the previous tick's figures covered (the only place they can have changed since), the
// new segments are drawn, and the figures over them. The first tick after any such change
// paints the frame as the design does, over the canvas as it stands.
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
    // own growth while it records (and, once, the trace layer and the figures' boxes).
    void Tick();
    // The next tick paints the whole frame. For whoever changes the trace's marks in place, or
    // the canvas's pixels other than through its own operations.
    void InvalidateCanvas() { frameKnown_ = false; }
    // The boxes of the canvas the last tick changed (each pixel it changed lies in one of them),
    // or nullptr when it painted the whole frame.
    const std::vector<PixelRect>* ChangedBoxes() const {
        return changedKnown_ ? &union_.Boxes() : nullptr;
    }

    // Back to the state before the last change recorded in history (Redo: forward again), the
    // trace restarted and the canvas cleared, as after the change itself. False, changing
    // nothing, when there is no such step. Storage that cannot be had is fatal ("Out of
    // Memory!") and changes nothing.
    bool Undo();
    bool Redo();

    // The figure as an SVG file (see clock_svg.h): the clock as it is now, through the view,
    // with figureOptions. False after the warning when the file cannot be written.
    bool ExportFigure(const std::string& path) const;

    TarvelClock clock;
    WorldWindow view;
    SessionCanvas canvas;

    // Dialog state that outlives the dialogs: reopening one shows it as it was left.
    int editingField = 0;  // the Parameters field that last notified; 0 = none
    int randomizeFlags = RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_LENGTHS;  // Quick Zap boxes

    // The changes made through ClockChange (clock_change.h), to be undone and redone.
    ClockHistory history;
    // Counts the recorded changes, undos and redos, so that whoever shows something derived
    // from the settings can tell when to work it out again.
    std::uint64_t changeCount = 0;
    // Called after each of them, when set (the window shows the read-out and the Edit menu's
    // states anew).
    std::function<void()> changed;

    // Counts a change and tells whoever listens.
    void NoteChange();

    FigureOptions figureOptions;  // Export Figure's choices, and tarvel-batch's --svg options

  private:
    bool Restore(std::optional<ClockState> (ClockHistory::*take)(ClockState), const char* name);

    // What the canvas was last painted from: while all of it stays, the canvas holds the layer
    // beyond the figures' boxes.
    struct PaintedFrom {
        std::uint64_t canvasChanges = 0;
        const Bitmap* canvas = nullptr;
        Color canvasColor = 0;
        double scaleX = 0.0;  // the view's mapping, which alone decides the window positions
        double scaleY = 0.0;
        double offsetX = 0.0;
        double offsetY = 0.0;
        int smoothTrace = 0;               // how the trace was drawn between its marks
        int eraseOldImages = 1;            // whether the frame was painted over a cleared one
        const PlotPoint* marks = nullptr;  // the trace's storage after the tick's step
        PlotPoint firstMark;               // the first and last marks the layer passes through
        PlotPoint lastMark;
    };

    bool UsesLayer() const;
    bool FrameHolds() const;
    void DrawWholeFrame(Dc& dc);
    void DrawWholeFramePiled(Dc& dc);
    void DrawChangedParts(Dc& dc);
    void ProjectNewPoints();
    void DrawFigures(Dc& dc);
    void RecordFrame();

    TraceLayer layer_;
    std::vector<PixelRect> figureBoxes_;  // what the last tick's figures covered
    std::vector<PlotPoint> parkedMarks_;  // holds the trace while Draw paints the figures alone
    std::vector<PixelRect> drawnBoxes_;   // what the tick draws over, boxes that may overlap
    BoxUnion union_;  // of the previous figures' boxes, then of drawnBoxes_ (ChangedBoxes)
    bool frameKnown_ = false;
    bool changedKnown_ = false;
    PaintedFrom paintedFrom_;
};
