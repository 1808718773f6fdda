#include "kivra/shell/params_dlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/framework_messages.h"
#include "kivra/shell/kivra_view.h"
#include "platform/qt/tool_window.h"

CParamsDlg::CParamsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Parameters"));
    m_pField = new QLineEdit;
    m_pField->setObjectName(QStringLiteral("runSpeedField"));
    m_pField->setFixedWidth(70);
    m_pDocument = new QLabel;
    m_pDocument->setObjectName(QStringLiteral("documentLabel"));
    m_pApply = new QPushButton(QStringLiteral("&Apply"));
    // Enter is the field's (keyPressEvent); a default button would apply a second time.
    m_pApply->setAutoDefault(false);
    connect(m_pApply, &QPushButton::clicked, this, &CParamsDlg::OnOK);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pDocument, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Run Speed (-10.0 to 10.0)")), 1, 0);
    layout->addWidget(m_pField, 1, 1);
    layout->addWidget(m_pApply, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MakeToolWindow(*this);
    UpdateData(false);
}

// The number is read as the C library reads it (no thousands separators, '.' for the
// decimal point), surrounding blanks allowed. "inf" and "nan" are not numbers here: a run
// speed that is not finite would make every time step, and then every position, not finite.
bool CParamsDlg::UpdateData(bool fromDialog) {
    if (!fromDialog) {
        m_pField->setText(QString::number(m_dRunSpeed, 'g', 15));
        ShowDocument();
        return true;
    }
    const QString typed = m_pField->text();
    bool isNumber = false;
    const double value = typed.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        ShowFrameworkMessage(kEnterNumberText);
        FailField(typed);
        return false;
    }
    if (value < kMinRunSpeed || value > kMaxRunSpeed) {
        ShowFrameworkMessage(kEnterRunSpeedText);
        FailField(typed);
        return false;
    }
    m_dRunSpeed = value;
    ShowDocument();
    if (m_pView) {
        CKivraDoc& doc = m_pView->GetDocument();
        if (doc.m_world.runSpeed != m_dRunSpeed)
            doc.SetModifiedFlag();
        doc.m_world.SetRunSpeed(m_dRunSpeed);
    }
    return true;
}

QString CParamsDlg::DocumentText() const {
    return m_pDocument->text();
}

void CParamsDlg::ShowDocument() {
    m_pDocument->setText(m_pView ? QStringLiteral("Document: %1")
                                       .arg(QString::fromStdString(m_pView->GetDocument().Title()))
                                 : QStringLiteral("No document"));
}

// The message box gave the activation back to its owner, the main frame, as it closed (and the
// view that got the focus then refreshed the field): the dialog takes it again, with the
// refused text selected, so the user corrects it or types the next value straight away.
void CParamsDlg::FailField(const QString& typed) {
    m_pField->setText(typed);
    activateWindow();
    raise();
    m_pField->setFocus(Qt::OtherFocusReason);
    m_pField->selectAll();
}

void CParamsDlg::OnOK() {
    UpdateData(true);
}

void CParamsDlg::reject() {
    hide();
}

void CParamsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape: reject
}

void CParamsDlg::showEvent(QShowEvent* event) {
    ShowDocument();
    QDialog::showEvent(event);
}

void CParamsDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowDocument();
    QDialog::changeEvent(event);
}

void CParamsDlg::closeEvent(QCloseEvent* event) {
    hide();
    event->accept();
}
