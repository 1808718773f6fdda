#include "kivra/document/world_undo.h"

#include <utility>

#include "kivra/document/kivra_doc.h"

std::size_t WorldUndo::Item::Bytes() const {
    return sizeof(Item) + name.capacity() + SnapshotBytes(world) + future.Bytes() + picture.Bytes();
}

void WorldUndo::RecordWorld(CKivraDoc& doc, std::string name, Cut cut) {
    RecordWorld(doc, std::move(name), CaptureWorld(doc), cut);
}

void WorldUndo::RecordWorld(CKivraDoc& doc, std::string name, WorldSnapshot before, Cut cut) {
    Item item;
    item.name = std::move(name);
    item.world = std::move(before);
    if (cut == Cut::kAfterPresent)
        item.at = doc.m_history.Present();
    item.future = doc.m_history.CutAfter(item.at);
    redo_.clear();
    Push(undo_, std::move(item));
}

void WorldUndo::RecordBackground(std::string name, BackgroundPicture replaced) {
    Item item;
    item.name = std::move(name);
    item.background = true;
    item.picture = std::move(replaced);
    redo_.clear();
    Push(undo_, std::move(item));
}

std::string WorldUndo::UndoName() const {
    return undo_.empty() ? std::string() : undo_.back().name;
}

std::string WorldUndo::RedoName() const {
    return redo_.empty() ? std::string() : redo_.back().name;
}

bool WorldUndo::Undo(CKivraDoc& doc) {
    if (undo_.empty())
        return false;
    Item item = std::move(undo_.back());
    undo_.pop_back();
    Push(redo_, Apply(doc, std::move(item)));
    return true;
}

bool WorldUndo::Redo(CKivraDoc& doc) {
    if (redo_.empty())
        return false;
    Item item = std::move(redo_.back());
    redo_.pop_back();
    Push(undo_, Apply(doc, std::move(item)));
    return true;
}

// The way back is taken before anything changes: the world as it is now and the steps the
// history kept after the item's moment (which it cuts off), so that applying the returned item
// comes back here.
WorldUndo::Item WorldUndo::Apply(CKivraDoc& doc, Item item) {
    Item back;
    back.name = item.name;
    back.background = item.background;
    if (item.background) {
        back.picture = doc.SwapBackground(std::move(item.picture));
    } else {
        back.at = item.at;
        back.world = CaptureWorld(doc);
        back.future = doc.m_history.CutAfter(item.at);
        const int fitMode = doc.m_nFitMode;
        const bool tracking = doc.m_bTracking;
        RestoreWorld(doc, item.world);
        doc.m_nFitMode = fitMode;  // the view's settings are not the world's
        doc.m_bTracking = tracking;
        doc.m_bRunning = false;  // the user looks at the moment undo brought back
        doc.m_history.Rejoin(std::move(item.future), doc);
    }
    doc.SetModifiedFlag();
    doc.Redraw();
    return back;
}

void WorldUndo::Push(std::vector<Item>& stack, Item item) {
    stack.push_back(std::move(item));
    while (stack.size() > 1 && Bytes() > maxBytes_)
        stack.erase(stack.begin());
}

void WorldUndo::Clear() {
    undo_.clear();
    redo_.clear();
}

std::size_t WorldUndo::Bytes() const {
    std::size_t bytes = 0;
    for (const Item& item : undo_)
        bytes += item.Bytes();
    for (const Item& item : redo_)
        bytes += item.Bytes();
    return bytes;
}

void WorldUndo::SetMaxBytes(std::size_t bytes) {
    maxBytes_ = bytes;
}
