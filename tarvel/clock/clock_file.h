#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TarvelClock;

// The parameter file (*.TVL): labelled lines holding the time step, the two hand counts and
// the length, rate and phase of every hand record, active and inactive. No colours, no display
// settings.
//
//   (empty line)
//   Timestep is <real>
//   File handcount is <int>        capacity: the number of records that follow
//   Active handcount is <int>      handCount
//   Hand <int>                     } for j = 0 ... capacity - 1: j, then the hand's
//   Length <real>                  } length, rate and phase (radians)
//   Rate <real>                    }
//   Phase <real>                   }
//
// A line break ("\n") goes before every line, so the text starts with an empty line and ends
// without a line break. Labels end in one space; integers are decimal, reals are written as
// printf's %.6g in the C locale, whatever the process locale is.
//
// The reader takes words separated by any whitespace and does not compare the labels: any
// words stand in their places, of any length. It reads the time step, the file hand count F,
// the active count A, then F records, and passes every value to the clock's setters (so each is
// clamped as if typed). The setters take hands 0 ... A only; later records are read and
// dropped. Numbers must be whole words: an optional '+' or '-', then a decimal number in fixed
// or exponent form (exponents of any width), or "inf" / "nan" for reals, which the setters'
// clamps then place. The first word that is missing or is not such a number ends the reading;
// what was applied before it stays.
//
// Neither count grows the clock to more hands than the rest of the text could hold records
// (each at least eight words with their separators: kMinHandRecordBytes); a larger growth
// counts as storage that cannot be had and is refused, leaving count and capacity as they were.
// Records are still read for the hands that exist.
//
// The values are applied as one change of the clock (TarvelClock::ChangeAsOne): when the clock
// they make would need a longer trace than the clock can hold, none of them is kept.
//
// A text that yields no value at all, or stops before its last record, is applied as far as it
// goes and then reported (ClockFileNotice): the user is told that nothing came of it, or where
// it stopped and which hands kept the values they had.

// A clock that lifts its pen (TarvelClock::penUpSpans) has, after the last record, lines the
// hand reading above never reaches:
//
//   Pen-up spans <int>             the number of spans, 1 ... kMaxPenUpSpans
//   Pen up <real>                  } for each span in order: its start and its end in clock
//   Pen down <real>                } time, written with nine significant digits
//
// A clock that never lifts it writes none of them. The reader takes them only behind that
// first label, whole and as the clock accepts them (ArePenUpSpans); otherwise it takes none,
// keeps the hands and notes where the reading failed (badSpanLine). Any file without them lifts the
// pen nowhere.
inline constexpr std::string_view kPenUpSpansLabel = "Pen-up spans ";
// The shortest text a span can take: four one-letter words and two numbers, each after a
// separator.
inline constexpr std::size_t kMinPenUpSpanBytes = 12;

// The shortest text a hand record can take: eight one-letter words, each after a separator.
inline constexpr std::size_t kMinHandRecordBytes = 16;
// The longest parameter file read. A full clock of kMaxHandCapacity hands with the written
// labels takes under 3 MiB.
inline constexpr std::size_t kMaxClockFileBytes = std::size_t{64} << 20;

// The text of the parameter file for the clock. Changes nothing in it.
std::string ClockFileText(const TarvelClock& clock);

// How far the reading of a parameter file's text came.
struct ClockFileReading {
    // Where the reading stopped when a word was missing or was no number.
    enum class Stop {
        kNone,         // the whole text was read
        kTimeStep,     // before or at the time step: the text yields no value
        kFileCount,    // before or at the file hand count
        kActiveCount,  // before or at the active hand count
        kHandRecord,   // inside (or before) the record of hand `hand`
    };
    // The values would need a longer trace than the clock can hold, so none was kept: the length
    // of that trace in marks (see TarvelClock::TryChange).
    std::optional<double> refusedTrace;
    Stop stop = Stop::kNone;
    bool atEnd = false;  // the text ended there (else the word there was no number)
    int line = 0;        // the line of the last word read (at the end) or of the bad word; from 1
    int hand = 0;        // kHandRecord: the record the reading stopped in
    // Hands hand + 1 ... lastKept would have taken values from the records left unread and kept
    // what they had (the setters take hands up to the active count only); none when it is less.
    int lastKept = -1;
    // The line where the reading of the pen-up spans failed (for spans the clock does not take,
    // their last line); 0 when they were read or there were none.
    int badSpanLine = 0;

    bool YieldsNothing() const { return stop == Stop::kTimeStep; }
};

// Applies the values of a parameter file's text as described above, then Resets the clock.
// When they would need too long a trace the clock stays exactly as it was (refusedTrace);
// nothing reports anything here.
ClockFileReading ApplyClockFileText(TarvelClock& clock, std::string_view text);

// The words that tell the user of a text that yields nothing or stops early, named `name` (the
// file's name, or "The clipboard"): "NAME holds no clock: nothing was loaded.", "NAME ends at
// line 7, inside hand 0: hands 1–3 were kept.", "NAME has no number at line 9, inside hand
// 1: ...", "NAME has a pen-up span at line 90 that cannot be read: the trace is drawn without
// lifting the pen.". Empty for a text read whole (and for refused values, which have their own
// warning).
std::string ClockFileNotice(std::string_view name, const ClockFileReading& reading);

// The words for a picture or drawing that holds no parameter file: "NAME was not made by
// tarvel: it holds no clock".
std::string PictureWithoutClockText(std::string_view name);

// The parameter file a picture tarvel made keeps, from the picture's bytes: a PNG file's text
// chunk or an SVG drawing's metadata. Nothing for bytes that are neither or hold no clock.
std::optional<std::string> ClockTextOfPicture(std::string_view bytes);

// What TarvelClock::Load came to. A PNG picture or an SVG drawing tarvel made opens as the
// clock it holds (the parameter file kept in it); one without a clock gets
// PictureWithoutClockText (kNothing). Every outcome but kLoaded has shown its warning, captioned
// with the file's name: "Can't open file!" (kNotRead: the clock is as it was), the trace that
// cannot be held (kRefused: as it was), ClockFileNotice for a file that yields nothing (kNothing)
// or stops early (kCutShort: the values before that point were applied). The text names the
// file by its name without the folder.
enum class ClockFileOutcome { kNotRead, kLoaded, kCutShort, kNothing, kRefused };
ClockFileOutcome LoadClockFile(TarvelClock& clock, const std::string& fileName);

// True when the text starts as a parameter file does: the time step, the file hand count and
// the active hand count stand as numbers at their places (any two, three and three words before
// them), read as ApplyClockFileText reads them. What follows is the reader's affair.
bool IsClockText(std::string_view text);
