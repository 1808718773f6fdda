#include "platform/qt/record_animation_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/program_file_dialog.h"

namespace {

const QString kWebPFilter = QStringLiteral("Animated WebP (*.webp)");
const QString kGifFilter = QStringLiteral("Animated GIF (*.gif)");

// The range must come before the value: a spin box clamps to its current range, 0 to 99 by
// default, so an initial 500 set first would become 99. The parent owns the field.
QSpinBox* NumberField(int maximum, int value, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setRange(1, maximum);
    field->setValue(value);
    return field;
}

}  // namespace

// Looks at the ending only, not at whether the path can be written. Surrounding spaces are not
// removed here: "a.gif " fails unless the caller trims it, as choice() does.
bool IsAnimationFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".webp"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
}

RecordAnimationDialog::RecordAnimationDialog(const QString& stepName, const Choice& initial,
                                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Record Animation"));
    path_ = new QLineEdit(initial.path, this);
    path_->setMinimumWidth(280);
    auto* browseButton = new QPushButton(QStringLiteral("Browse..."), this);
    connect(browseButton, &QPushButton::clicked, this, &RecordAnimationDialog::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(path_);
    fileRow->addWidget(browseButton);

    frames_ = NumberField(kMaxFrames, initial.frames, this);
    every_ = NumberField(kMaxEvery, initial.every, this);
    fps_ = NumberField(kMaxFps, initial.fps, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File (.webp or .gif):"), fileRow);
    form->addRow(QStringLiteral("Frames:"), frames_);
    // A stepName of "Ticks" gives the label "Ticks between frames:".
    form->addRow(QStringLiteral("%1 between frames:").arg(stepName), every_);
    form->addRow(QStringLiteral("Frames a second:"), fps_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordAnimationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Trimming lets a pasted name with a trailing space pass the check in accept(), and the caller
// gets the same trimmed path that was checked.
RecordAnimationDialog::Choice RecordAnimationDialog::choice() const {
    return {path_->text().trimmed(), frames_->value(), every_->value(), fps_->value()};
}

void RecordAnimationDialog::accept() {
    if (!IsAnimationFileName(choice().path)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The file name must end in .webp or .gif."));
        path_->setFocus();
        // Leaving without QDialog::accept() is what keeps the dialog open, with the entries
        // intact.
        return;
    }
    QDialog::accept();
}

// The file dialog adds the chosen filter's extension to a name typed without one.
void RecordAnimationDialog::browse() {
    FileDialogFolder folder;
    if (!path_->text().isEmpty())
        folder.Remember(path_->text());
    ProgramFileDialog dialog(this, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kWebPFilter, kGifFilter});
    const bool gif = path_->text().endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
    dialog.selectNameFilter(gif ? kGifFilter : kWebPFilter);
    dialog.setDefaultSuffix(gif ? QStringLiteral("gif") : QStringLiteral("webp"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kGifFilter ? QStringLiteral("gif")
                                                     : QStringLiteral("webp"));
    });
    if (!path_->text().isEmpty())
        dialog.selectFile(path_->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path_->setText(dialog.selectedFiles().constFirst());
}
