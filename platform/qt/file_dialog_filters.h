#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFileDialog;

// A filter of a file dialog as the program names it and the name patterns it stands for.
struct FileFilter {
    QString text;          // what the dialog shows, e.g. "All Files (*.*)"
    QStringList patterns;  // what it matches, e.g. "*"
};

// Gives Qt's own (widget) file dialog its filters, each shown with its text and matching its
// patterns, the first one selected. Qt takes a filter's patterns from the parentheses of its
// text, and outside Windows "*.*" then matches only names with a dot in them (not "Kivra2") and
// "*.BMP" may miss "x.bmp"; the programs' texts are kept as they stand and the patterns given
// apart. Without the widget dialog's filter list (another dialog) the filters show their
// patterns instead.
void SetFileFilters(QFileDialog& dialog, const QList<FileFilter>& filters);
// The index among the filters SetFileFilters gave of a filter as the dialog names it
// (filterSelected, selectedNameFilter), in either form; -1 for none.
qsizetype FileFilterIndex(const QFileDialog& dialog, const QString& filter);

// The patterns of the filters the programs' file dialogs offer, as Windows' dialogs match them:
// "*.*" every file, an extension in both cases.
QStringList AllFilesPatterns();
QStringList ExtensionPatterns(const QString& extension);  // "BMP": "*.BMP", "*.bmp"
// A filter of one extension, shown with it in the case given: ("BMP Files", "BMP") is shown
// "BMP Files (*.BMP)" and matches "*.BMP" and "*.bmp".
FileFilter ExtensionFilter(const QString& label, const QString& extension);
