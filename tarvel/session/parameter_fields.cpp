#include "tarvel/session/parameter_fields.h"

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/field_text.h"
#include "tarvel/session/tarvel_session.h"

namespace {

// The phase is shown in units of the clock's pi: multiplied by 1 / 3.1415926 when shown and by
// 3.1415926 when applied.
constexpr double kInversePi = 0.31830989161357204;

std::string HandLimitText() {
    return "A clock can have at most " + std::to_string(TarvelClock::kMaxHandCapacity) +
           " hands, so that a number typed by mistake cannot take all of the computer's memory. "
           "The number of hands stays as it was.";
}

// A count beyond the clock's limit is refused like 0, but with a box that says why; a growth
// that cannot be had is refused silently, as the Quick Zap arrow refuses it with a beep.
void ApplyHandCount(TarvelClock& clock, int count) {
    if (count > TarvelClock::kMaxHandCapacity) {
        ShowWarning("Number of Hands", HandLimitText());
        return;
    }
    clock.SetHandCount(count);
}

// The dialog's label of the field, which names its change.
const char* FieldChangeName(int field) {
    switch (field) {
        case kTimeStepField:
            return "Time Step";
        case kHandCountField:
            return "Number of Hands";
        case kHandIdField:
            return "Hand ID #";
        case kLengthField:
            return "Length";
        case kRateField:
            return "Rate";
        case kPhaseField:
            return "Phase";
        default:
            return "";
    }
}

}  // namespace

void ApplyParameterField(TarvelSession& session, int field, std::string_view typed) {
    TarvelClock& clock = session.clock;
    const ClockChange change(session, FieldChangeName(field));
    const std::string_view text = typed.substr(0, kMaxFieldText);
    switch (field) {
        case kTimeStepField:
            clock.SetTimeStep(TextToReal(text));
            break;
        case kHandCountField:
            ApplyHandCount(clock, TextToInt(text));
            break;
        case kHandIdField:
            clock.SelectHand(TextToInt(text));
            break;
        case kLengthField:
            clock.SetLength(clock.selectedHand, TextToReal(text));
            clock.Reset();
            break;
        case kRateField:
            clock.ChangeAsOne([&] {
                clock.SetRate(clock.selectedHand, TextToReal(text));
                clock.Reset();
            });
            break;
        case kPhaseField:
            clock.SetPhase(clock.selectedHand, TextToReal(text) * kClockPi);
            clock.Reset();
            break;
        default:
            break;
    }
}

std::string ParameterFieldText(const TarvelClock& clock, int field) {
    switch (field) {
        case kTimeStepField:
            return FixedText3(clock.timeStep);
        case kHandCountField:
            return std::to_string(clock.handCount);
        case kHandIdField:
            return std::to_string(clock.selectedHand);
        case kLengthField:
            return FixedText3(clock.SelectedLength());
        case kRateField:
            return FixedText3(clock.SelectedRate());
        case kPhaseField:
            return FixedText3(clock.SelectedPhase() * kInversePi);
        default:
            return std::string();
    }
}
