#include "tarvel/session/tarvel_session.h"

#include <new>
#include <utility>

#include "common/random.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/raster_op.h"
#include "platform/sys/warning.h"
#include "tarvel/session/figure_boxes.h"

namespace {

constexpr int kStartHands = 5;

// The generator is seeded before the clock draws its random hands.
TarvelClock SeededClock(std::optional<std::uint32_t> seed) {
    if (seed)
        SeedRandom(*seed);
    else
        SeedRandomFromTime();
    return TarvelClock(kStartHands);
}

void ProjectPoint(const WorldWindow& view, PlotPoint& point) {
    view.WorldToPixel(point.x, point.y, point.windowX, point.windowY);
}

}  // namespace

TarvelSession::TarvelSession(std::optional<std::uint32_t> seed, int width, int height)
    : clock(SeededClock(seed)), view(10.0, 8.0, 640, 480), canvas(kBlack) {
    clock.FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(width, height);
}

void TarvelSession::Tick() {
    Dc& dc = canvas.ScreenCanvas::DC();
    changedKnown_ = false;
    if (!UsesLayer())
        frameKnown_ = false;
    else if (FrameHolds())
        DrawChangedParts(dc);
    else if (clock.eraseOldImages)
        DrawWholeFrame(dc);
    else
        DrawWholeFramePiled(dc);
    if (!frameKnown_) {
        // Without the layer: the frame as the design paints it, every time.
        clock.Project(view);
        if (clock.eraseOldImages)
            canvas.ScreenCanvas::Clear();
        clock.Draw(dc, view);
        clock.Step();
        return;
    }
    CollectFigureBoxes(clock, view, canvas.width, canvas.height, figureBoxes_);
    if (changedKnown_) {
        drawnBoxes_.insert(drawnBoxes_.end(), figureBoxes_.begin(), figureBoxes_.end());
        union_.Build(drawnBoxes_, canvas.height);
    }
    clock.Step();
    RecordFrame();
}

// A canvas whose bitmap is its whole size, and the copy mode the trace is drawn in; with erasing
// off, a canvas colour the layer tells from the trace's white.
bool TarvelSession::UsesLayer() const {
    const Bitmap* picture = canvas.Picture();
    if ((!clock.eraseOldImages && canvas.color == kWhite) || !picture ||
        picture->Width() != canvas.width || picture->Height() != canvas.height ||
        canvas.ScreenCanvas::DC().CurrentMixMode() != MixMode::Copy) {
        return false;
    }
    return true;
}

bool TarvelSession::FrameHolds() const {
    if (!frameKnown_)
        return false;
    const PaintedFrom& p = paintedFrom_;
    if (p.canvasChanges != canvas.Changes() || p.canvas != canvas.Picture() ||
        p.canvasColor != canvas.color || p.scaleX != view.scaleX || p.scaleY != view.scaleY ||
        p.offsetX != view.offsetX || p.offsetY != view.offsetY ||
        p.smoothTrace != clock.smoothTrace || p.eraseOldImages != clock.eraseOldImages ||
        p.marks != clock.marks.data()) {
        return false;
    }
    const int drawn = layer_.DrawnMarks();
    const int count = clock.markCount();
    if (drawn == 0)
        return count == 0;
    if (count < drawn || !(clock.marks[0] == p.firstMark) ||
        !(clock.marks[drawn - 1] == p.lastMark)) {
        return false;
    }
    return !layer_.Closed() || (count == drawn && count == clock.markCapacity);
}

void TarvelSession::DrawWholeFrame(Dc& dc) {
    clock.Project(view);
    frameKnown_ = layer_.Rebuild(clock, view, canvas.width, canvas.height, canvas.color);
    if (!frameKnown_)
        return;  // Tick paints the frame without the layer
    layer_.RestoreInto(*dc.SelectedBitmap(), PixelRect{0, 0, canvas.width, canvas.height});
    DrawFigures(dc);
}

