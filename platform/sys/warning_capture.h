#pragma once

#include <string>
#include <vector>

#include "platform/sys/warning.h"

// Records every warning and fatal box shown while it lives, instead of showing them.
// Tests use it to check which messages an operation reports.
class WarningCapture final : public WarningSink {
  public:
    struct Entry {
        std::string caption;
        std::string text;
        bool fatal;
        bool operator==(const Entry&) const = default;
    };

    WarningCapture() : previous_(SetWarningSink(this)) { ClearFatalRequest(); }
    ~WarningCapture() override {
        SetWarningSink(previous_);
        ClearFatalRequest();
    }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    void Warning(std::string_view caption, std::string_view text) override {
        entries.push_back({std::string(caption), std::string(text), false});
    }
    void Fatal(std::string_view caption, std::string_view text) override {
        entries.push_back({std::string(caption), std::string(text), true});
    }

    std::vector<Entry> entries;

  private:
    WarningSink* previous_;
};
