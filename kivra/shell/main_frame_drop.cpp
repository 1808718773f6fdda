// Files dropped on the main window, as a file manager hands them over.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "common/picture_format.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/shell/main_frame.h"
#include "platform/qt/file_warning.h"
#include "platform/qt/local_path.h"
#include "platform/sys/file.h"

namespace {

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// By content, as Load Background reads it: a name says nothing for sure.
bool IsPicture(const QString& path) {
    const std::unique_ptr<StdFile> file = StdFile::Open(LocalPath(path));
    return file && ReadableFormatOfContent(*file);
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    bool taken = false;
    for (const QString& path : LocalFiles(event->mimeData()))
        taken = OpenDroppedFile(path) || taken;
    if (taken)
        event->acceptProposedAction();
}

bool CMainFrame::OpenDroppedFile(const QString& path) {
    // A picture kivra saved opens as the world it shows; any other picture is a background.
    if (!IsPicture(path) || HoldsWorld(LocalPath(path)).value_or(false))
        return m_app.OpenDocumentFile(path) != nullptr;
    CKivraView* view = ActiveView();
    CKivraDoc* doc = view ? &view->GetDocument() : m_app.OnFileNew();
    if (!doc)
        return false;
    WarningsAboutFile about(path);
    const bool loaded = doc->LoadBackground(LocalPath(path));
    UpdateCommandUI();
    return loaded;
}
