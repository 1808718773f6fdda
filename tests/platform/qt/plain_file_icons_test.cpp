/*
 * Checks that PlainFileIcons describes files, folders and drives by name and kind alone. It writes
 * sample files, starts a FileOpenWatch on their folder, queries types and icons, then expects that
 * no file there was opened.
 */
#include "platform/qt/plain_file_icons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/file_open_watch.h"

namespace {

// A PNG picture under a name without extension: Qt's own provider reads it to call it
// "PNG image".
const QByteArray kPngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// The QFile closes on return, so the bytes are on disk before the next step. A failed open ends
// only this helper, not the calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PlainFileIcons, TellsFoldersFilesAndDrivesApartWithoutReadingAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath(QStringLiteral("picture")), kPngStart);
    Write(dir.filePath(QStringLiteral("clock.tvl")), QByteArray("\nTimestep is 0.06"));
    Write(dir.filePath(QStringLiteral("notes.txt")), QByteArray("words"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    PlainFileIcons icons;
    // Started after the samples are written, so that their own opens are not counted.
    FileOpenWatch watch(dir.path().toStdString());
    // Without a working watch the empty list expected at the end would prove nothing.
    ASSERT_TRUE(watch.watching());

    const QFileInfo picture(dir.filePath(QStringLiteral("picture")));
    EXPECT_EQ(icons.type(picture), QStringLiteral("File"));
    EXPECT_FALSE(icons.icon(picture).isNull());
    EXPECT_EQ(icons.type(QFileInfo(dir.filePath(QStringLiteral("clock.tvl")))),
              QStringLiteral("File"));
    EXPECT_NE(icons.type(QFileInfo(dir.filePath(QStringLiteral("notes.txt")))),
              QStringLiteral("File"));  // named by its extension
    const QFileInfo folder(dir.filePath(QStringLiteral("folder")));
    EXPECT_EQ(icons.type(folder), QStringLiteral("Folder"));
    EXPECT_EQ(icons.type(QFileInfo(QStringLiteral("/"))), QStringLiteral("Drive"));
    // Equal cache keys mean both folders share one icon rather than equal copies.
    EXPECT_EQ(icons.icon(folder).cacheKey(), icons.icon(QFileInfo(dir.path())).cacheKey());

    EXPECT_EQ(watch.OpenedFiles(), std::vector<std::string>{});
}

}  // namespace
