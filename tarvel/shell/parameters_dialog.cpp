#include "tarvel/shell/parameters_dialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>

#include "platform/sys/warning.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"
#include "tarvel/session/field_text.h"

namespace {

// The phase is shown in units of the clock's pi: multiplied by 1 / 3.1415926 when shown and by
// 3.1415926 when applied.
constexpr double kInversePi = 0.31830989161357204;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

std::string HandLimitText() {
    return "A clock can have at most " + std::to_string(TarvelClock::kMaxHandCapacity) +
           " hands, so that a number typed by mistake cannot take all of the computer's memory. "
           "The number of hands stays as it was.";
}

}  // namespace

ParametersDialog::ParametersDialog(TarvelSession& session, QWidget* owner)
    : ControlDialog(QStringLiteral("Parameters"), owner), session_(session) {
    createFields();
    refresh();
}

ParametersDialog::~ParametersDialog() {
    detachControls();
}

void ParametersDialog::createFields() {
    auto* counts = new QFormLayout;
    counts->addRow(QStringLiteral("Number of Hands"), addField(kHandCountField, "handCountField"));
    counts->addRow(QStringLiteral("Time Step"), addField(kTimeStepField, "timeStepField"));

    auto* hand = new QFormLayout;
    hand->setLabelAlignment(Qt::AlignRight);
    hand->addRow(QStringLiteral("Hand ID #"), addField(kHandIdField, "handIdField"));
    hand->addRow(QStringLiteral("Length"), addField(kLengthField, "lengthField"));
    hand->addRow(QStringLiteral("Rate"), addField(kRateField, "rateField"));
    hand->addRow(QStringLiteral("Phase"), addField(kPhaseField, "phaseField"));
    auto* handGroup = new QGroupBox(QStringLiteral("Hand Parameters"));
    handGroup->setLayout(hand);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(handGroup);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* ParametersDialog::addField(int id, const char* objectName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    // Any notification of a field marks it as the one Enter applies: a change of its text
    // (also the refresh's own, which the refresh then clears) and its focus coming or going.
    connect(edit, &QLineEdit::textChanged, this, [this, id] { session_.editingField = id; });
    edit->installEventFilter(this);
    fields_[static_cast<std::size_t>(fieldCount_++)] = {id, edit};
    return edit;
}

QLineEdit* ParametersDialog::field(int id) const {
    for (const Field& f : fields_) {
        if (f.id == id)
            return f.edit;
    }
    return nullptr;
}

bool ParametersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (const Field& f : fields_) {
            if (f.edit == watched)
                session_.editingField = f.id;
        }
    }
    return ControlDialog::eventFilter(watched, event);
}

void ParametersDialog::refreshRequest() {
    session_.editingField = 0;
    refresh();
}

void ParametersDialog::enterPressed() {
    applyEditedField();
}

// Text that is not a number reads as 0; the clock's setters clamp or refuse what they get.
void ParametersDialog::applyEditedField() {
    TarvelClock& clock = session_.clock;
    if (QLineEdit* edit = field(session_.editingField)) {
        const ClockChange change(session_);
        const std::string text = edit->text().left(kMaxFieldText).toStdString();
        switch (session_.editingField) {
            case kTimeStepField:
                clock.SetTimeStep(TextToReal(text));
                break;
            case kHandCountField:
                applyHandCount(TextToInt(text));
                break;
            case kHandIdField:
                clock.SelectHand(TextToInt(text));
                break;
            case kLengthField:
                clock.SetLength(clock.selectedHand, TextToReal(text));
                clock.Reset();
                break;
            case kRateField:
                // A rate whose trace the clock cannot hold is refused whole, with a warning.
                clock.ChangeAsOne([&] {
                    clock.SetRate(clock.selectedHand, TextToReal(text));
                    clock.Reset();
                });
                break;
            case kPhaseField:
                clock.SetPhase(clock.selectedHand, TextToReal(text) * kClockPi);
                clock.Reset();
                break;
        }
    }
    session_.editingField = 0;
    refresh();
}

// A count beyond the clock's limit is refused like 0, but with a box that says why; a growth
// that cannot be had is refused silently, as the Quick Zap arrow refuses it with a beep.
void ParametersDialog::applyHandCount(int count) {
    if (count > TarvelClock::kMaxHandCapacity) {
        ShowWarning("Number of Hands", HandLimitText());
        return;
    }
    session_.clock.SetHandCount(count);
}

void ParametersDialog::refresh() {
    const TarvelClock& clock = session_.clock;
    field(kTimeStepField)->setText(Text(FixedText3(clock.timeStep)));
    field(kHandCountField)->setText(QString::number(clock.handCount));
    field(kHandIdField)->setText(QString::number(clock.selectedHand));
    field(kLengthField)->setText(Text(FixedText3(clock.SelectedLength())));
    field(kRateField)->setText(Text(FixedText3(clock.SelectedRate())));
    field(kPhaseField)->setText(Text(FixedText3(clock.SelectedPhase() * kInversePi)));
    // Setting the texts has marked every field as edited.
    session_.editingField = 0;
}
