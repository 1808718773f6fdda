#pragma once

#include <QString>

class QFileDialog;

// The folder a program's file dialogs open in, and the way they show a folder. Showing one
// reads none of its files (PlainFileIcons: Qt's own icon provider reads a file's first bytes,
// and /proc/kmsg blocks), and a folder of the kernel's file systems (/proc, /sys, /dev) is never
// remembered, so no dialog opens by itself where listing may block. Qt remembers the last
// accepted folder for the whole process and starts listing it as a dialog is made, so a dialog
// is made with Folder() as its directory, then prepared, as ProgramFileDialog
// (program_file_dialog.h) does:
//
//     QFileDialog dialog(parent, caption, folder.Folder());
//     folder.Prepare(dialog);
class FileDialogFolder {
  public:
    // Before exec: the Qt widget dialog, opening in the remembered folder (else the current
    // folder when it is an ordinary one, else home) and showing folders without reading files.
    void Prepare(QFileDialog& dialog) const;
    // After the dialog was accepted with path: its folder, unless the kernel's.
    void Remember(const QString& path);

    QString Folder() const;  // where the next dialog opens

  private:
    QString folder_;  // the folder chosen last, or empty
};
