#include "tarvel/session/clock_text.h"

#include <charconv>
#include <system_error>

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"

namespace {

// The reader's words: separated by the C locale's white space.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}

    std::string_view Next() {
        while (position_ < text_.size() && IsSeparator(text_[position_]))
            ++position_;
        const std::size_t start = position_;
        while (position_ < text_.size() && !IsSeparator(text_[position_]))
            ++position_;
        return text_.substr(start, position_ - start);
    }

    bool Skip(int count) {
        for (int i = 0; i < count; ++i) {
            if (Next().empty())
                return false;
        }
        return true;
    }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// A whole word as the reader takes a number: an optional leading '+', then what from_chars
// reads to the word's end.
template <typename T, typename... Format>
bool IsNumber(std::string_view word, Format... format) {
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    T value{};
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value, format...);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool IsClockText(std::string_view text) {
    Words words(text);
    return words.Skip(2) && IsNumber<double>(words.Next(), std::chars_format::general) &&
           words.Skip(3) && IsNumber<int>(words.Next()) && words.Skip(3) &&
           IsNumber<int>(words.Next());
}

ClockTextResult PasteClockText(TarvelSession& session, std::string_view text) {
    if (text.size() > kMaxClockFileBytes) {
        ShowWarning("Clipboard", "Can't open file!");
        return ClockTextResult::kTooLong;
    }
    if (!IsClockText(text)) {
        ShowWarning("Paste Clock", "The clipboard holds no clock.");
        return ClockTextResult::kNotAClock;
    }
    const ClockChange change(session);
    ApplyClockFileText(session.clock, text);
    session.clock.FitView(session.view);
    return ClockTextResult::kApplied;
}
