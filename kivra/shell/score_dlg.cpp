/*
 * Builds a small window that shows a number and hides instead of closing for good. The owner sets
 * m_nScore and calls UpdateData(false) to bring the field up to date. Close, Escape and the close
 * box all end in hide(), so the object and its last score remain for the next show.
 */
#include "kivra/shell/score_dlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/tool_window.h"

CScoreDlg::CScoreDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Score"));
    m_pField = new QLineEdit;
    m_pField->setObjectName(QStringLiteral("scoreField"));
    m_pField->setReadOnly(true);
    m_pField->setFixedWidth(80);
    auto* close = new QPushButton(QStringLiteral("Close"));
    // Enter presses Close too.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CScoreDlg::OnOK);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Score")), 0, 0);
    layout->addWidget(m_pField, 0, 1);
    layout->addWidget(close, 1, 0, 1, 2, Qt::AlignLeft);
    // The window stays at the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MakeToolWindow(*this);
    UpdateData(false);
}

// Called after every step of the shown document: the text is set only when it changes.
void CScoreDlg::UpdateData(bool fromDialog) {
    if (fromDialog)
        return;
    const QString text = QString::number(m_nScore);
    if (m_pField->text() != text)
        m_pField->setText(text);
}

void CScoreDlg::OnOK() {
    hide();
}

// The base class is not called, so neither a dialog result nor a rejected signal is produced.
void CScoreDlg::reject() {
    hide();
}

void CScoreDlg::closeEvent(QCloseEvent* event) {
    hide();
    event->accept();
}
