#pragma once

#include <utility>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/gfx/raster_op.h"

// What GetPixel answers outside the bitmap or without one.
constexpr Color kInvalidColor = 0xFFFFFFFF;

// The drawing state of a device context, a plain value: save it, draw, restore it.
struct DcState {
    Pen pen = kBlackPen;
    Brush brush = kWhiteBrush;
    MixMode mixMode = MixMode::Copy;
    PixelPoint position;  // current position, where the next LineTo starts
    bool operator==(const DcState&) const = default;
};

// A device context: draws into the bitmap selected into it, which it does not own. Without a
// bitmap every drawing operation does nothing (the state still changes as asked).
//
// Every operation clips to the bitmap, works row by row and allocates nothing. The mix mode
// applies to LineTo, Ellipse and Pie; blits take their raster operation, PatBlt its own, and
// SetPixel always replaces. Colours are stored as the nearest the bitmap can hold (the palette
// entry for 8 bits and fewer, 5 bits a channel for 16).
class Dc {
  public:
    Dc() = default;
    explicit Dc(Bitmap* bitmap) : bitmap_(bitmap) {}
    virtual ~Dc() = default;
    Dc(const Dc&) = default;
    Dc& operator=(const Dc&) = default;

    // Selecting returns what was selected before. Inline: a figure of many parts selects a
    // tool for each.
    Bitmap* SelectBitmap(Bitmap* bitmap) { return std::exchange(bitmap_, bitmap); }
    Bitmap* SelectedBitmap() const { return bitmap_; }
    Pen SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
    Brush SelectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }
    MixMode SetMixMode(MixMode mode) { return std::exchange(state_.mixMode, mode); }

    const Pen& CurrentPen() const { return state_.pen; }
    const Brush& CurrentBrush() const { return state_.brush; }
    MixMode CurrentMixMode() const { return state_.mixMode; }
    PixelPoint CurrentPosition() const { return state_.position; }

    DcState SaveState() const { return state_; }
    void RestoreState(const DcState& state) { state_ = state; }

    // The colour the selected bitmap would store for c; c itself without a bitmap.
    Color NearestColor(Color c) const;

    Color GetPixel(int x, int y) const;
    // Stores the colour and returns the colour stored; kInvalidColor outside.
    Color SetPixel(int x, int y, Color color);

    // Fills the w x h block at (x, y) with the brush colour, replacing the pixels or, with
    // PatternOp::Xor, exclusive-or-ing them. A null brush or a size of zero or less fills
    // nothing.
    enum class PatternOp { Copy, Xor };
    void PatBlt(int x, int y, int w, int h, PatternOp op = PatternOp::Copy);
    // Fills a rectangle with one colour (replacing the pixels); swapped corners fill nothing.
    void FillRect(const PixelRect& rect, Color color);

    // Block transfers from another context's bitmap or from a bitmap (see blit.h).
    void BitBlt(int dstX, int dstY, int w, int h, const Dc& src, int srcX, int srcY,
                RasterOp op = RasterOp::Copy);
    void BitBlt(int dstX, int dstY, int w, int h, const Bitmap& src, int srcX, int srcY,
                RasterOp op = RasterOp::Copy);
    void StretchBlt(int dstX, int dstY, int dstW, int dstH, const Dc& src, int srcX, int srcY,
                    int srcW, int srcH, RasterOp op = RasterOp::Copy);
    // A masked picture in one pass (see MaskedBlt in blit.h); nothing when either context has
    // no bitmap selected.
    void MaskedBlt(int dstX, int dstY, int w, int h, const Dc& picture, const Dc& mask, int srcX,
                   int srcY);
    void StretchBlt(int dstX, int dstY, int dstW, int dstH, const Bitmap& src, int srcX, int srcY,
                    int srcW, int srcH, RasterOp op = RasterOp::Copy);

    // Sets the current position; returns the previous one.
    PixelPoint MoveTo(int x, int y);
    // Draws a line with the pen from the current position to (x, y), the end pixel left out
    // (see line_spans.h for the pixels of each width), and moves the current position there.
    void LineTo(int x, int y) {
        // A line of length zero holds no pixel, and the position stays: nothing to do (the
        // many short hands of a long chain mostly end where they start).
        if (x != state_.position.x || y != state_.position.y)
            DrawLineTo(x, y);
    }

    // Filled ellipse inscribed in the box (see ellipse_spans.h for the pixels; corners either
    // way round). The brush fills the inside; a solid pen of width w draws the outline as the
    // ring between the box and the box shrunk by w on every side. Null pen: no outline.
    void Ellipse(int left, int top, int right, int bottom) {
        if (left != right && top != bottom)  // else an empty box: nothing
            DrawEllipse(left, top, right, bottom);
    }
    // Filled wedge of the same ellipse, counter-clockwise on the screen from the ray through
    // (startX, startY) to the ray through (endX, endY), the whole ellipse when the two rays
    // coincide (see ellipse_spans.h). A solid pen draws the ring of Ellipse within the wedge
    // only (the arc); the two radii get no outline.
    void Pie(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) {
        if (left != right && top != bottom)  // else an empty box: nothing
            DrawPie(left, top, right, bottom, startX, startY, endX, endY);
    }

  private:
    void DrawLineTo(int x, int y);
    void DrawEllipse(int left, int top, int right, int bottom);
    void DrawPie(int left, int top, int right, int bottom, int startX, int startY, int endX,
                 int endY);

    Bitmap* bitmap_ = nullptr;
    DcState state_;
};
