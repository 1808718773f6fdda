#pragma once

#include <QString>
#include <QStringList>

// The organisation and application the settings live under: the recent-file list, the
// View menu's Pace (group "Settings") and the places where the user left the Score and
// Parameters dialogs.
inline const QString kSettingsOrganization =
    QStringLiteral("Local AppWizard-Generated Applications");
inline const QString kSettingsApplication = QStringLiteral("Kivra");

// The File menu's list of the last files opened or saved, newest first, at most kSize entries,
// kept in the settings (group "Recent File List", keys "File1" to "File4") so that it survives
// a restart. Every change is written at once.
class RecentFileList {
  public:
    static constexpr int kSize = 4;

    // Reads the list from the settings.
    RecentFileList();

    const QStringList& Entries() const { return entries_; }
    // Moves path to the front (adding it when new), dropping the oldest beyond kSize.
    void Add(const QString& path);
    void Remove(const QString& path);
    // The menu text of entry i (from 0): "&1 " and the path, ampersands doubled.
    QString MenuText(int i) const;

  private:
    void Read();
    void Write() const;

    QStringList entries_;
};
