#include "tarvel/clock/clock_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <system_error>

#include "common/number_text.h"
#include "common/picture_text.h"
#include "platform/sys/replacing_file_writer.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/clock_svg.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

// --- Writing ------------------------------------------------------------------------------------

// %.6g, in the C locale.
void AppendReal(std::string& text, double value) {
    text += FormatNumber(value, 6).view();
}

void AppendInteger(std::string& text, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

// Every line starts with its line break.
void AppendLine(std::string& text, std::string_view label, double value) {
    text += '\n';
    text += label;
    AppendReal(text, value);
}

void AppendLine(std::string& text, std::string_view label, int value) {
    text += '\n';
    text += label;
    AppendInteger(text, value);
}

// Span times keep nine digits: the pen must lift between the very marks it lifted between,
// also far into a long turn.
void AppendSpanTime(std::string& text, std::string_view label, double value) {
    text += '\n';
    text += label;
    text += FormatNumber(value, 9).view();
}

// After the hand records, only when the pen is lifted somewhere: a file of a clock that never
// lifts it is the same as without pen-up spans at all.
void AppendPenUpSpans(std::string& text, const std::vector<PenUpSpan>& spans) {
    if (spans.empty())
        return;
    AppendLine(text, kPenUpSpansLabel, static_cast<int>(spans.size()));
    for (const PenUpSpan& span : spans) {
        AppendSpanTime(text, "Pen up ", span.start);
        AppendSpanTime(text, "Pen down ", span.end);
    }
}

// --- Reading ------------------------------------------------------------------------------------

// The C locale's white space, whatever the process locale is.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whole-word number parsing: a leading '+' is allowed as stream readers allow it; everything
// else is read as std::from_chars reads it, and must take the whole word. Out-of-range numbers
// fail.
std::string_view WithoutPlus(std::string_view word) {
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    return word;
}

bool ParseWholeWord(std::string_view word, int& value) {
    word = WithoutPlus(word);
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseWholeWord(std::string_view word, double& value) {
    return ParseNumberWord(WithoutPlus(word), value);
}

// The words of a text, one after another, and the lines they stand on.
class WordReader {
  public:
    explicit WordReader(std::string_view text) : text_(text) {}

    // The next word; empty at the end of the text.
    std::string_view Next() {
        while (position_ < text_.size() && IsSeparator(text_[position_])) {
            // A line ends at LF, at CR LF, and at a CR alone.
            const char c = text_[position_];
            if (c == '\n' ||
                (c == '\r' && (position_ + 1 == text_.size() || text_[position_ + 1] != '\n')))
                ++line_;
            ++position_;
        }
        const std::size_t start = position_;
        while (position_ < text_.size() && !IsSeparator(text_[position_]))
            ++position_;
        atEnd_ = start == position_;
        if (!atEnd_)
            wordLine_ = line_;
        return text_.substr(start, position_ - start);
    }

    // False when the text ends before count words.
    bool Skip(int count) {
        for (int i = 0; i < count; ++i) {
            if (Next().empty())
                return false;
        }
        return true;
    }

    bool ReadInteger(int& value) { return ParseWholeWord(Next(), value); }
    bool ReadReal(double& value) { return ParseWholeWord(Next(), value); }

    std::size_t RemainingBytes() const { return text_.size() - position_; }
    // Whether the last Next found the end of the text, and the line of the last word it found.
    bool AtEnd() const { return atEnd_; }
    int WordLine() const { return wordLine_; }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
    int wordLine_ = 0;
    bool atEnd_ = false;
};

// A hand count from the file. A growth beyond the records the rest of the text could hold
// cannot be meant and would only make hands from nothing; it is refused like storage that
// cannot be had. (A file this program writes never grows the clock by its active count: that
// is at most the file count, which has grown it already.)
void ApplyHandCount(TarvelClock& clock, int count, std::size_t remainingBytes) {
    const bool grows = count > clock.capacity();
    if (grows && static_cast<std::size_t>(count) > remainingBytes / kMinHandRecordBytes)
        return;
    clock.SetHandCount(count);
}

// The pen-up spans after the hand records, which start with their own label. Any other words
// there are no spans and are passed over, as before. Spans that cannot be read whole, or that
// the clock does not take, are all dropped and the line of the first fault is noted.
void ReadPenUpSpans(TarvelClock& clock, WordReader& in, ClockFileReading& reading) {
    constexpr std::string_view kFirst = kPenUpSpansLabel.substr(0, kPenUpSpansLabel.find(' '));
    constexpr std::string_view kSecond =
        kPenUpSpansLabel.substr(kFirst.size() + 1, kPenUpSpansLabel.size() - kFirst.size() - 2);
    if (in.Next() != kFirst || in.Next() != kSecond)
        return;
    const auto bad = [&] { reading.badSpanLine = in.WordLine(); };
    int count = 0;
    if (!in.ReadInteger(count) || count < 1 || count > kMaxPenUpSpans ||
        static_cast<std::size_t>(count) > in.RemainingBytes() / kMinPenUpSpanBytes)
        return bad();
    std::vector<PenUpSpan> spans(static_cast<std::size_t>(count));
    for (PenUpSpan& span : spans) {
        if (!in.Skip(2) || !in.ReadReal(span.start) || !in.Skip(2) || !in.ReadReal(span.end))
            return bad();
    }
    if (!clock.SetPenUpSpans(std::move(spans)))
        bad();
}

// Applies the values in file order up to the first word that is missing or not a number, after
// which nothing more is applied; says where that was.
ClockFileReading ApplyValues(TarvelClock& clock, std::string_view text) {
    using Stop = ClockFileReading::Stop;
    WordReader in(text);
    ClockFileReading reading;
    const auto stopped = [&](Stop stop) {
        reading.stop = stop;
        reading.atEnd = in.AtEnd();
        reading.line = in.WordLine();
        return reading;
    };

    double timeStep = 0.0;
    if (!in.Skip(2) || !in.ReadReal(timeStep))
        return stopped(Stop::kTimeStep);
    clock.SetTimeStep(timeStep);
    // The file's hands lift the pen where the file says, and nowhere when it says nothing.
    clock.penUpSpans.clear();

    int fileCount = 0;
    if (!in.Skip(3) || !in.ReadInteger(fileCount))
        return stopped(Stop::kFileCount);
    ApplyHandCount(clock, fileCount, in.RemainingBytes());

    int activeCount = 0;
    if (!in.Skip(3) || !in.ReadInteger(activeCount))
        return stopped(Stop::kActiveCount);
    ApplyHandCount(clock, activeCount, in.RemainingBytes());

    // Hands are taken in file order; the record's own number is read but not used. Each pass
    // takes eight words, so a count larger than the text can hold ends at the text's end.
    for (int i = 0; i < fileCount; ++i) {
        int number = 0;
        double length = 0.0;
        double rate = 0.0;
        double phase = 0.0;
        const auto stoppedInRecord = [&] {
            reading.hand = i;
            reading.lastKept = std::min({fileCount - 1, clock.handCount, clock.capacity() - 1});
            return stopped(Stop::kHandRecord);
        };
        if (!in.Skip(1) || !in.ReadInteger(number))
            return stoppedInRecord();
        if (!in.Skip(1) || !in.ReadReal(length))
            return stoppedInRecord();
        clock.SetLength(i, length);
        if (!in.Skip(1) || !in.ReadReal(rate))
            return stoppedInRecord();
        clock.SetRate(i, rate);
        if (!in.Skip(1) || !in.ReadReal(phase))
            return stoppedInRecord();
        clock.SetPhase(i, phase);
    }
    ReadPenUpSpans(clock, in, reading);
    return reading;
}

// --- Files --------------------------------------------------------------------------------------

// The whole file, up to kMaxClockFileBytes; false when it cannot be opened, is larger, or its
// text cannot be held.
// What the reading of a file brought: the parameter file's text, from the file itself or from
// the picture or drawing it names (as tarvel writes them).
enum class SourceRead { kRead, kNotRead, kPictureWithoutClock };

// The file's first kMaxClockFileBytes at most; `whole` says whether that is all of it.
bool ReadFileStart(const std::string& fileName, std::string& text, bool& whole) {
    const std::unique_ptr<StdFile> file = StdFile::Open(fileName);
    if (!file)
        return false;
    try {
        char piece[16384];
        while (true) {
            const std::size_t count = file->Read(piece, sizeof piece);
            if (count == 0) {
                whole = true;
                return true;
            }
            if (text.size() + count > kMaxClockFileBytes) {
                whole = false;
                return true;
            }
            text.append(piece, count);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

SourceRead ReadClockFile(const std::string& fileName, std::string& text) {
    bool whole = false;
    if (!ReadFileStart(fileName, text, whole))
        return SourceRead::kNotRead;
    std::optional<std::string> source;
    if (StartsAsPng(text)) {
        // The text chunk may lie anywhere before the picture's end: the file is read again by
        // chunks, however long it is.
        const std::unique_ptr<StdFile> file = StdFile::Open(fileName);
        if (!file)
            return SourceRead::kNotRead;
        source = ReadPngText(*file, kTarvelClockKeyword);
    } else if (StartsAsXml(text)) {
        // The metadata stands before the figure, so the file's start holds it.
        source = ClockTextOfSvg(text);
    } else {
        return whole ? SourceRead::kRead : SourceRead::kNotRead;
    }
    if (!source)
        return SourceRead::kPictureWithoutClock;
    text = std::move(*source);
    return SourceRead::kRead;
}

// The file is replaced whole or not at all.
bool WriteClockFile(const std::string& fileName, const TarvelClock& clock) {
    std::string text;
    try {
        text = ClockFileText(clock);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(fileName);
    return file && file->Write(text.data(), text.size()) && file->Commit();
}

}  // namespace

std::string ClockFileText(const TarvelClock& clock) {
    std::string text;
    // About 45 bytes a record with the labels and typical numbers.
    text.reserve(64 + clock.hands.size() * 48);
    AppendLine(text, "Timestep is ", clock.timeStep);
    AppendLine(text, "File handcount is ", clock.capacity());
    AppendLine(text, "Active handcount is ", clock.handCount);
    for (int j = 0; j < clock.capacity(); ++j) {
        const Hand& hand = clock.hands[j];
        AppendLine(text, "Hand ", j);
        AppendLine(text, "Length ", hand.length);
        AppendLine(text, "Rate ", hand.rate);
        AppendLine(text, "Phase ", hand.phase);
    }
    AppendPenUpSpans(text, clock.penUpSpans);
    return text;
}

bool IsClockText(std::string_view text) {
    WordReader in(text);
    double timeStep = 0.0;
    int fileCount = 0;
    int activeCount = 0;
    return in.Skip(2) && in.ReadReal(timeStep) && in.Skip(3) && in.ReadInteger(fileCount) &&
           in.Skip(3) && in.ReadInteger(activeCount);
}

ClockFileReading ApplyClockFileText(TarvelClock& clock, std::string_view text) {
    // Editors that save UTF-8 may put a byte-order mark first; it is no part of the first word.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    // Only the clock the whole file makes must fit: on the way a new time step may meet the
    // old rates.
    ClockFileReading reading;
    // (The right side of the assignment is done first.)
    reading.refusedTrace = clock.TryChange([&] {
        reading = ApplyValues(clock, text);
        // Also after an early end: the field setters do not Reset themselves.
        clock.Reset();
    });
    return reading;
}

std::string ClockFileNotice(std::string_view name, const ClockFileReading& reading) {
    using Stop = ClockFileReading::Stop;
    if (reading.refusedTrace)
        return std::string();
    std::string text(name);
    if (reading.stop == Stop::kNone) {
        if (reading.badSpanLine == 0)
            return std::string();
        return text + " has a pen-up span at line " + std::to_string(reading.badSpanLine) +
               " that cannot be read: the trace is drawn without lifting the pen.";
    }
    if (reading.YieldsNothing())
        return text + " holds no clock: nothing was loaded.";
    text += reading.atEnd ? " ends at line " : " has no number at line ";
    text += std::to_string(reading.line);
    if (reading.stop != Stop::kHandRecord)
        return text + ", in the hand counts: the hands were kept.";
    text += ", inside hand " + std::to_string(reading.hand);
    const int first = reading.hand + 1;
    if (reading.lastKept > first)
        text += ": hands " + std::to_string(first) + "\xE2\x80\x93" +
                std::to_string(reading.lastKept) + " were kept.";
    else if (reading.lastKept == first)
        text += ": hand " + std::to_string(first) + " was kept.";
    else
        text += ".";
    return text;
}

std::optional<std::string> ClockTextOfPicture(std::string_view bytes) {
    if (StartsAsPng(bytes))
        return ReadPngText(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            kTarvelClockKeyword);
    if (StartsAsXml(bytes))
        return ClockTextOfSvg(bytes);
    return std::nullopt;
}

std::string PictureWithoutClockText(std::string_view name) {
    return std::string(name) + " was not made by tarvel: it holds no clock";
}

ClockFileOutcome LoadClockFile(TarvelClock& clock, const std::string& fileName) {
    std::string text;
    const std::string name = std::filesystem::path(fileName).filename().string();
    switch (ReadClockFile(fileName, text)) {
        case SourceRead::kNotRead:
            ShowWarning(fileName, "Can't open file!");
            return ClockFileOutcome::kNotRead;
        case SourceRead::kPictureWithoutClock:
            ShowWarning(fileName, PictureWithoutClockText(name));
            return ClockFileOutcome::kNothing;
        case SourceRead::kRead:
            break;
    }
    const ClockFileReading reading = ApplyClockFileText(clock, text);
    if (reading.refusedTrace) {
        ShowWarning(fileName, TraceTooLongText(*reading.refusedTrace,
                                               "Nothing was loaded from this file; the "
                                               "clock goes on as it was."));
        return ClockFileOutcome::kRefused;
    }
    const std::string notice = ClockFileNotice(name, reading);
    if (notice.empty())
        return ClockFileOutcome::kLoaded;
    ShowWarning(fileName, notice);
    return reading.YieldsNothing() ? ClockFileOutcome::kNothing : ClockFileOutcome::kCutShort;
}

int TarvelClock::Save(const std::string& fileName) const {
    if (!WriteClockFile(fileName, *this)) {
        ShowWarning(fileName, "Can't write file!");
        return 0;
    }
    return 1;
}

int TarvelClock::Load(const std::string& fileName) {
    return LoadClockFile(*this, fileName) == ClockFileOutcome::kNotRead ? 0 : 1;
}
