#include "kivra/shell/about_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "kivra/shell/command_line.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Kivra"));
    auto* icon = new QLabel;
    // A dialog does not take its owner's icon by itself.
    if (parent)
        setWindowIcon(parent->windowIcon());
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("Kivra Version 1.0")), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Critters at play on your desktop")), 1, 1);
    // The release the program is, as --version gives it.
    auto* version = new QLabel(QStringLiteral("Program version %1").arg(ProgramVersion()));
    version->setObjectName(QStringLiteral("programVersion"));
    layout->addWidget(version, 2, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setColumnMinimumWidth(1, 180);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
