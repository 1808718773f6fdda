/*
 * Answers from three icons fetched once at construction and from file names, so listing a folder
 * opens no file.
 */
#include "platform/qt/plain_file_icons.h"

#include <QFileInfo>
#include <QMimeDatabase>

PlainFileIcons::PlainFileIcons()
    : drive_(QFileIconProvider::icon(QAbstractFileIconProvider::Drive)),
      folder_(QFileIconProvider::icon(QAbstractFileIconProvider::Folder)),
      file_(QFileIconProvider::icon(QAbstractFileIconProvider::File)) {
    setOptions(QAbstractFileIconProvider::DontUseCustomDirectoryIcons);
}

QIcon PlainFileIcons::icon(const QFileInfo& info) const {
    // Tested before isDir(), since a root is a directory as well and would get the folder icon.
    if (info.isRoot())
        return drive_;
    return info.isDir() ? folder_ : file_;
}

QString PlainFileIcons::type(const QFileInfo& info) const {
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    // MatchExtension looks at the name alone; the default match mode could read the file's
    // contents.
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // The default type is Qt's answer for an unknown extension.
    if (mime.isDefault() || mime.comment().isEmpty())
        return QStringLiteral("File");
    return mime.comment();
}
