#pragma once

#include <string>
#include <utility>
#include <vector>

class Document;
class File;

// Something that shows a document and repaints when told to: the desktop program's views.
class DocumentView {
  public:
    virtual ~DocumentView() = default;
    // The document changed; repaint now. `sender` is the view that caused it, if any.
    virtual void OnUpdate(DocumentView* sender) = 0;
};

// The small document framework both kivra programs run: a title, the path of the file the
// document was opened from or saved to, and the views attached to it. Views are not owned;
// a view detaches itself before it goes away.
class Document {
  public:
    virtual ~Document() = default;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& PathName() const { return path_; }
    void SetPathName(std::string path) { path_ = std::move(path); }

    // Whether the user has changed the document since it was made, opened or last saved. What
    // the document does by itself (a world running on) does not count; saving and opening
    // clear it.
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    void AddView(DocumentView* view);
    void RemoveView(DocumentView* view);
    const std::vector<DocumentView*>& Views() const { return views_; }

    // Tells every attached view except `sender` to repaint, in the order they were attached.
    void UpdateAllViews(DocumentView* sender);

    // The document's file, as File Save / Save As and File Open handle it. Both run Serialize
    // on the open file and, when everything worked, give the document the path and the file's
    // name (without its folder) as title, and clear the modified flag. On failure they return
    // false and change nothing (a document that was modified stays so);
    // the shell, which asked for the file, reports it.
    //
    // Saving writes through a temporary in the target's folder that replaces the file whole, so
    // a failed save leaves an earlier file as it was. Opening needs a file that opens for
    // reading; what Serialize reads from it is the document's affair.
    bool SaveDocumentFile(const std::string& path);
    bool OpenDocumentFile(const std::string& path);

  protected:
    // Stores the document's contents into file (storing) or loads them from it; false when
    // that fails. The default stores and loads nothing.
    virtual bool Serialize(File& file, bool storing);
    // While Serialize runs: the path of the file it stores into or loads from.
    const std::string& SerializingPath() const { return serializingPath_; }

  private:
    void TakePath(const std::string& path);

    std::string title_;
    std::string path_;
    std::string serializingPath_;
    bool modified_ = false;
    std::vector<DocumentView*> views_;
};