// Erasing off: the design's frame over the canvas as it stands, and the layer made beside it.
void TarvelSession::DrawWholeFramePiled(Dc& dc) {
    clock.Project(view);
    frameKnown_ = layer_.Rebuild(clock, view, canvas.width, canvas.height, canvas.color);
    if (!frameKnown_)
        return;  // Tick paints the frame without the layer
    clock.Draw(dc, view);
}

// What it draws over: the new segments, the previous figures' boxes, and (added by Tick) the
// new figures' boxes. The figures' boxes overlap much (a chain's disks lie around each other):
// each pixel of them is put back once.
void TarvelSession::DrawChangedParts(Dc& dc) {
    drawnBoxes_.clear();
    ProjectNewPoints();
    layer_.Extend(clock, view, dc, drawnBoxes_);
    Bitmap& picture = *dc.SelectedBitmap();
    union_.Build(figureBoxes_, canvas.height);
    for (const PixelRect& box : union_.Boxes()) {
        if (clock.eraseOldImages)
            layer_.RestoreInto(picture, box);
        else
            layer_.RestoreTraceInto(picture, box);
    }
    drawnBoxes_.insert(drawnBoxes_.end(), figureBoxes_.begin(), figureBoxes_.end());
    DrawFigures(dc);
    changedKnown_ = true;
}

// What Project does, less the marks it projected before through the same mapping: a point
// projected again lands where it did.
void TarvelSession::ProjectNewPoints() {
    ProjectPoint(view, clock.origin);
    for (int i = 0; i < clock.handCount; ++i)
        ProjectPoint(view, clock.tips[i]);
    for (int i = layer_.DrawnMarks(); i < clock.markCount(); ++i)
        ProjectPoint(view, clock.marks[i]);
}

// Draw with the trace set aside, so that it paints the figures alone, from the state the
// trace's drawing leaves: the stock white pen, the position at the polyline's end.
void TarvelSession::DrawFigures(Dc& dc) {
    const int count = clock.markCount();
    if (count > 0) {
        const PlotPoint& end = layer_.Closed() ? clock.marks[0] : clock.marks[count - 1];
        dc.MoveTo(end.windowX, end.windowY);
        dc.SelectPen(kWhitePen);
    }
    clock.marks.swap(parkedMarks_);
    clock.Draw(dc, view);
    clock.marks.swap(parkedMarks_);
}

void TarvelSession::RecordFrame() {
    const int drawn = layer_.DrawnMarks();
    paintedFrom_ = {canvas.Changes(),
                    canvas.Picture(),
                    canvas.color,
                    view.scaleX,
                    view.scaleY,
                    view.offsetX,
                    view.offsetY,
                    clock.smoothTrace,
                    clock.eraseOldImages,
                    clock.marks.data(),
                    drawn > 0 ? clock.marks[0] : PlotPoint{},
                    drawn > 0 ? clock.marks[drawn - 1] : PlotPoint{}};
}

bool TarvelSession::Undo() {
    return history.CanUndo() && Restore(&ClockHistory::Undo, "TarvelSession::Undo");
}

bool TarvelSession::Redo() {
    return history.CanRedo() && Restore(&ClockHistory::Redo, "TarvelSession::Redo");
}

bool TarvelSession::Restore(std::optional<ClockState> (ClockHistory::*take)(ClockState),
                            const char* name) {
    std::optional<ClockState> state;
    try {
        state = (history.*take)(CaptureState(clock, view));
    } catch (const std::bad_alloc&) {
        ShowFatal("Out of Memory!", name);
        return false;
    }
    RestoreState(std::move(*state), clock, view);
    canvas.Clear();
    NoteChange();
    return true;
}

void TarvelSession::NoteChange() {
    ++changeCount;
    if (changed)
        changed();
}

bool TarvelSession::ExportFigure(const std::string& path) const {
    return SaveClockFigure(path, clock, view, figureOptions);
}
