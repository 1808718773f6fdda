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

// The shortest text a hand record can take: eight one-letter words, each after a separator.
inline constexpr std::size_t kMinHandRecordBytes = 16;
// The longest parameter file read. A full clock of kMaxHandCapacity hands with the written
// labels takes under 3 MiB.
inline constexpr std::size_t kMaxClockFileBytes = std::size_t{64} << 20;

// The text of the parameter file for the clock. Changes nothing in it.
std::string ClockFileText(const TarvelClock& clock);

// Applies the values of a parameter file's text as described above, then Resets the clock.
// When they would need too long a trace the clock stays exactly as it was, and the result is
// the length of that trace in marks (see TarvelClock::TryChange); nothing reports it here.
std::optional<double> ApplyClockFileText(TarvelClock& clock, std::string_view text);

// True when the text starts as a parameter file does: the time step, the file hand count and
// the active hand count stand as numbers at their places (any two, three and three words before
// them), read as ApplyClockFileText reads them. What follows is the reader's affair.
bool IsClockText(std::string_view text);
