/*
 * Adds a file's path to messages by taking the place of the current warning sink and forwarding
 * each message to the sink it replaced.
 */
#include "platform/qt/file_warning.h"

#include <QDir>

std::string TextAboutFile(std::string_view text, const QString& path) {
    std::string about(text);
    about += '\n';
    about += QDir::toNativeSeparators(path).toStdString();
    return about;
}

WarningsAboutFile::WarningsAboutFile(const QString& path)
    : path_(path), previous_(SetWarningSink(this)) {}

WarningsAboutFile::~WarningsAboutFile() {
    // Puts back the sink found at construction, so nested scopes must end in reverse order.
    SetWarningSink(previous_);
}

void WarningsAboutFile::Warning(std::string_view caption, std::string_view text) {
    previous_->Warning(caption, TextAboutFile(text, path_));
}

void WarningsAboutFile::Fatal(std::string_view caption, std::string_view text) {
    previous_->Fatal(caption, TextAboutFile(text, path_));
}
