/*
 * Checks both ends a warning can reach: a living WarningCapture, which collects entries, and
 * standard error when none is installed.
 */
#include "platform/sys/warning.h"

#include <gtest/gtest.h>

#include "platform/sys/warning_capture.h"

TEST(Warning, CaptureRecordsWarningsAndFatalsInOrderAndRestoresTheSink) {
    {
        WarningCapture outer;
        {
            WarningCapture inner;
            ShowWarning("caption", "text");
            ShowFatal("Out of Memory!", "TarvelClock::TarvelClock");
            // Stops the test here if an entry is missing, since the lines below index the vector.
            ASSERT_EQ(inner.entries.size(), 2u);
            EXPECT_EQ(inner.entries[0], (WarningCapture::Entry{"caption", "text", false}));
            EXPECT_EQ(inner.entries[1],
                      (WarningCapture::Entry{"Out of Memory!", "TarvelClock::TarvelClock", true}));
            EXPECT_TRUE(FatalRequested());
        }
        // With inner gone, outer must receive this one and hold none of the two earlier entries.
        ShowWarning("after", "inner");
        ASSERT_EQ(outer.entries.size(), 1u);
        EXPECT_EQ(outer.entries[0].caption, "after");
    }
    EXPECT_FALSE(FatalRequested());
}

TEST(Warning, HeadlessDefaultWritesCaptionAndTextToStandardError) {
    testing::internal::CaptureStderr();
    ShowWarning("QUILDDIB module", "ReadBitmapFile(): Error reading BMP file");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QUILDDIB module: ReadBitmapFile(): Error reading BMP file\n");
}
