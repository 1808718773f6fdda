#pragma once

#include <QFileIconProvider>
#include <QIcon>

// Icons and type names for a file dialog that never read a file to show it. Qt's own provider
// guesses a file's type from its first bytes, on the thread that lists the folder, so a folder
// holding a file whose reading blocks (/proc/kmsg) stops the dialog and the program with it.
// This one tells only folders, files and drives apart, and names a file's type by its name.
//
// Made on the user-interface thread; the folder-listing thread may call it too.
class PlainFileIcons final : public QFileIconProvider {
  public:
    PlainFileIcons();

    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

  private:
    QIcon drive_;
    QIcon folder_;
    QIcon file_;
};
