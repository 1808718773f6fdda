#pragma once

#include <string>
#include <string_view>

class TarvelClock;
class TarvelSession;

// The Parameters fields, as the desktop dialog and the page both have them: the time step, the
// number of hands and the selected hand's length, rate and phase (the phase in units of the
// clock's pi, 3.1415926). The ids are the values TarvelSession::editingField takes.
enum ParameterField : int {
    kTimeStepField = 10,
    kHandCountField = 1015,
    kHandIdField = 1016,
    kLengthField = 1017,
    kRateField = 1018,
    kPhaseField = 1019,
};
// Characters of a field read when it is applied.
inline constexpr std::size_t kMaxFieldText = 63;

// The text typed into a field applied as Enter applies it, as one change of the session (one
// undo step): the first kMaxFieldText characters, and text that is not a number reads as 0; the
// clock's setters clamp or refuse what they get. A hand count beyond the clock's limit is
// refused with a "Number of Hands" box that says why, and a rate whose trace the clock cannot
// hold is refused whole, with the clock's warning. Any other id changes nothing.
void ApplyParameterField(TarvelSession& session, int field, std::string_view typed);

// The field's text as the dialog shows it: "%.3f" of the value, the counts as integers; empty
// for any other id.
std::string ParameterFieldText(const TarvelClock& clock, int field);
