// A name with a wildcard typed into a file dialog is a filter, never a file: the dialog stays
// open, lists what matches, and nothing is opened or written under that name.

#include "platform/qt/program_file_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "platform/qt/file_dialog_filters.h"
#include "platform/qt/file_dialog_folder.h"
#include "tests/platform/qt/event_loop_support.h"
#include "tests/support/file_dialog_probe.h"

namespace {

struct PatternCase {
    QFileDialog::AcceptMode mode;
    const char* typed;
    QStringList listed;  // what the dialog lists once the pattern is applied
};

class ProgramFileDialogTest : public testing::TestWithParam<PatternCase> {};

TEST_P(ProgramFileDialogTest, ANameWithAWildcardFiltersTheListAndKeepsTheDialogOpen) {
    const PatternCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.bmp", "B.BMP", "c.png", "d.txt", "e1.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogFolder folder;
    ProgramFileDialog dialog(nullptr, folder);
    dialog.setAcceptMode(c.mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    SetFileFilters(dialog, {{QStringLiteral("All Files (*.*)"), AllFilesPatterns()}});
    dialog.setDirectory(dir.path());
    dialog.show();
    int chosen = 0;
    QObject::connect(&dialog, &QFileDialog::filesSelected, [&chosen] { ++chosen; });
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(edit);
    edit->setText(QString::fromLatin1(c.typed));

    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(RunEventsUntil([&] { return ListedNames(dialog) == c.listed; }))
        << ListedNames(dialog).join(u' ').toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);

    // A plain name after it is taken as always.
    edit->setText(QStringLiteral("f.bmp"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(chosen, 1);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("f.bmp"))});
}

const QStringList kBmps{"a.bmp", "B.BMP"};

INSTANTIATE_TEST_SUITE_P(Names, ProgramFileDialogTest,
                         testing::Values(PatternCase{QFileDialog::AcceptSave, "*.BMP", kBmps},
                                         PatternCase{QFileDialog::AcceptOpen, "*.BMP", kBmps},
                                         PatternCase{QFileDialog::AcceptSave, "*.png", {"c.png"}},
                                         PatternCase{QFileDialog::AcceptSave, "?.txt", {"d.txt"}},
                                         PatternCase{QFileDialog::AcceptOpen, "e?.*", {"e1.txt"}},
                                         PatternCase{
                                             QFileDialog::AcceptSave,
                                             "*",
                                             {"a.bmp", "B.BMP", "c.png", "d.txt", "e1.txt"}}));

TEST(ProgramFileDialogNames, AWildcardAnywhereInTheNameMakesItAPattern) {
    for (const char* name : {"*.BMP", "*", "a?.bmp", "shot*"})
        EXPECT_TRUE(ProgramFileDialog::IsNamePattern(QString::fromLatin1(name))) << name;
    for (const char* name : {"shot.BMP", "", "a[1].bmp", "x.png"})
        EXPECT_FALSE(ProgramFileDialog::IsNamePattern(QString::fromLatin1(name))) << name;
}

}  // namespace
