#include "kivra/document/document.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/sys/replacing_file_writer.h"

void Document::AddView(DocumentView* view) {
    // Null and already attached views are ignored, so a view added twice still repaints once per
    // update.
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void Document::RemoveView(DocumentView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void Document::UpdateAllViews(DocumentView* sender) {
    // Walks views_ itself, not a copy: an OnUpdate that attaches or detaches a view would
    // invalidate this loop.
    for (DocumentView* view : views_)
        if (view != sender)
            view->OnUpdate(sender);
}

bool Document::SaveDocumentFile(const std::string& path) {
    std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path);
    if (!file)
        return false;
    // Without a commit the writer removes its temporary and the earlier file stays.
    serializingPath_ = path;
    const bool stored = Serialize(*file, true);
    serializingPath_.clear();
    // Commit is not reached when Serialize failed, so a partly written temporary never replaces
    // the target.
    if (!stored || !file->Commit())
        return false;
    TakePath(path);
    return true;
}

bool Document::OpenDocumentFile(const std::string& path) {
    std::unique_ptr<StdFile> file = StdFile::Open(path);
    if (!file)
        return false;
    serializingPath_ = path;
    const bool loaded = Serialize(*file, false);
    serializingPath_.clear();
    if (!loaded)
        return false;
    TakePath(path);
    return true;
}

bool Document::Serialize(File&, bool) {
    return true;
}

void Document::TakePath(const std::string& path) {
    modified_ = false;
    path_ = path;
    title_ = std::filesystem::path(path).filename().string();
}
