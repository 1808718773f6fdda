/*
 * Sends text either to a file that replaces its target on commit or, for the path "-", to the
 * given stream. Open picks the destination, Write may then run repeatedly, and Commit comes last,
 * since without it a file target keeps its earlier contents. The first failure is reported once;
 * after it Write and Commit just return false.
 */
#include "kivra/batch/text_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>

#include "platform/sys/file.h"

namespace {

constexpr const char* kProgram = "kivra-batch";

// The system's reason for the last failure, when it left one.
std::string Reason() {
    // Callers zero errno before each file operation, so a value left by an unrelated earlier call
    // is not reported as the cause.
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

}  // namespace

TextOutput::TextOutput(std::string path, const char* what, std::ostream& out, std::ostream& err,
                       std::unique_ptr<ReplacingFileWriter> file)
    : path_(std::move(path)), what_(what), out_(out), err_(err), file_(std::move(file)) {}

TextOutput::~TextOutput() = default;

std::unique_ptr<TextOutput> TextOutput::Open(const std::string& path, const char* what,
                                             std::ostream& out, std::ostream& err) {
    std::unique_ptr<ReplacingFileWriter> file;
    if (path != "-") {
        errno = 0;
        file = ReplacingFileWriter::Create(path);
        if (!file) {
            err << kProgram << ": cannot write " << what << " file '" << path << "'" << Reason()
                << "\n";
            return nullptr;
        }
    }
    return std::unique_ptr<TextOutput>(new TextOutput(path, what, out, err, std::move(file)));
}

bool TextOutput::Write(std::string_view text) {
    // Fail drops file_, so without this check text meant for the file would go on to out_.
    if (failed_)
        return false;
    if (file_) {
        errno = 0;
        return file_->Write(text.data(), text.size()) || Fail();
    }
    out_ << text;
    return static_cast<bool>(out_) || Fail();
}

bool TextOutput::Commit() {
    if (failed_)
        return false;
    if (file_) {
        errno = 0;
        return file_->Commit() || Fail();
    }
    out_.flush();
    return static_cast<bool>(out_) || Fail();
}

bool TextOutput::Fail() {
    failed_ = true;
    // Reported before the reset below, because file_ selects the wording and removing the
    // temporary could change errno.
    if (file_)
        err_ << kProgram << ": cannot write " << what_ << " file '" << path_ << "'" << Reason()
             << "\n";
    else
        err_ << kProgram << ": cannot write the " << what_ << " to standard output\n";
    file_.reset();  // removes the temporary; an earlier file stays
    return false;
}
