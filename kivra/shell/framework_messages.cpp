/*
 * Passes both kinds of message to ShowWarning under one caption; for files, TextAboutFile first
 * builds the text.
 */
#include "kivra/shell/framework_messages.h"

#include "platform/qt/file_warning.h"
#include "platform/sys/warning.h"

void ShowFrameworkMessage(std::string_view text) {
    ShowWarning(kFrameworkCaption, text);
}

void ShowFileMessage(std::string_view text, const QString& path) {
    ShowWarning(kFrameworkCaption, TextAboutFile(text, path));
}
