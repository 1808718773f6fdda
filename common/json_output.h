#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class ReplacingFileWriter;

// Where a batch program writes JSON text: standard output for "-", otherwise a file written
// through a temporary in its folder that Commit renames over it, so a run that fails part way
// leaves an earlier file as it was. Every failure is reported once, as one line on err naming
// the program and the file ("kivra-batch: cannot write trace file 'x.json': No such file or
// directory", "tarvel-batch: cannot write the state to standard output").
class JsonOutput {
  public:
    // program and what (the file's role in messages: "state", "trace") are string literals.
    // nullptr, after the message, when the file cannot be written.
    static std::unique_ptr<JsonOutput> Open(const std::string& path, const char* program,
                                            const char* what, std::ostream& out, std::ostream& err);
    ~JsonOutput();
    JsonOutput(const JsonOutput&) = delete;
    JsonOutput& operator=(const JsonOutput&) = delete;

    // False, after the message, when the text could not all be written; after a failure
    // every call fails without another message.
    bool Write(std::string_view text);
    // Puts the file in place (flushes standard output); false after the message.
    bool Commit();

  private:
    JsonOutput(std::string path, const char* program, const char* what, std::ostream& out,
               std::ostream& err, std::unique_ptr<ReplacingFileWriter> file);
    bool Fail();

    std::string path_;
    const char* program_;
    const char* what_;
    std::ostream& out_;  // standard output, used when file_ is null
    std::ostream& err_;
    std::unique_ptr<ReplacingFileWriter> file_;
    bool failed_ = false;  // reported; nothing more is written
};

// Open, Write and Commit of one whole text; false after the message.
bool WriteJsonOutput(const std::string& path, std::string_view text, const char* program,
                     const char* what, std::ostream& out, std::ostream& err);
