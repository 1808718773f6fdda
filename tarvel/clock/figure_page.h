#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/vector2.h"
#include "tarvel/clock/figure_extent.h"

// Sheets of paper a figure is laid out on, in millimetres, as they stand upright (portrait).
struct PaperSize {
    std::string_view key;   // the batch programs' word for it, any case: "A4", "A3", "letter"
    std::string_view name;  // the dialog's
    double widthMm;
    double heightMm;
};

std::span<const PaperSize> PaperSizes();
const PaperSize* FindPaperSize(std::string_view key);  // by key, ignoring case; null: none
// The keys joined: "A4, A3 or letter".
std::string PaperKeysText(std::string_view separator, std::string_view last);

// A sheet as it lies under the pen: landscape turns the long side across. The figure keeps
// marginMm clear on every side.
struct FigurePage {
    double widthMm = 0.0;
    double heightMm = 0.0;
    double marginMm = 0.0;

    static constexpr double kMaxMarginMm = 100.0;

    bool operator==(const FigurePage&) const = default;
};

FigurePage PageOf(const PaperSize& paper, bool landscape, double marginMm);

// How a world box sits on a page: fitted into the sheet less its margins, centred, with one
// scale for both axes so that circles stay round. Page millimetres have y up from the sheet's
// bottom-left corner, as plotters count them: page = world * scale + offset.
struct PageFit {
    double scale = 1.0;  // millimetres a world unit
    double offsetX = 0.0;
    double offsetY = 0.0;

    Vector2 ToPage(double x, double y) const { return {x * scale + offsetX, y * scale + offsetY}; }
};

// False when the margins leave no room on the sheet or the box is not finite. A box without
// extent on either side is placed at the centre at one millimetre a unit.
bool FitBoxOnPage(const WorldBox& box, const FigurePage& page, PageFit& fit);
