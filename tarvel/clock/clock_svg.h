#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tarvel/clock/figure_page.h"

class File;
class TarvelClock;
class WorldWindow;

// The clock's figure as an SVG 1.1 document, for pen plotters, cutters and print.
//
// Coordinates are the world's: every point is written as the model holds it, and one group's
// transform, scale(1,-1), turns the world's y-up into SVG's y-down. The viewBox is the world
// rectangle the view shows over its pixel size (the flipped y range: from minus the top edge),
// stretched onto the page with preserveAspectRatio "none" exactly as the view maps it onto
// pixels, so the figure lands where the picture has it. The page is the view's pixel size
// times millimetresPerPixel, given in millimetres.
//
// Strokes are the picture's pens in that unit: the trace 2 pixels, the hands 3, the outlines and
// the thin chain 1 (with the default 0.25 mm a pixel: 0.5, 0.75 and 0.25 mm). With circles kept
// round a pen is exact; with the two scales apart it takes their geometric mean.
//
// The trace is one path through the recorded marks, closed once the trace is complete, drawn
// in black on no background: the picture's white ink on paper. With hands on, the hands at the
// clock's current time follow by style: coloured segments; or the outlines of the pies or
// disks in the hands' colours (the disks with the chain as thin black segments on top). The
// picture mixes pies and disks by exclusive or, which has no exact vector form; the file says
// so in a comment.
//
// With a page, the figure drawn (the box of FigurePens) is fitted and centred on the sheet
// within its margins instead, circles round: the sheet is the document's size in millimetres
// and the viewBox the world rectangle it then covers. A pen width in millimetres draws every
// stroke with that one width; otherwise the picture's pens are as large as the picture pixels
// would be at millimetresPerPixel.
//
// The document's <metadata> holds the clock's parameter file (ClockFileText) as the text of a
// kSvgClockElement element, so that the drawing opens as the clock that drew it.
struct FigureOptions {
    bool hands = false;                 // the hands at the current time too
    double millimetresPerPixel = 0.25;  // size of one picture pixel on the page
    std::optional<FigurePage> page{};   // unset: the view's pixels at millimetresPerPixel
    double penMillimetres = 0.0;        // every stroke's width; 0: the picture's pens

    static constexpr double kMinMillimetresPerPixel = 0.001;
    static constexpr double kMaxMillimetresPerPixel = 100.0;
    static constexpr double kMaxPenMillimetres = 10.0;
};

// Writes the document into file, in pieces as it is made. False when a write fails, or
// without writing anything when the view has no finite, positive extent (a view of no pixels).
bool WriteClockFigure(File& file, const TarvelClock& clock, const WorldWindow& view,
                      const FigureOptions& options);

// Writes the document to path, replacing an earlier file whole or not at all. False after the
// warning "Can't write file!" (caption: the file name), followed on the next line by the
// system's reason when it gave one (or why the figure cannot be laid out); an earlier file then
// stays as it was.
bool SaveClockFigure(const std::string& path, const TarvelClock& clock, const WorldWindow& view,
                     const FigureOptions& options);

// The element of the metadata that holds the parameter file, and its namespace.
inline constexpr std::string_view kSvgClockElement = "tarvel:clock";
inline constexpr std::string_view kSvgClockNamespace = "urn:x-tarvel:clock";

// The parameter file's text in a document written as above, its entities read; nothing when the
// document holds no such element.
std::optional<std::string> ClockTextOfSvg(std::string_view svg);

// Whether the text begins (after a byte-order mark and white space) as XML does, with '<': a
// drawing rather than a parameter file, whose first word is never markup.
bool StartsAsXml(std::string_view text);
