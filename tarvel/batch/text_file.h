#pragma once

#include <string>
#include <string_view>

// Writes text to path through a temporary file in the same folder that is renamed into place,
// so the file at path is either the old one or the complete new one; the new file keeps the old
// one's permissions, and a symbolic link is followed to the file it names. A path that exists
// but is not a regular file (a device such as /dev/stdout, a pipe) is written in place instead:
// renaming over it would replace the device itself. On failure returns false with a reason
// (from the system) in error, and no temporary file is left behind.
bool WriteTextFileReplacing(const std::string& path, std::string_view text, std::string& error);
