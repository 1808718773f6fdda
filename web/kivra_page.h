#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/movie_recording.h"
#include "common/vector2.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/document/world_snapshot.h"
#include "kivra/sprites/sprite_pictures.h"
#include "web/frame_rows.h"

// What the kivra page's shell holds between the page's calls: the one document, the view's
// settings and the Edit mode's state, as the desktop's view and edit mode hold them.
struct KivraPage {
    std::unique_ptr<SpritePictureSet> pictures;
    std::unique_ptr<CKivraDoc> doc;
    int fitMode = FIT_VARY_BACKGROUND;
    int clientWidth = 0;  // the element's size
    int clientHeight = 0;
    ImageArea image;  // the part of the element the picture covers
    FrameRows rows;
    std::string text;               // the last list or text handed to the page
    std::vector<std::uint8_t> png;  // a world file's embedded background, for the browser
    std::string backgroundPath;     // the background a world file names by path

    // Edit mode: the world stands still while it is on, and runs again as it was on leaving.
    bool editing = false;
    bool runningBeforeEdit = true;
    std::vector<int> selection;  // ascending indices
    enum class Drag { kNone, kMoving, kLinking };
    Drag drag = Drag::kNone;
    PixelPoint dragStart;
    PixelPoint dragNow;
    int linkFrom = -1;
    bool moved = false;
    WorldSnapshot beforeDrag;
    std::vector<Vector2> dragOrigins;
    std::string editMessage;  // a prompt for the page's status line, taken once

    std::unique_ptr<MovieRecorder> recorder;  // a film under way
};

KivraPage& TheKivraPage();
// Null before the first start.
CKivraDoc* KivraPageDoc();
// The view's resize: the world refitted to the element's size.
void RefitKivraPage(int cx, int cy);
