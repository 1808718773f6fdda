#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kivra/world/score_table.h"

#include "common/random.h"
#include "common/real_rect.h"
#include "common/vector2.h"
#include "kivra/document/view_fit.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/wander_critter.h"

class CKivraDoc;
struct SpritePictures;
class TransparentBitmap;

// The shared pictures by name: "earth", "sun", "face", "gnarly", "spring", "bum", "ufo". The
// empty name stands for no picture.
const char* PictureName(const SpritePictures& pictures, const TransparentBitmap* image);
// False for a name that is none of the seven (nor empty).
bool FindPicture(const SpritePictures& pictures, std::string_view name,
                 const TransparentBitmap*& image);
bool IsPictureName(std::string_view name);

// Everything one critter holds apart from its sprite copy and its screen position, which the
// next drawing recomputes. The kind's own parameters and link lists are held in the order its
// row in the kind table names them; links are indices into the world's critter list, in the
// order the critter made them.
struct CritterState {
    const CritterKind* kind = &CritterKinds().front();
    std::string picture;  // PictureName of the image; empty: none
    int active = 1;
    Vector2 position{0.0, 0.0};
    Vector2 heading{1.0, 0.0};
    double speed = 1.0;
    double minSpeed = 0.01;
    double maxSpeed = 10.0;
    Vector2 velocity{1.0, 0.0};
    Vector2 acceleration{0.0, 0.0};
    double radius = 0.3;
    int score = 0;
    double spriteScaleX = 1.0;
    double spriteScaleY = 1.0;

    std::vector<double> parameters;       // one for each of kind->parameters
    std::vector<std::vector<int>> links;  // one for each of kind->links

    bool operator==(const CritterState&) const = default;
};

// A document's whole world as a value: what a world file holds and what the history and the
// editor's undo keep. Restoring it makes the document continue exactly as the one it was
// captured from, the process-wide random generator and wanderers' steering included.
struct WorldSnapshot {
    int demo = 604;
    bool running = true;
    int fitMode = FIT_VARY_BACKGROUND;  // the view's fit mode, kept with the document
    bool tracking = false;              // the view's mouse tracking, kept with the document
    std::int64_t stepCount = 0;
    double time = 0.0;  // world seconds run since the demo was set up (the sum of the steps' dt)

    RealRect bounds;
    double dt = 0.0;
    double runSpeed = 0.2;
    int wrap = 1;
    Vector2 cursor{0.0, 0.0};
    std::optional<double> fixedTimeStep;
    int timerCount = 0;
    int timerPeriod = 10;
    double secondsPerStep = 0.01;

    std::vector<CritterState> critters;  // in list order
    int focus = 0;                       // index of the Score dialog's critter; -1: none
    // The score table's non-zero entries, ordered by a, then b; every other pair scores 0.
    std::vector<ScoreEntry> scores;

    RandomState random{1946, 0};
    WanderSteering steering;

    std::string backgroundPath;  // the file the background was loaded from; empty: white
    // In a world file only: beside a background path relative to the file's folder, the
    // absolute path it had when the file was written (looked at when the relative one fails).
    std::string backgroundAbsolutePath;
    // A world file's embedded background as the bytes of a PNG file; empty when the file names
    // its background by path only, and in every snapshot the document takes of itself.
    std::vector<std::uint8_t> backgroundPng;

    bool operator==(const WorldSnapshot& other) const;
};

WorldSnapshot CaptureWorld(const CKivraDoc& doc);
// Capture into an existing snapshot, reusing its storage: once it has held a world of this
// size, capturing again allocates nothing.
void CaptureWorldInto(const CKivraDoc& doc, WorldSnapshot& snapshot);

// Whether a snapshot describes a world RestoreWorld can build: a kind for every critter with as
// many parameters and link lists as the kind has, known pictures, links
// and the focus within the list, a score table of n x n, finite numbers, positive timer
// period. On failure, error says what is wrong.
bool CheckSnapshot(const WorldSnapshot& snapshot, std::string& error);

// Every critter's sprite is made at its scale, one sprite for all critters of the same picture
// and sprite size: a sprite may be at most the canvas's size, and the distinct sprites together
// at most kMaxSpritePixels pixels (about 12 bytes a pixel, with the mask and the drawing's
// copy). Whether the snapshot's sprites fit; on failure error names the critter or the total.
inline constexpr std::int64_t kMaxSpritePixels = std::int64_t{1} << 24;
bool SpritesFit(const WorldSnapshot& snapshot, const SpritePictures& pictures, int canvasWidth,
                int canvasHeight, std::string& error);

// Replaces the document's world with the snapshot's (which must pass CheckSnapshot): a new
// critter list built and filled before the old one goes, the world settings, the step count,
// the random generator and the wanderers' steering. The background picture and its path are
// left alone (loading a picture can fail; the world file reader does it first). The canvas is
// redrawn whole at the next step.
void RestoreWorld(CKivraDoc& doc, const WorldSnapshot& snapshot);

// The heap bytes a snapshot holds, for the history's bound.
std::size_t SnapshotBytes(const WorldSnapshot& snapshot);
