#include "tarvel/shell/parameters_dialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "tarvel/session/parameter_fields.h"
#include "tarvel/session/tarvel_session.h"

ParametersDialog::ParametersDialog(TarvelSession& session, QWidget* owner)
    : ControlDialog(QStringLiteral("Parameters"), owner), session_(session) {
    createFields();
    refresh();
}

ParametersDialog::~ParametersDialog() {
    // Runs while fields_ and the eventFilter override still exist; by the base destructor both are
    // gone.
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
    // The phase is in units of pi: the unit stands beside the number.
    auto* phase = new QHBoxLayout;
    phase->addWidget(addField(kPhaseField, "phaseField"));
    auto* unit = new QLabel(QStringLiteral("\u00d7 \u03c0"));
    unit->setObjectName(QStringLiteral("phaseUnit"));
    unit->setToolTip(QStringLiteral("The phase in units of pi: 0.5 is a quarter turn"));
    phase->addWidget(unit);
    hand->addRow(QStringLiteral("Phase"), phase);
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
    // createFields must make as many calls as fields_ has slots, since refresh dereferences the
    // edit in each slot.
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
        // Tabbing from Length to Rate marks Length on FocusOut, then Rate on FocusIn, so Enter
        // applies Rate.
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

void ParametersDialog::applyEditedField() {
    // When no field has the marked id, nothing is applied, but the reload below still runs.
    if (QLineEdit* edit = field(session_.editingField))
        ApplyParameterField(session_, session_.editingField, edit->text().toStdString());
    session_.editingField = 0;
    refresh();
}

void ParametersDialog::refresh() {
    for (const Field& f : fields_)
        f.edit->setText(QString::fromStdString(ParameterFieldText(session_.clock, f.id)));
    // Setting the texts has marked every field as edited.
    session_.editingField = 0;
}
