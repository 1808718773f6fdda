#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class CKivraView;

// "Parameters": the run speed of the document of m_pView in one field, under a line naming
// that document. Modeless: Enter or the Apply button applies the field (SetRunSpeed on that
// document's world, at once) and keeps the dialog open; Escape and the close box hide it
// without applying. A field that is not a number, or not within -10..10, is refused with the
// framework's message, the dialog active again with the focus in the field and nothing
// applied.
class CParamsDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr double kMinRunSpeed = -10.0;
    static constexpr double kMaxRunSpeed = 10.0;

    explicit CParamsDlg(QWidget* parent);

    // toDialog: the field shows m_dRunSpeed. fromDialog: the field is checked into m_dRunSpeed
    // and applied to m_pView's document; false when it was refused.
    bool UpdateData(bool fromDialog);
    bool HasWindow() const { return isVisible(); }
    QLineEdit* RunSpeedField() const { return m_pField; }
    QPushButton* ApplyButton() const { return m_pApply; }
    // The line naming the document the dialog controls.
    QString DocumentText() const;

    // Cleared by itself when that view is destroyed, so a closed view is never used.
    QPointer<CKivraView> m_pView;
    double m_dRunSpeed = 0.0;

  public slots:
    void OnOK();
    void reject() override;  // Escape: OnCancel

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // the close box: OnClose
    // Shown or activated, the dialog names its document anew: it may have been renamed (Save
    // As) or closed since.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void FailField(const QString& typed);
    void ShowDocument();

    QLabel* m_pDocument = nullptr;
    QLineEdit* m_pField = nullptr;
    QPushButton* m_pApply = nullptr;
};
