#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/memory_bitmap.h"
#include "common/picture_format.h"
#include "common/world_window.h"
#include "kivra/document/background_picture.h"
#include "kivra/document/document.h"
#include "kivra/document/measurement_log.h"
#include "kivra/document/view_fit.h"
#include "kivra/document/world_history.h"
#include "kivra/document/world_undo.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/world.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/box_union.h"
#include "platform/gfx/pixel_rect.h"

// One running world of the simulator: the critters of one demo, the World settings they share,
// the mapping of world units onto the canvas, and two off-screen pictures, the background and
// the canvas on which every step paints the background and then the critters. The desktop
// program's idle loop and the batch program call Step again and again; the views only copy the
// canvas to the screen and feed window size, mouse and menu commands back into the members.
//
// A step repaints only what moves: the boxes the sprites covered in the step before are mended
// from the background, stretched exactly as the whole copy stretches it, and the sprites are
// drawn again, which leaves the canvas as the whole copy would have left it. The whole world
// region is copied on the first step and whenever what the canvas was painted from may have
// changed: a new canvas or background bitmap or size, a new world region, a new demo or
// critter list, a loaded background, or InvalidateCanvas.
//
// The sprite pictures are not the document's: whoever plays the main frame owns them (a
// SpritePictureSet) and must keep them alive as long as any document built from them.
class CKivraDoc : public Document {
  public:
    // The default world, in this order: the mapping (half sizes 10 x 8 over 600 x 480 pixels),
    // the World ((-4, -3) to (4, 3), dt 0, run speed 0.2, no wrap), demo 604 and running, the
    // canvas and then the background (both white at the fixed full-screen size of the screen
    // metrics), the mapping set to show exactly the world rectangle, SetUpDemo(604), and then
    // cursor (0, 0) and wrap on.
    explicit CKivraDoc(const SpritePictures& pictures);
    // Frees the canvas, then the background, then the critter list.
    ~CKivraDoc() override;
    CKivraDoc(const CKivraDoc&) = delete;
    CKivraDoc& operator=(const CKivraDoc&) = delete;

    // One world step and redraw, or nothing at all while paused: no motion, no repaint of the
    // canvas, no view updated. Allocates nothing.
    void Step();
    // One step whether running or paused, of the current dt, and the redraw: what the Step
    // command does while paused. The step timer does not count it (a paused world has no
    // measured rate), so dt stays as it is.
    void StepOnce();
    // The motion of one step with the given dt, without timer, drawing or views: what a
    // replay from a checkpoint runs. Leaves world.dt at dt.
    void AdvanceModel(double dt);
    // The canvas painted whole from the current state and the views told, without motion:
    // after the world was replaced while paused.
    void Redraw();
    // Pauses (false) or resumes (true) the world. Resuming restarts the step timing: a
    // measurement that was under way when the world stopped would take the paused time for
    // the steps' own and give one huge time step.
    void SetRunning(bool running);
    // Replaces the critter list with demo id (one of DemoWorlds(); any other id builds the
    // Chase world and is stored as it is). The World (apart from its wrap flag, which the demo
    // sets), the mapping, both pictures and the pause state stay.
    void SetUpDemo(int id);
    // The canvas and the background made again at the full-screen size of the screen metrics
    // as they are now (the window went to a larger screen): a loaded background stretched anew
    // from its own size, the world, the mapping, the history and undo as they were; the next
    // paint copies the whole world region. False, changing nothing, when either bitmap cannot
    // be had (after the allocation box).
    bool ResizeToScreen();

    // The Load Background command after its file dialog: the BMP file stretched over the
    // background's fixed size, with the wait cursor meanwhile; the picture is kept at its own
    // size too, for a world file that embeds it, and its path made absolute. A file that
    // cannot be read shows the BMP routines' warnings and leaves the old background; false
    // then. The new background shows on the canvas with the next step (at once while paused);
    // the old one goes to undo ("Background"), and the document is modified.
    bool LoadBackground(const std::string& path);
    // The Save Screen Bitmap command after its file dialog: the world region of the canvas (the
    // picture the view shows and Print prints) as a BMP file (or a PNG file of the same
    // pixels), with the wait cursor meanwhile. A failure shows its warning and leaves an
    // earlier file as it was; false then.
    bool SaveScreenBitmap(const std::string& path,
                          PictureFormat format = PictureFormat::kBmp) const;
    // The part of the canvas, from its top-left corner, that the world occupies (the mapping's
    // pixel size), within the canvas: what a step draws. Beyond it the canvas holds whatever a
    // larger region or an earlier fit left there.
    PixelRect WorldRegion() const;
    // The canvas pixels the paint the views are being told of changed, for a view that repaints
    // only them: the sprite boxes of the step before and of this one (canvas pixels, within the
    // world region), or null when the whole canvas may have changed. Null outside the telling
    // of a step's paint: whoever else tells the views changed who knows what.
    // Overlapping and touching boxes come joined, none overlapping another.
    const std::vector<PixelRect>* ChangedBoxes() const;
    // The next step copies the whole background over the world region again. For whoever
    // draws into the canvas or the background other than through the document.
    void InvalidateCanvas() {
        wholeFrameDue_ = true;
        backgroundUnknown_ = true;
    }

    // Replaces the critter list (not null) with one already built and linked; the old list
    // goes after the new one is in place.
    void ReplaceCritters(std::unique_ptr<CritterList> critters);
    // Puts in another background (one without its stretched bitmap changes nothing) and
    // returns the one it replaced; the next step copies the whole background again. Neither
    // undo nor the modified flag hear of it.
    BackgroundPicture SwapBackground(BackgroundPicture next);
    // Whether the background is a loaded picture (from a file, or a world file's embedded one)
    // rather than the plain white it starts as.
    bool HasBackgroundPicture() const { return backgroundLoaded_; }
    // The background picture at its own size (null for the white one), and the PNG file it
    // came embedded as (empty unless it came so): what a world file embeds.
    const Bitmap* BackgroundOriginal() const { return backgroundOriginal_.get(); }
    const std::vector<std::uint8_t>& BackgroundPng() const { return backgroundPng_; }

