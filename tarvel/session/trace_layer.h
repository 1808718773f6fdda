#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pixel_rect.h"

class TarvelClock;
class WorldWindow;

// The clock's trace by itself, as a frame with erasing on paints it over the cleared canvas:
// the canvas colour, then the 2-pixel white polyline through the marks' window positions,
// closed once the trace is complete (with the clock's smoothTrace, the chain's path between the
// marks, through the view). It grows by the segments of new marks, which gives the
// same pixels as drawing the whole polyline at once: every segment is drawn on its own, in
// copy mode and in one colour, so neither the joins nor the order matter. The layer is an 8-bit
// picture with the two colours in its palette, a quarter of a 32-bit canvas's memory.
class TraceLayer {
  public:
    // Paints the layer afresh at width x height: the colour, then the whole trace from the
    // window positions the marks hold. False when its bitmap cannot be had; the layer then
    // holds nothing.
    bool Rebuild(const TarvelClock& clock, const WorldWindow& view, int width, int height,
                 Color background);
    // Adds the segments up to the last mark (from the first mark the layer lacks) and the
    // closing line once the trace is complete, to the layer and alike to canvas; appends to
    // drawn a box of the canvas (width x height) for each segment that holds every pixel it
    // drew there.
    void Extend(const TarvelClock& clock, const WorldWindow& view, Dc& canvas,
                std::vector<PixelRect>& drawn);

    // Copies the area of the layer (which must lie inside it) to the same place in the canvas,
    // a 32-bit bitmap of the layer's size at least: the canvas colour where the layer has no
    // trace, white where it has. Nothing without a layer.
    void RestoreInto(Bitmap& canvas, const PixelRect& area) const;
    // The trace alone within the area: white where the layer has its trace, the canvas left
    // as it is elsewhere. What drawing the whole trace again does there, as a frame with
    // erasing off paints it over the frames before. The layer tells its trace from the canvas
    // colour only when that colour is not white.
    void RestoreTraceInto(Bitmap& canvas, const PixelRect& area) const;

    const Bitmap* Picture() const { return bitmap_.get(); }
    int DrawnMarks() const { return drawnMarks_; }  // marks the polyline passes through
    bool Closed() const { return closed_; }         // the closing line is drawn

  private:
    struct CanvasOut {
        Dc& dc;
        std::vector<PixelRect>& drawn;
    };
    void AddSegments(const TarvelClock& clock, const WorldWindow& view, CanvasOut* canvas);

    std::unique_ptr<Bitmap> bitmap_;
    Dc dc_;
    int drawnMarks_ = 0;
    bool closed_ = false;
};
