#pragma once

#include <QFileDialog>

class FileDialogFolder;

// The file dialog every file command of the programs shows: Qt's own widget dialog, opening in
// the folder's remembered place and showing folders without reading files (FileDialogFolder).
//
// A name holding a wildcard ('*' or '?') is a pattern, never a file name: accepting it shows
// the files of the folder that match it, as a filter, and keeps the dialog open (the name a
// dialog starts with, "*.BMP", is one). So no command opens or writes a file named "*.BMP".
class ProgramFileDialog : public QFileDialog {
    Q_OBJECT

  public:
    ProgramFileDialog(QWidget* parent, const FileDialogFolder& folder,
                      const QString& caption = QString());

    // Whether the file name (without its folder) holds a wildcard.
    static bool IsNamePattern(const QString& name);

  public slots:
    void accept() override;

  private:
    // Lists the folder's files that match the pattern typed in the name field; the filters
    // offered set the listing again when one is chosen.
    void applyPattern(const QString& typed);
};
