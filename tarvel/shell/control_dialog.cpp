/*
 * Gives the derived dialogs one way to close and one meaning for Enter. Escape and reject both
 * call close, which arrives in closeEvent, where the closed signal goes out.
 */
#include "tarvel/shell/control_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

ControlDialog::ControlDialog(const QString& title, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(title);
    setModal(false);
}

void ControlDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
                button->click();
            else
                enterPressed();
            event->accept();
            return;
        case Qt::Key_Escape:
            // The same way as the close box: the main window forgets the dialog, so the menu
            // opens it again.
            event->accept();
            close();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void ControlDialog::reject() {
    close();
}

void ControlDialog::closeEvent(QCloseEvent* event) {
    // QDialog's own closeEvent is not called: it calls reject, which here leads straight back to
    // close.
    event->accept();
    emit closed();
}

QPushButton* ControlDialog::addButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    return button;
}

void ControlDialog::detachControls() {
    // findChildren goes down the whole tree, so controls nested in other widgets are reached too.
    // Connections from a control to other receivers stay.
    for (QObject* control : findChildren<QObject*>()) {
        control->disconnect(this);
        control->removeEventFilter(this);
    }
}
