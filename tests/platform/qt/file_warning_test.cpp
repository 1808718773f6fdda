#include "platform/qt/file_warning.h"

#include <gtest/gtest.h>

#include "platform/sys/warning_capture.h"

namespace {

// Inside the scope every box names the file, after the text as it stands; nested scopes add
// their files, the innermost first; after the scope the boxes are as before.
TEST(WarningsAboutFile, NameTheFileWhileTheyLive) {
    WarningCapture capture;
    {
        WarningsAboutFile about(QStringLiteral("/tmp/pictures/sky.BMP"));
        ShowWarning("QUILDDIB module", "ReadBitmapFile(): Unable to open bitmap file");
        {
            WarningsAboutFile inner(QStringLiteral("/tmp/other.bmp"));
            ShowFatal("Out of Memory!", "load");
        }
        ShowWarning("Failure in Bitmap Loading!", "CFile");
    }
    ShowWarning("Kivra", "Please enter a number.");
    const std::vector<WarningCapture::Entry> expected{
        {"QUILDDIB module", "ReadBitmapFile(): Unable to open bitmap file\n/tmp/pictures/sky.BMP",
         false},
        {"Out of Memory!", "load\n/tmp/other.bmp\n/tmp/pictures/sky.BMP", true},
        {"Failure in Bitmap Loading!", "CFile\n/tmp/pictures/sky.BMP", false},
        {"Kivra", "Please enter a number.", false},
    };
    EXPECT_EQ(capture.entries, expected);
}

TEST(TextAboutFile, TheTextThenTheNameOnALineOfItsOwn) {
    EXPECT_EQ(
        TextAboutFile("Failed to open document.", QStringLiteral("notes r\u00e9sum\u00e9.kiv")),
        "Failed to open document.\nnotes r\xc3\xa9sum\xc3\xa9.kiv");
}

}  // namespace
