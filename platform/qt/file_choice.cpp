#include "platform/qt/file_choice.h"

#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/program_file_dialog.h"

namespace {

QString SuffixFor(const FileDialogSettings& settings, qsizetype filter) {
    if (settings.suffixes.isEmpty())
        return QString();
    return filter >= 0 && filter < settings.suffixes.size() ? settings.suffixes.at(filter)
                                                            : settings.suffixes.constFirst();
}

}  // namespace

std::optional<ChosenFile> ChooseFile(QWidget* parent, FileDialogFolder& folder,
                                     const FileDialogSettings& settings) {
    ProgramFileDialog dialog(parent, folder);
    if (!settings.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(settings.mode);
    dialog.setFileMode(settings.fileMode);
    SetFileFilters(dialog, settings.filters);
    dialog.setDefaultSuffix(SuffixFor(settings, 0));
    if (!settings.name.isEmpty())
        dialog.selectFile(settings.name);
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, &settings](const QString& filter) {
            dialog.setDefaultSuffix(SuffixFor(settings, FileFilterIndex(dialog, filter)));
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    ChosenFile chosen{dialog.selectedFiles().constFirst(),
                      FileFilterIndex(dialog, dialog.selectedNameFilter())};
    folder.Remember(chosen.path);
    return chosen;
}
