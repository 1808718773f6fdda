#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/sys/replacing_file_writer.h"

// How the picture and film writers report a file they could not write: one warning that names
// the file and the reason, as a library or the system gave it.
inline constexpr std::string_view kFileNotWrittenCaption = "File Not Written";

// The reasons the writers give for causes of their own.
inline constexpr const char* kNoPictureReason = "there is no picture to write";
inline constexpr const char* kOutOfMemoryReason = "out of memory";

// "Cannot write "PATH": REASON."
std::string FileNotWrittenText(std::string_view path, std::string_view reason);
// Shows the warning under kFileNotWrittenCaption.
void ReportFileNotWritten(std::string_view path, std::string_view reason);
// The system's text for an errno value ("No space left on device").
std::string SystemErrorText(int error);
// The file's own reason for its failure (SystemErrorText of its Error()).
std::string FileErrorText(const ReplacingFileWriter& file);

// Writes a file at path through write, replacing an earlier file whole or not at all (the
// bytes go to a temporary that is put in place only when write succeeded). write fills reason
// when it fails for a cause of its own (an encoder's); when it leaves it empty the cause is the
// file's own (the system's reason for the failed write). Any failure shows the one warning and
// leaves an earlier file as it was; false then.
using FileContentWriter = std::function<bool(File& file, std::string& reason)>;
bool WriteFileReplacing(const std::string& path, const FileContentWriter& write);
