#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/movie_recording.h"

// The command line of tarvel-batch, parsed without side effects: nothing is run, printed or
// exited here, so the parser can be driven by tests and fuzzers with any argument list.
//
// --seed and --size describe how the clock is made, --resample how points files are read, and
// --frames, --every and --fps what a movie is; they hold wherever they appear. Every other
// option becomes one action, run in command-line order. An option's value follows it as the
// next argument or after '=' ("--hands 7", "--hands=7").

enum class BatchActionKind {
    kHands,          // integer: SetHandCount
    kPreset,         // integer: preset index 0 ... 6
    kRandomize,      // integer: RANDOM_* flags
    kPermute,        //
    kTimeStep,       // value
    kSelect,         // integer: SelectHand
    kLength,         // value: the selected hand, then Reset
    kRate,           // value: the selected hand, then Reset
    kPhase,          // value (radians): the selected hand, then Reset
    kLoad,           // path: a parameter file read with Load
    kSave,           // path: a parameter file written with Save
    kStyle,          // integer: DISPLAY_HANDS, DISPLAY_PIES or DISPLAY_DISKS
    kErase,          // integer: eraseOldImages, 1 on, 0 off
    kSmooth,         // integer: smoothTrace, 1 on, 0 off
    kKeepAspect,     // integer: 1 on, 0 off
    kFit,            //
    kZoom,           // px, py, value (factor): ZoomAtPixel
    kSteps,          // integer: ticks to run (project, clear when erasing, draw, step)
    kOut,            // path: the canvas as a BMP file (PNG for a name ending in ".png")
    kState,          // path: state JSON, "-" for standard output
    kFitPoints,      // path: a points file fitted with the active hand count
    kFitSvg,         // path: an SVG file's strokes, joined, fitted with the active hand count
    kSvg,            // path: the figure as an SVG file
    kSvgHands,       // integer: the hands in later SVG files, 1 on, 0 off
    kSvgPxMm,        // value: millimetres a picture pixel in later SVG files
    kMovie,          // path: an animation (.webp or .gif) of BatchOptions::movie's frames
    kSvgPenMm,       // value: every stroke's width in later SVG files, 0: the picture's pens
    kPlot,           // path: the figure as a plot (.hpgl, .plt or .gcode)
    kPlotPage,       // integer: paper index in PaperSizes(), px: 1 landscape; later plots and SVGs
    kPlotMargin,     // value: millimetres clear around later plots and SVGs on a page
    kPlotTolerance,  // value: millimetres simplifying may move later plots' lines
    kPlotPenUp,      // path: the G-code line that lifts the pen in later plots
    kPlotPenDown,    // path: the G-code line that lowers it
    kPlotFeed,       // value: millimetres a minute in later plots
};

struct BatchAction {
    BatchActionKind kind;
    int integer = 0;
    double value = 0.0;
    int px = 0;
    int py = 0;
    std::string path;
};

struct BatchOptions {
    std::optional<std::uint32_t> seed;  // unset: seeded from the calendar time
    int width = 640;                    // client and screen size in pixels
    int height = 480;
    bool resample = false;  // --fit-points resamples by arc length
    bool help = false;
    // --frames (needed with --movie), --every and --fps: every --movie records such a movie.
    MovieSettings movie;
    std::vector<BatchAction> actions;
};

// Parses the arguments that follow the program name. A bad option or value gives false and a
// one-line message (without the program name) in error.
bool ParseBatchOptions(std::span<const std::string> args, BatchOptions& options,
                       std::string& error);

// The usage text printed by --help.
const char* BatchUsage();
