/*
 * Checks that a Pace written to an INI file by WritePace() comes back from ReadPace(), and that
 * the caller's fallback is returned when the key is absent or holds unknown text.
 */
#include "platform/qt/pace.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace {

TEST(Pace, IsStoredAndReadBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath("pace.ini");
    for (Pace pace : {Pace::FullSpeed, Pace::DisplayRate}) {
        {
            // The inner scope destroys the writer, which saves its changes, before the reader
            // opens the file.
            QSettings settings(file, QSettings::IniFormat);
            WritePace(settings, "Settings/Pace", pace);
        }
        const QSettings settings(file, QSettings::IniFormat);
        // Reading with both fallbacks shows the value comes from the file: with DisplayRate
        // stored, a reader that just returned its fallback would fail here.
        EXPECT_EQ(ReadPace(settings, "Settings/Pace", Pace::FullSpeed), pace);
        EXPECT_EQ(ReadPace(settings, "Settings/Pace", Pace::DisplayRate), pace);
    }
}

// Nothing stored, or something the program did not write: the program's own default.
TEST(Pace, FallsBackWhenNothingUsableIsStored) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("pace.ini"), QSettings::IniFormat);
    EXPECT_EQ(ReadPace(settings, "Settings/Pace", Pace::DisplayRate), Pace::DisplayRate);
    for (const char* stored : {"", "fullspeed", "1", "Display rate"}) {
        settings.setValue("Settings/Pace", QString::fromLatin1(stored));
        EXPECT_EQ(ReadPace(settings, "Settings/Pace", Pace::FullSpeed), Pace::FullSpeed) << stored;
        EXPECT_EQ(ReadPace(settings, "Settings/Pace", Pace::DisplayRate), Pace::DisplayRate)
            << stored;
    }
}

}  // namespace
