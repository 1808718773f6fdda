#include "tarvel/shell/export_figure_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/program_file_dialog.h"

ExportFigureDialog::ExportFigureDialog(const QString& path, const FigureOptions& options,
                                       QWidget* owner)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("Export Figure"));

    path_ = new QLineEdit(path, this);
    path_->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(path_);
    fileRow->addWidget(browse);

    hands_ = new QCheckBox(QStringLiteral("Hands at the current time"), this);
    hands_->setChecked(options.hands);
    millimetres_ = new QDoubleSpinBox(this);
    millimetres_->setDecimals(3);
    millimetres_->setRange(FigureOptions::kMinMillimetresPerPixel,
                           FigureOptions::kMaxMillimetresPerPixel);
    millimetres_->setSingleStep(0.05);
    millimetres_->setSuffix(QStringLiteral(" mm"));
    millimetres_->setValue(options.millimetresPerPixel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File:"), fileRow);
    form->addRow(QString(), hands_);
    form->addRow(QStringLiteral("One pixel on the page:"), millimetres_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse, &QPushButton::clicked, this, &ExportFigureDialog::browse);
    connect(path_, &QLineEdit::textChanged, this, &ExportFigureDialog::updateOk);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateOk();
}

QString ExportFigureDialog::path() const {
    return path_->text();
}

FigureOptions ExportFigureDialog::options() const {
    FigureOptions options;
    options.hands = hands_->isChecked();
    options.millimetresPerPixel = millimetres_->value();
    return options;
}

void ExportFigureDialog::browse() {
    FileDialogFolder folder;
    if (!path_->text().isEmpty())
        folder.Remember(path_->text());
    ProgramFileDialog dialog(this, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("SVG Files (*.svg)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    if (!path_->text().isEmpty())
        dialog.selectFile(QFileInfo(path_->text()).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path_->setText(dialog.selectedFiles().constFirst());
}

void ExportFigureDialog::updateOk() {
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!path_->text().trimmed().isEmpty());
}
