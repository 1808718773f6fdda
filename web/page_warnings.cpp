/*
 * Joins each warning's caption and text into one string, overwriting any not yet taken, until the
 * page collects it.
 */
#include "web/page_warnings.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "platform/sys/warning.h"

namespace {

class PageWarnings final : public WarningSink {
  public:
    void Warning(std::string_view caption, std::string_view text) override {
        pending_.assign(caption);
        pending_ += '\n';
        pending_ += text;
    }
    void Fatal(std::string_view caption, std::string_view text) override { Warning(caption, text); }

    const char* Take() {
        // The returned pointer refers to taken_, so a later warning leaves it intact; the next
        // call invalidates it.
        taken_ = std::move(pending_);
        // A moved-from string's contents are unspecified.
        pending_.clear();
        return taken_.c_str();
    }

  private:
    std::string pending_;
    std::string taken_;
};

PageWarnings& Sink() {
    static PageWarnings sink;
    return sink;
}

}  // namespace

void InstallPageWarnings() {
    SetWarningSink(&Sink());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kt_take_warning() {
    return Sink().Take();
}
