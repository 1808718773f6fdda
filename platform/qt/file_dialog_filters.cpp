#include "platform/qt/file_dialog_filters.h"

#include <QComboBox>
#include <QFileDialog>

namespace {

// "All Files (*.*)" -> "All Files"
QString Label(const QString& text) {
    const qsizetype open = text.lastIndexOf(u'(');
    return (open > 0 ? text.left(open) : text).trimmed();
}

}  // namespace

void SetFileFilters(QFileDialog& dialog, const QList<FileFilter>& filters) {
    QStringList matched;
    for (const FileFilter& filter : filters)
        matched << QStringLiteral("%1 (%2)").arg(Label(filter.text), filter.patterns.join(u' '));
    dialog.setNameFilters(matched);
    // The dialog takes each filter's patterns from its list of filters; the list the user picks
    // from shows the program's texts.
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (list && list->count() == filters.size()) {
        for (int i = 0; i < filters.size(); ++i)
            list->setItemText(i, filters.at(i).text);
    }
    if (!filters.isEmpty())
        dialog.selectNameFilter(list ? list->itemText(0) : matched.constFirst());
}

qsizetype FileFilterIndex(const QFileDialog& dialog, const QString& filter) {
    const qsizetype index = dialog.nameFilters().indexOf(filter);
    if (index >= 0)
        return index;
    const auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    return list ? list->findText(filter, Qt::MatchExactly) : -1;
}

QStringList AllFilesPatterns() {
    return {QStringLiteral("*")};
}

QStringList ExtensionPatterns(const QString& extension) {
    QStringList patterns{QStringLiteral("*.") + extension.toUpper()};
    if (extension.toLower() != extension.toUpper())
        patterns << QStringLiteral("*.") + extension.toLower();
    return patterns;
}

FileFilter ExtensionFilter(const QString& label, const QString& extension) {
    return {QStringLiteral("%1 (*.%2)").arg(label, extension), ExtensionPatterns(extension)};
}
