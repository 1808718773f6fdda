#include "platform/qt/program_file_dialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>

#include "platform/qt/file_dialog_folder.h"

ProgramFileDialog::ProgramFileDialog(QWidget* parent, const FileDialogFolder& folder,
                                     const QString& caption)
    : QFileDialog(parent, caption, folder.Folder()) {
    folder.Prepare(*this);
}

bool ProgramFileDialog::IsNamePattern(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

void ProgramFileDialog::accept() {
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text().trimmed() : QString();
    if (IsNamePattern(QFileInfo(typed).fileName())) {
        applyPattern(typed);
        return;
    }
    // Whatever the name field holds, a chosen name with a wildcard is refused as well.
    for (const QString& file : selectedFiles()) {
        if (IsNamePattern(QFileInfo(file).fileName()))
            return;
    }
    QFileDialog::accept();
}

void ProgramFileDialog::applyPattern(const QString& typed) {
    const QFileInfo pattern(typed);
    if (typed.contains(u'/'))
        setDirectory(pattern.isAbsolute() ? pattern.path() : directory().filePath(pattern.path()));
    // The dialog lists its folder through this model; its filters are those of the filter
    // list until one is chosen there again.
    if (auto* model = findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model")))
        model->setNameFilters({pattern.fileName()});
}
