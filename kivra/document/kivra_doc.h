#pragma once

#include <memory>
#include <string>

#include "common/memory_bitmap.h"
#include "common/picture_format.h"
#include "common/world_window.h"
#include "kivra/document/document.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/world.h"

// One running world of the simulator: the critters of one demo, the World settings they share,
// the mapping of world units onto the canvas, and two off-screen pictures, the background and
// the canvas on which every step paints the background and then the critters. The desktop
// program's idle loop and the batch program call Step again and again; the views only copy the
// canvas to the screen and feed window size, mouse and menu commands back into the members.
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
    // Replaces the critter list with demo id (one of DemoWorlds(); any other id builds the
    // Chase world and is stored as it is). The World (apart from its wrap flag, which the demo
    // sets), the mapping, both pictures and the pause state stay.
    void SetUpDemo(int id);

    // The Load Background command after its file dialog: the BMP file stretched over the
    // background's fixed size, with the wait cursor meanwhile. A file that cannot be read
    // shows the BMP routines' warnings and leaves the old background; false then. The new
    // background shows on the canvas with the next step.
    bool LoadBackground(const std::string& path);
    // The Save Screen Bitmap command after its file dialog: the whole canvas at its fixed size
    // as a BMP file (or a PNG file of the same pixels), with the wait cursor meanwhile. A
    // failure shows its warning and leaves an earlier file as it was; false then.
    bool SaveScreenBitmap(const std::string& path,
                          PictureFormat format = PictureFormat::kBmp) const;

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
    int m_nCritterCount() const { return m_pCritters->Count(); }

  protected:
    // The document's file is empty: nothing is written and nothing is read.
    bool Serialize(File& file, bool storing) override;

  private:
    // The passes of Step, in the order Step runs them. Contacts are scored on the separations
    // of the positions before anyone moves; the step timer counts the step after the motion,
    // so a new dt applies from the next step on.
    void UpdateSeparations();
    void HandleContacts();
    void StepAll();
    void TickWorld();
    void DrawBackground();
    void DrawCritters();

    SpritePictures pictures_;  // the shared pictures every demo hands to its critters
};
