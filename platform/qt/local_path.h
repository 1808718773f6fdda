#pragma once

#include <QString>
#include <string>

// A file name from a Qt dialog as the bytes the C library's file calls take: in the file
// system's encoding, so that names outside ASCII open the file Qt showed.
std::string LocalPath(const QString& path);
