/*
 * Picks the picture format from the ending of the file name.
 */
#include "common/picture_format.h"

#include <cctype>

bool HasExtension(std::string_view path, std::string_view extension) {
    // Something must precede the extension: a name that is just ".png" does not count as having
    // it.
    if (path.size() <= extension.size())
        return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(end[i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    }
    return true;
}

PictureFormat PictureFormatForName(std::string_view path) {
    return HasExtension(path, ".png") ? PictureFormat::kPng : PictureFormat::kBmp;
}
