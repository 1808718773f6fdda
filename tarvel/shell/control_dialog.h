#pragma once

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QPushButton;

// Base of the three dialogs of the Controls menu: modeless, not resizable, without OK or
// Cancel, closed with the close box or Escape, which take the same way (a dialog is never just
// hidden behind the main window's back). No push button is ever the default one (see
// addButton): Enter clicks the focused push button and otherwise gives the dialog its accept
// command (enterPressed).
class ControlDialog : public QDialog {
    Q_OBJECT

  public:
    ControlDialog(const QString& title, QWidget* owner);

    // Closes, as the close box does, instead of hiding.
    void reject() override;

  signals:
    // The close box or Escape was used; the main window forgets the dialog and deletes it.
    void closed();

  protected:
    virtual void enterPressed() {}
    // Cuts every connection and event filter from the controls to this dialog. The derived
    // dialogs call it first in their destructors: deleting the controls can make them notify
    // (a focused list losing the focus), and the dialog they would notify is half gone by then.
    void detachControls();
    // A push button that never becomes the default, so no button looks as if Enter pressed it.
    QPushButton* addButton(const QString& text);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
