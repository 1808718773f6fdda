#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/sys/warning.h"

// A message about a file names the file: the program's own text as it stands, then the file's
// name on a line of its own.
std::string TextAboutFile(std::string_view text, const QString& path);

// While it lives, every warning (and fatal box) shown is about path and names it, as
// TextAboutFile writes it. For an operation on one file whose messages are raised by code that
// never sees the file's name (the BMP routines read from an open file). Scopes nest, each
// adding its file's line, the innermost first.
class WarningsAboutFile final : public WarningSink {
  public:
    explicit WarningsAboutFile(const QString& path);
    ~WarningsAboutFile() override;
    WarningsAboutFile(const WarningsAboutFile&) = delete;
    WarningsAboutFile& operator=(const WarningsAboutFile&) = delete;

    void Warning(std::string_view caption, std::string_view text) override;
    void Fatal(std::string_view caption, std::string_view text) override;

  private:
    QString path_;
    WarningSink* previous_;
};
