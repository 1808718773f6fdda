#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kivra/document/background_picture.h"
#include "kivra/document/world_history.h"
#include "kivra/document/world_snapshot.h"

class CKivraDoc;

// One document's undo and redo, whether or not the editor is on: every change the user makes to
// the world (an edit, a new demo, running on from an earlier kept step) and to its background,
// each under a name for the Edit menu ("Add Critter" shows as "Undo Add Critter").
//
// An item of the world keeps the world as it was and, from the kept history, the steps that
// followed that moment. Undoing goes back to that moment, paused, with the timeline as it was
// then; what the world did since becomes the redo item, so no step and no edit is lost without
// an undo. An item of the background keeps the picture it replaced and leaves the world alone.
// Once all items hold more memory than the bound, the oldest go.
class WorldUndo {
  public:
    // What a change of the world cuts from the history: the steps after the present (an edit,
    // a branch), or all of it (the world replaced whole: a new demo).
    enum class Cut { kAfterPresent, kWhole };

    // Before the world changes; `before` is the world as it is, when the caller took it earlier
    // (a drag keeps the world as it was when the drag began). The redo items go.
    void RecordWorld(CKivraDoc& doc, std::string name, Cut cut = Cut::kAfterPresent);
    void RecordWorld(CKivraDoc& doc, std::string name, WorldSnapshot before,
                     Cut cut = Cut::kAfterPresent);
    // After the background was replaced: the one it replaced.
    void RecordBackground(std::string name, BackgroundPicture replaced);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The name of the item Undo (Redo) would take; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;
    // False when there is nothing to undo (redo). The document is marked modified.
    bool Undo(CKivraDoc& doc);
    bool Redo(CKivraDoc& doc);
    void Clear();

    std::size_t Bytes() const;
    void SetMaxBytes(std::size_t bytes);

  private:
    struct Item {
        std::string name;
        bool background = false;
        WorldSnapshot world;
        WorldHistory::Position at;
        WorldHistory::Future future;
        BackgroundPicture picture;
        std::size_t Bytes() const;
    };
    // Puts the document back as the item has it and returns the item that goes the other way.
    static Item Apply(CKivraDoc& doc, Item item);
    void Push(std::vector<Item>& stack, Item item);

    std::vector<Item> undo_;  // the newest last
    std::vector<Item> redo_;
    std::size_t maxBytes_ = std::size_t{64} << 20;
};
