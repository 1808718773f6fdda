#include "kivra/shell/bitmap_dialogs.h"

#include "platform/qt/file_choice.h"
#include "platform/qt/local_path.h"

namespace {

// A picture format's extension as the design writes it in its dialogs: "BMP".
QString Extension(const PictureFormatInfo& picture) {
    return QString::fromLatin1(picture.extension).toUpper();
}

FileDialogSettings BitmapDialog(QFileDialog::AcceptMode mode) {
    FileDialogSettings settings;
    settings.mode = mode;
    settings.filters = {ExtensionFilter(QStringLiteral("BMP Files"), QStringLiteral("BMP")),
                        {QStringLiteral("All Files (*.*)"), AllFilesPatterns()}};
    settings.suffixes = {Extension(PictureFormatOf(PictureFormat::kBmp))};
    settings.name = QStringLiteral("*.BMP");
    return settings;
}

// Every picture the programs read, in one filter: "Pictures (*.BMP *.bmp *.PNG *.png)".
FileFilter ReadablePictures() {
    QStringList patterns;
    for (const PictureFormatInfo& picture : PictureFormats()) {
        if (picture.read)
            patterns << ExtensionPatterns(Extension(picture));
    }
    return {QStringLiteral("Pictures (%1)").arg(patterns.join(u' ')), patterns};
}

}  // namespace

std::optional<QString> ChooseBackgroundFile(QWidget* parent, FileDialogFolder& folder) {
    FileDialogSettings settings = BitmapDialog(QFileDialog::AcceptOpen);
    settings.filters.insert(1, ReadablePictures());
    const std::optional<ChosenFile> chosen = ChooseFile(parent, folder, settings);
    return chosen ? std::optional(chosen->path) : std::nullopt;
}

// All Files, the last filter, stands for BMP, as a name without an extension gets it.
std::optional<ScreenBitmapChoice> ChooseScreenBitmapFile(QWidget* parent,
                                                         FileDialogFolder& folder) {
    FileDialogSettings settings = BitmapDialog(QFileDialog::AcceptSave);
    const FileFilter allFiles = settings.filters.takeLast();
    settings.filters.clear();
    settings.suffixes.clear();
    for (const PictureFormatInfo& picture : PictureFormats()) {
        settings.filters << ExtensionFilter(QString::fromLatin1(picture.filterLabel),
                                            Extension(picture));
        settings.suffixes << Extension(picture);
    }
    settings.filters << allFiles;
    const std::optional<ChosenFile> chosen = ChooseFile(parent, folder, settings);
    if (!chosen)
        return std::nullopt;
    const PictureFormat filtered =
        chosen->filter >= 0 && chosen->filter < qsizetype(PictureFormats().size())
            ? PictureFormats()[std::size_t(chosen->filter)].format
            : PictureFormat::kBmp;
    return ScreenBitmapChoice{chosen->path,
                              PictureFormatForName(LocalPath(chosen->path), filtered)};
}
