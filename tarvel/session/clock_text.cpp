#include "tarvel/session/clock_text.h"

#include <charconv>
#include <system_error>

#include "common/number_text.h"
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
std::string_view WithoutPlus(std::string_view word) {
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    return word;
}

bool IsInteger(std::string_view word) {
    word = WithoutPlus(word);
    int value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

bool IsReal(std::string_view word) {
    double value = 0.0;
    return ParseNumberWord(WithoutPlus(word), value);
}

}  // namespace

bool IsClockText(std::string_view text) {
    Words words(text);
    return words.Skip(2) && IsReal(words.Next()) && words.Skip(3) && IsInteger(words.Next()) &&
           words.Skip(3) && IsInteger(words.Next());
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
