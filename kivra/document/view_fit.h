#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/gfx/pixel_rect.h"

class CKivraDoc;

// How a view fits its document's canvas (whose size never changes) to the view's client area,
// for every shell: the desktop view, the page and kivra-batch (which applies its --size as the
// view's first resize in FIT_VARY_BACKGROUND).
//
// A mode's id is its Fit menu command id, the documents' m_nFitMode and what a world file
// keeps. The constants are for code that names a mode on purpose (the start-up mode, the
// tests); every mode, named or not, is a row of FitModes(), and the rules below read the row.
enum FitMode : int {
    FIT_VARY_BACKGROUND = 6000,
    FIT_CLIP = 6001,
    FIT_SQUEEZE = 6002,
};

// The pixel size the world (the document's m_window) is mapped onto.
enum class FitWorld {
    kClient,  // the client's: a resize maps the world anew and scales the sprites client / canvas
    kCanvas,  // the whole canvas's, whatever the client
};

struct FitModeEntry {
    int id;
    const char* name;      // one lower-case word: the page's list of modes, the tests' rows
    const char* menuText;  // the Fit menu item, with its mnemonic
    const char* pageText;  // the page's choice
    FitWorld world;
    // How the canvas reaches the client. 0: copied 1:1 (client pixels are canvas pixels, the
    // image area is the client, whatever lies beyond it is cut off). Otherwise the whole canvas
    // is stretched into the image area, which is the canvas's size fitted into the client by
    // these FitSize flags (FIT_INSIDE: the largest canvas-shaped rectangle inside the client).
    int stretchFlags;
};

// Every mode in menu order.
std::span<const FitModeEntry> FitModes();
// The mode of that id, or null.
const FitModeEntry* FindFitMode(int id);
// The ids for a message: "6000, 6001 or 6002".
std::string FitModeIdsText();
// Whether the mode maps the world onto the client, so that a resize scales the sprites (false
// for an id of no mode).
bool FitFollowsClient(int mode);
// Whether the mode stretches the whole canvas into its image area (false for an id of no mode).
bool FitStretches(int mode);
// The mode after this one in menu order, the first after the last (and after an id of no mode).
int NextFitMode(int mode);

// The part of the client that shows the canvas, from the client's top-left corner, in pixels.
struct ImageArea {
    int width = 0;
    int height = 0;
    bool operator==(const ImageArea&) const = default;
};

// The resize rule: the client is cx x cy now. The step timer starts a new measurement (dt
// keeps its value until it finishes), then by the mode: a client-mapped world gets the client's
// pixel size and every sprite is scaled by client / canvas on each axis (floating-point
// quotients; a canvas side of 0 leaves the scale alone). Client and canvas are in the same
// pixels (device pixels on a high-density screen, where the canvas is the screen's device
// size), so a critter's size in the world does not depend on the screen's pixel ratio.
// Gives the image area, or nothing for an id of no mode (after the timer's restart).
std::optional<ImageArea> ApplyFitResize(CKivraDoc& doc, int mode, int cx, int cy);

// The refit rule, when the Fit command chooses the mode with the client cx x cy: the world gets
// the pixel size of the mode (the client's or the canvas's). True when the resize rule must run
// again (a stretched mode, whose image area depends on it); after the others the sprite scale
// and the image area stay as the last resize left them. An id of no mode changes nothing.
bool ApplyFitCommand(CKivraDoc& doc, int mode, int cx, int cy);

// The mapping between client and canvas pixels. In a copied mode they are the same pixels. In
// a stretched one, on each axis in double and truncated toward zero, image-area pixel p is
// canvas pixel (canvas / area) * p (an area side of 0 leaves the point as it is), and canvas
// pixel p is image-area pixel p * area / canvas (a canvas side of 0 leaves it as it is).
PixelPoint ClientToCanvasPixel(int mode, ImageArea area, const CKivraDoc& doc, PixelPoint client);
PixelPoint CanvasToClientPixel(int mode, ImageArea area, const CKivraDoc& doc, PixelPoint canvas);
