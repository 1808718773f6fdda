#pragma once

#include <QDialog>

// "About Kivra": the program icon, the version line, one more line and "OK". Run modally
// (exec), so the worlds stand still while it is open.
class CAboutDlg final : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent);
};
