#include "common/json_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>

#include "platform/sys/replacing_file_writer.h"

namespace {

// The system's reason for the last failure, when it left one.
std::string Reason() {
    // Meaningful only because callers set errno to 0 before the file operation; otherwise a stale
    // value from earlier would be shown as the cause.
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

void ReportFile(std::ostream& err, const char* program, const char* what, const std::string& path) {
    err << program << ": cannot write " << what << " file '" << path << "'" << Reason() << "\n";
}

}  // namespace

JsonOutput::JsonOutput(std::string path, const char* program, const char* what, std::ostream& out,
                       std::ostream& err, std::unique_ptr<ReplacingFileWriter> file)
    : path_(std::move(path)),
      program_(program),
      what_(what),
      out_(out),
      err_(err),
      file_(std::move(file)) {}

JsonOutput::~JsonOutput() = default;

std::unique_ptr<JsonOutput> JsonOutput::Open(const std::string& path, const char* program,
                                             const char* what, std::ostream& out,
                                             std::ostream& err) {
    std::unique_ptr<ReplacingFileWriter> file;
    if (path != "-") {
        errno = 0;
        file = ReplacingFileWriter::Create(path);
        if (!file) {
            ReportFile(err, program, what, path);
            return nullptr;
        }
    }
    return std::unique_ptr<JsonOutput>(
        new JsonOutput(path, program, what, out, err, std::move(file)));
}

bool JsonOutput::Write(std::string_view text) {
    if (failed_)
        return false;
    if (file_) {
        errno = 0;
        return file_->Write(text.data(), text.size()) || Fail();
    }
    out_ << text;
    return static_cast<bool>(out_) || Fail();
}

bool JsonOutput::Commit() {
    if (failed_)
        return false;
    if (file_) {
        errno = 0;
        return file_->Commit() || Fail();
    }
    // Flushing brings out errors that buffering has hidden, so success is not reported while text
    // is still held back.
    out_.flush();
    return static_cast<bool>(out_) || Fail();
}

bool JsonOutput::Fail() {
    failed_ = true;
    // The report comes before file_ is released, since file_ also selects the message and the
    // clean-up could change errno.
    if (file_)
        ReportFile(err_, program_, what_, path_);
    else
        err_ << program_ << ": cannot write the " << what_ << " to standard output\n";
    file_.reset();  // removes the temporary; an earlier file stays
    return false;
}

bool WriteJsonOutput(const std::string& path, std::string_view text, const char* program,
                     const char* what, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<JsonOutput> output = JsonOutput::Open(path, program, what, out, err);
    // Stops at the first step that fails; each has already reported its own error.
    return output && output->Write(text) && output->Commit();
}
