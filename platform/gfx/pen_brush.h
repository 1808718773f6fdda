#pragma once

#include "platform/gfx/color.h"

// Drawing tools of a device context. They are plain values: selecting one into a Dc copies it,
// so "deleting" a pen or brush after use needs nothing.

enum class PenStyle { Solid, None };
enum class BrushStyle { Solid, None };

// A pen of width 0 or 1 draws one-pixel lines; wider pens draw a square of width x width pixels
// swept along the line.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // pixels
    Color color = kBlack;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Color color = kWhite;
    bool operator==(const Brush&) const = default;
};

// How pens and brushes meet the pixels they cover: replace them, or exclusive-or the colour in
// the bitmap's own pixel format (for palette bitmaps the palette index), so that drawing the
// same figure twice restores the picture.
enum class MixMode { Copy, Xor };

constexpr Pen SolidPen(int width, Color color) {
    return {PenStyle::Solid, width, color};
}
constexpr Brush SolidBrush(Color color) {
    return {BrushStyle::Solid, color};
}

// Stock objects.
constexpr Pen kWhitePen{PenStyle::Solid, 1, kWhite};
constexpr Pen kBlackPen{PenStyle::Solid, 1, kBlack};
constexpr Pen kNullPen{PenStyle::None, 1, kBlack};
constexpr Brush kWhiteBrush{BrushStyle::Solid, kWhite};
constexpr Brush kBlackBrush{BrushStyle::Solid, kBlack};
constexpr Brush kNullBrush{BrushStyle::None, kBlack};
