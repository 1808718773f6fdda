#include "common/write_file_replacing.h"

#include <cstring>
#include <memory>

#include "platform/sys/warning.h"

std::string FileNotWrittenText(std::string_view path, std::string_view reason) {
    std::string text = "Cannot write \"";
    text += path;
    text += "\": ";
    text += reason;
    text += '.';
    return text;
}

void ReportFileNotWritten(std::string_view path, std::string_view reason) {
    ShowWarning(kFileNotWrittenCaption, FileNotWrittenText(path, reason));
}

namespace {

// strerror_r is the GNU one (returns the text, maybe a static one instead of the buffer) with
// glibc, the POSIX one (returns a status and fills the buffer) in other C libraries.
[[maybe_unused]] const char* ErrorText(const char* text, const char*) {
    return text;
}
[[maybe_unused]] const char* ErrorText(int status, const char* buffer) {
    return status == 0 ? buffer : "unknown error";
}

}  // namespace

std::string SystemErrorText(int error) {
    char buffer[256] = {};
    return ErrorText(strerror_r(error, buffer, sizeof buffer), buffer);
}

// A writer that failed without a reason of the system's still gets one that says something.
std::string FileErrorText(const ReplacingFileWriter& file) {
    return file.Error() != 0 ? SystemErrorText(file.Error()) : "the file could not be completed";
}

bool WriteFileReplacing(const std::string& path, const FileContentWriter& write) {
    int error = 0;
    const std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path, error);
    if (!file) {
        ReportFileNotWritten(path, SystemErrorText(error));
        return false;
    }
    // Without a commit the writer removes what it wrote, and an earlier file stays whole.
    std::string reason;
    if (!write(*file, reason)) {
        ReportFileNotWritten(path, reason.empty() ? FileErrorText(*file) : reason);
        return false;
    }
    if (!file->Commit()) {
        ReportFileNotWritten(path, FileErrorText(*file));
        return false;
    }
    return true;
}
