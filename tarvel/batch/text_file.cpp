#include "tarvel/batch/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string SystemReason() {
    return std::strerror(errno);
}

// Opens a new file next to path, never one that exists already ("x" mode).
std::FILE* OpenTemporary(const std::string& path, std::string& temporary) {
    const std::string stem = path + ".tmp-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        if (std::FILE* file = std::fopen(temporary.c_str(), "wx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Writes all of text and closes the file; false with the reason on any failure.
bool WriteAndClose(std::FILE* file, std::string_view text, std::string& error) {
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!written)
        error = SystemReason();
    const bool closed = std::fclose(file) == 0;
    if (written && !closed)
        error = SystemReason();
    return written && closed;
}

// Devices, pipes and the like ("/dev/stdout", a FIFO) cannot be replaced by renaming a file
// over them, and must not be: they are written in place.
bool WriteInPlace(const std::string& path, std::string_view text, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = SystemReason();
        return false;
    }
    return WriteAndClose(file, text, error);
}

}  // namespace

bool WriteTextFileReplacing(const std::string& path, std::string_view text, std::string& error) {
    // A symbolic link stays a link: its target is the file that gets replaced.
    std::string target = path;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists) {
        if (!S_ISREG(info.st_mode))
            return WriteInPlace(path, text, error);
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    std::string temporary;
    std::FILE* file = OpenTemporary(target, temporary);
    if (!file) {
        error = SystemReason();
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists)
        ::fchmod(::fileno(file), info.st_mode & 07777);
    if (!WriteAndClose(file, text, error)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = SystemReason();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