    // The user changed the world in place (the editor): the kept history takes the present
    // as a checkpoint, so a replay shows the change, and the document is modified. Undo has
    // been told before the change (m_undo.RecordWorld).
    void Edited();
    // A Demo command: the new demo is undoable ("Demo") and the document modified.
    void ChooseDemo(int id);
    const SpritePictures& Pictures() const { return pictures_; }

    // Public, as the design has them: the views and dialogs read and write them.
    std::unique_ptr<MemoryBitmap> m_pBackground;  // stretched into the world region every step
    std::unique_ptr<MemoryBitmap> m_pCanvas;      // fixed size; never resized
    WorldWindow m_window;  // its pixel size is the canvas part, from the top-left, the world uses
    World m_world;
    int m_nDemo;                               // command id of the current demo
    bool m_bRunning;                           // false: paused
    std::unique_ptr<CritterList> m_pCritters;  // never null after construction
    // The critters the current demo asked for: a demo's list holds exactly those, so the
    // count is read from the list rather than kept beside it.
    int CritterCount() const { return m_pCritters->Count(); }
    // World steps run since the demo was set up (or as the world file had it); the history's
    // and the world file's clock.
    std::int64_t m_nStepCount = 0;
    // The world seconds those steps ran (each step's dt summed; negative when run backwards).
    double m_dWorldTime = 0.0;
    // The pairs of critters that touched in the last step (0 before the first).
    int m_nContacts = 0;
    // The file the background was last loaded from; empty while it is the white one (and for
    // an embedded background whose world file did not say where it came from).
    std::string m_strBackgroundPath;
    // Save keeps the background picture inside the world file (File > Embed Background); set
    // when an opened world file held its background that way.
    bool m_bEmbedBackground = false;
    // The view's settings, kept with the document so that a world file holds them: the view
    // writes them here when they change and reads them after a file was opened.
    int m_nFitMode = FIT_VARY_BACKGROUND;
    bool m_bTracking = false;
    // The kept past for Step Back and the timeline: recorded by Step and StepOnce while
    // m_bKeepHistory is set (the desktop program sets it; the batch program and a new document
    // keep none), cleared when a demo is set up or a world file opened.
    WorldHistory m_history;
    bool m_bKeepHistory = false;
    // The kept steps' measurements, recorded beside the history, whose bytes bound counts them.
    MeasurementLog m_measurements;
    // The user's changes, undoable whether or not the editor is on. A step that runs on from
    // an earlier kept step than the last one cuts the kept future off into an undo item
    // ("Branch") before it is recorded.
    WorldUndo m_undo;

  protected:
    // The document's file is a world file (world_file.h). Storing writes the whole world;
    // loading reads and checks the whole file before anything changes, and an empty file
    // leaves the default world. A file that is not a world shows a warning naming the file
    // and what is wrong.
    bool Serialize(File& file, bool storing) override;

  private:
    // One more step in the count, which stops at its largest value.
    void CountStep();
    // The passes of Step, in the order Step runs them. Contacts are scored on the separations
    // of the positions before anyone moves; the step timer counts the step after the motion,
    // so a new dt applies from the next step on.
    void UpdateSeparations();
    void HandleContacts();
    void StepAll();
    void TickWorld();
    void DrawBackground();
    void DrawCritters();
    // DrawBackground and DrawCritters, then the views told, with ChangedBoxes saying what
    // changed.
    void PaintAndTellViews();
    // Before a step is recorded: a present behind the last kept step starts a new branch.
    void BranchIfBehind();

    // What the canvas was last painted from: while it stays the same (and nothing asked for a
    // whole frame), the pixels beyond the sprite boxes of the last step are still right.
    struct PaintedFrom {
        const Bitmap* canvas = nullptr;
        int canvasWidth = 0;
        int canvasHeight = 0;
        const Bitmap* background = nullptr;
        int backgroundWidth = 0;
        int backgroundHeight = 0;
        const CritterList* critters = nullptr;
        int regionWidth = 0;
        int regionHeight = 0;
        bool operator==(const PaintedFrom&) const = default;
    };
    PaintedFrom CurrentSources() const;
    void ReserveBoxes();
    void RecordSpriteBoxes();

    SpritePictures pictures_;  // the shared pictures every demo hands to its critters
    bool wholeFrameDue_ = true;
    bool backgroundLoaded_ = false;
    std::unique_ptr<Bitmap> backgroundOriginal_;
    std::vector<std::uint8_t> backgroundPng_;
    // Whether the background is all one colour, and which, as last looked at; unknown after
    // anything that may have drawn into it (a load, a replacement, InvalidateCanvas).
    bool backgroundUniform_ = false;
    bool backgroundUnknown_ = true;
    Color backgroundColor_ = kWhite;
    PaintedFrom paintedFrom_;
    // The canvas pixels, within the world region, that the sprites of the last step covered.
    // Kept between steps, so that after the first steps of a demo no step allocates.
    std::vector<PixelRect> spriteBoxes_;
    BoxUnion restored_;                    // the boxes' pixels, each once, to mend
    std::vector<PixelRect> changedBoxes_;  // the last paint's old and new sprite boxes
    bool changedWhole_ = true;
    // The changed boxes joined, when a view first asks for them (the batch program never does).
    mutable BoxUnion changedUnion_;
    mutable bool changedJoined_ = false;
};
