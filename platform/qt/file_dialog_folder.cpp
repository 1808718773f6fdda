#include "platform/qt/file_dialog_folder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/local_path.h"
#include "platform/qt/plain_file_icons.h"
#include "platform/sys/pseudo_file_system.h"

namespace {

// One provider for every dialog of the process, made on the user-interface thread at the first
// dialog and kept to the end (a dialog's listing thread may still ask it while closing).
PlainFileIcons& SharedIcons() {
    static PlainFileIcons* icons = new PlainFileIcons;
    return *icons;
}

}  // namespace

void FileDialogFolder::Prepare(QFileDialog& dialog) const {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&SharedIcons());
    dialog.setDirectory(Folder());
}

void FileDialogFolder::Remember(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!IsOnPseudoFileSystem(LocalPath(folder)))
        folder_ = folder;
}

QString FileDialogFolder::Folder() const {
    if (!folder_.isEmpty())
        return folder_;
    const QString current = QDir::currentPath();
    return IsOnPseudoFileSystem(LocalPath(current)) ? QDir::homePath() : current;
}
