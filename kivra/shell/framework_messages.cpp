#include "kivra/shell/framework_messages.h"

#include <QMessageBox>

#include "platform/qt/file_warning.h"
#include "platform/sys/warning.h"

void ShowFrameworkMessage(std::string_view text) {
    ShowWarning(kFrameworkCaption, text);
}

void ShowFileMessage(std::string_view text, const QString& path) {
    ShowWarning(kFrameworkCaption, TextAboutFile(text, path));
}

SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& documentName) {
    QMessageBox box(
        QMessageBox::Warning,
        QString::fromUtf8(kFrameworkCaption.data(), qsizetype(kFrameworkCaption.size())),
        QStringLiteral("Save changes to %1?").arg(documentName),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("saveChanges"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChangesAnswer::kSave;
        case QMessageBox::Discard:
            return SaveChangesAnswer::kDiscard;
        default:
            return SaveChangesAnswer::kCancel;
    }
}
