#include "kivra/shell/params_dlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Run Speed (-10.0 to 10.0)")));
    layout->addWidget(m_pField);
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
        return true;
    }
    bool isNumber = false;
    const double value = m_pField->text().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        ShowFrameworkMessage(kEnterNumberText);
        FailField();
        return false;
    }
    if (value < kMinRunSpeed || value > kMaxRunSpeed) {
        ShowFrameworkMessage(kEnterRunSpeedText);
        FailField();
        return false;
    }
    m_dRunSpeed = value;
    if (m_pView) {
        CKivraDoc& doc = m_pView->GetDocument();
        if (doc.m_world.runSpeed != m_dRunSpeed)
            doc.SetModifiedFlag();
        doc.m_world.SetRunSpeed(m_dRunSpeed);
    }
    return true;
}

void CParamsDlg::FailField() {
    m_pField->setFocus();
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

void CParamsDlg::closeEvent(QCloseEvent* event) {
    hide();
    event->accept();
}
