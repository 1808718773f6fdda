#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/qt/file_dialog_filters.h"

class FileDialogFolder;
class QWidget;

// What one of the programs' file dialogs offers and how it behaves.
struct FileDialogSettings {
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QList<FileFilter> filters;  // the first is selected
    // The extension a name typed without one gets, by the filter chosen (same index); a
    // filter past the end of the list gets the first. None when empty.
    QStringList suffixes;
    QString name;  // the name the dialog starts with ("*.BMP": a filter, ProgramFileDialog)
    bool confirmOverwrite = true;
};

// The file the user chose, with the filter chosen at that moment (its index in the settings).
struct ChosenFile {
    QString path;
    qsizetype filter = -1;
};

// Runs the program's file dialog (ProgramFileDialog) with these settings, in the folder's
// place; nullopt when the user cancelled. The folder remembers where the file was chosen.
std::optional<ChosenFile> ChooseFile(QWidget* parent, FileDialogFolder& folder,
                                     const FileDialogSettings& settings);
