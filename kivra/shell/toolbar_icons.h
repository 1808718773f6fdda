#pragma once

#include <QIcon>

class TransparentBitmap;

// The toolbar's pictures, drawn small (16 x 15) in the manner of the classic toolbar.
enum class ToolbarGlyph { New, Open, Save, Cut, Copy, Paste, Print, About };
QIcon ToolbarIcon(ToolbarGlyph glyph);

// The program icon: the sun sprite with its key colour transparent, at 16, 32 and 48 pixels.
QIcon KivraIcon(const TransparentBitmap& sun);
