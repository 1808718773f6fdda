/*
 * Keeps a short list of file paths in memory and mirrors it in the settings. The constructor loads
 * it, and Add and Remove change the list first and then store it whole. Both pass the path through
 * Canonical, so comparisons are between absolute paths.
 */
#include "kivra/shell/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString Key(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

// Two spellings of one file are one entry.
QString Canonical(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

RecentFileList::RecentFileList() {
    Read();
}

void RecentFileList::Add(const QString& path) {
    const QString entry = Canonical(path);
    // Removing before prepending turns a repeat into a move: adding C to A, B, C, D gives C, A, B,
    // D, and nothing drops off.
    entries_.removeAll(entry);
    entries_.prepend(entry);
    while (entries_.size() > kSize)
        entries_.removeLast();
    Write();
}

void RecentFileList::Remove(const QString& path) {
    if (entries_.removeAll(Canonical(path)) > 0)
        Write();
}

QString RecentFileList::MenuText(int i) const {
    QString path = entries_.value(i);
    // A single ampersand would mark a shortcut key in the menu: /tmp/a&b as entry 0 becomes "&1
    // /tmp/a&&b".
    path.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(i + 1).arg(path);
}

void RecentFileList::Read() {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    settings.beginGroup(kGroup);
    entries_.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.value(Key(i)).toString();
        // Gaps and repeats are skipped, so the entries close up.
        if (!path.isEmpty() && !entries_.contains(path))
            entries_.append(path);
    }
}

void RecentFileList::Write() const {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    settings.beginGroup(kGroup);
    // Slots past the end are removed, otherwise a dropped entry would return at the next Read.
    for (int i = 0; i < kSize; ++i) {
        if (i < entries_.size())
            settings.setValue(Key(i), entries_.at(i));
        else
            settings.remove(Key(i));
    }
}
