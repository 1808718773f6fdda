/*
 * Shows a critter's numbers as text fields and writes them back as one set. The constructor makes
 * one field per entry of EditableFields, and UpdateData reads them in the same order and passes
 * the values to ApplyFields. OK runs accept, which closes the form only if UpdateData succeeds.
 * The critter is held by reference and must outlive the form.
 */
#include "kivra/shell/critter_properties_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "kivra/shell/framework_messages.h"
#include "kivra/world/critter.h"
#include "kivra/world/world_edit.h"

namespace {

// One text covers both causes, since ApplyFields answers only true or false.
constexpr std::string_view kRefusedFieldsText =
    "The radius must not be negative, and the minimum speed must not exceed the maximum speed.";

}  // namespace

CCritterPropertiesDlg::CCritterPropertiesDlg(Critter& critter, int index, QWidget* parent)
    : QDialog(parent), m_critter(critter) {
    setWindowTitle(QStringLiteral("Critter Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("%1 %2").arg(QString::fromLatin1(critter.KindName())).arg(index)));
    auto* form = new QFormLayout;
    for (const CritterField& field : EditableFields(critter)) {
        auto* edit =
            new QLineEdit(QString::number(*field.value, 'g', QLocale::FloatingPointShortest));
        edit->setObjectName(QString::fromLatin1(field.label));
        // Room for the 17 digits, a sign, a point and an exponent.
        edit->setMinimumWidth(
            edit->fontMetrics().horizontalAdvance(QStringLiteral("-0.12345678901234567e-300")));
        form->addRow(QString::fromLatin1(field.label), edit);
        m_fields.append(edit);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCritterPropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CCritterPropertiesDlg::UpdateData() {
    // The values are gathered first, so a bad third field leaves the first two unapplied.
    std::vector<double> values;
    for (QLineEdit* edit : m_fields) {
        bool isNumber = false;
        const double value = edit->text().trimmed().toDouble(&isNumber);
        if (!isNumber || !std::isfinite(value)) {
            ShowFrameworkMessage(kEnterNumberText);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        values.push_back(value);
    }
    if (!ApplyFields(m_critter, values)) {
        ShowFrameworkMessage(kRefusedFieldsText);
        return false;
    }
    return true;
}

void CCritterPropertiesDlg::accept() {
    if (UpdateData())
        QDialog::accept();
}
