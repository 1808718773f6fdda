/*
 * Qt does the encoding; the resulting bytes are copied into a string the caller owns.
 */
#include "platform/qt/local_path.h"

#include <QFile>

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
