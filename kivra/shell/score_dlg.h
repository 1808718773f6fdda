#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class CKivraView;

// "Score": the focus critter's score of the document of m_pView, in a read-only field, and a
// "Close" button. Modeless: the main frame makes the object once and shows it with show();
// Close, Escape and the close box only hide it, so the Score command can show it again. The
// main frame points m_pView at the view that last got the focus and refreshes the dialog after
// each step of that view's document.
class CScoreDlg final : public QDialog {
    Q_OBJECT

  public:
    explicit CScoreDlg(QWidget* parent);

    // The field shows m_nScore (toDialog); the dialog never reads the field back.
    void UpdateData(bool fromDialog);
    // Whether its window exists (is shown).
    bool HasWindow() const { return isVisible(); }
    QLineEdit* ScoreField() const { return m_pField; }

    // Cleared by itself when that view is destroyed, so a closed view is never used.
    QPointer<CKivraView> m_pView;
    int m_nScore = 0;

  public slots:
    void OnOK();
    void reject() override;  // Escape: OnCancel

  protected:
    void closeEvent(QCloseEvent* event) override;  // the close box: OnClose

  private:
    QLineEdit* m_pField = nullptr;
};
