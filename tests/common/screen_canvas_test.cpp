#include "common/screen_canvas.h"

#include <gtest/gtest.h>

#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"

namespace {

class ScreenCanvasTest : public testing::Test {
  protected:
    void TearDown() override { SetScreenMetrics(saved_); }
    void SetScreen(int w, int h) {
        ScreenMetrics metrics;
        metrics.screenWidth = w;
        metrics.screenHeight = h;
        SetScreenMetrics(metrics);
    }

    // Read while the fixture is built, before a test can call SetScreen, so TearDown has the
    // original values to restore.
    ScreenMetrics saved_ = GetScreenMetrics();
    WarningCapture warnings;
};

TEST_F(ScreenCanvasTest, IsTheWholeScreenInItsColour) {
    SetScreen(6, 4);
    ScreenCanvas canvas(kBlack);
    ASSERT_NE(canvas.Picture(), nullptr);
    EXPECT_EQ(canvas.width, 6);
    EXPECT_EQ(canvas.height, 4);
    EXPECT_EQ(canvas.Picture()->Width(), 6);
    EXPECT_EQ(canvas.DC().SelectedBitmap(), canvas.Picture());
    canvas.DC().SetPixel(5, 3, kWhite);
    // Clear reads the colour when called, so a change made after construction takes effect.
    canvas.color = MakeColor(1, 2, 3);
    canvas.Clear();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.DC().GetPixel(x, y), MakeColor(1, 2, 3));
    EXPECT_TRUE(warnings.entries.empty());
}

TEST_F(ScreenCanvasTest, DrawCopiesTheAreaToTheSamePlace) {
    SetScreen(4, 4);
    ScreenCanvas canvas(kBlack);
    canvas.DC().SetPixel(2, 1, kWhite);
    canvas.DC().SetPixel(0, 0, kWhite);
    auto window = Bitmap::Create(4, 4, 32);
    Dc target(window.get());
    target.FillRect({0, 0, 4, 4}, MakeColor(0, 0, 255));
    canvas.Draw(target, {1, 1, 3, 2});
    EXPECT_EQ(target.GetPixel(2, 1), kWhite);
    EXPECT_EQ(target.GetPixel(1, 1), kBlack);
    // The canvas is white at (0, 0) too, but that pixel is outside the area, so the target keeps
    // its blue.
    EXPECT_EQ(target.GetPixel(0, 0), MakeColor(0, 0, 255));
}

TEST_F(ScreenCanvasTest, ACanvasThatCannotBeHadIsFatal) {
    // 32768 x 16384 is 2^29 pixels; at four bytes each that is 2^31 bytes, one more than a signed
    // 32-bit int can hold.
    SetScreen(1 << 15, 1 << 14);
    ScreenCanvas canvas(kBlack);
    EXPECT_EQ(warnings.entries, (std::vector<WarningCapture::Entry>{
                                    {"Memory Problems!", "Failure in Bitmap Allocation!", true}}));
    EXPECT_TRUE(FatalRequested());
    EXPECT_EQ(canvas.Picture(), nullptr);
    canvas.Clear();  // nothing to fill, nothing to fail
    auto window = Bitmap::Create(2, 2, 32);
    Dc target(window.get());
    canvas.Draw(target, {0, 0, 2, 2});
    EXPECT_EQ(target.GetPixel(1, 1), kBlack);
}

// A larger screen: the canvas at its size and cleared; one beyond the memory leaves the canvas
// as it was, with the warning and not the fatal request.
TEST_F(ScreenCanvasTest, ResizeToScreenTakesTheScreenSizeOrKeepsTheCanvas) {
    SetScreen(4, 3);
    ScreenCanvas canvas(kBlack);
    canvas.DC().SetPixel(1, 1, kWhite);
    SetScreen(8, 5);
    ASSERT_TRUE(canvas.ResizeToScreen());
    EXPECT_EQ(canvas.width, 8);
    EXPECT_EQ(canvas.height, 5);
    ASSERT_NE(canvas.Picture(), nullptr);
    EXPECT_EQ(canvas.Picture()->Width(), 8);
    EXPECT_EQ(canvas.DC().SelectedBitmap(), canvas.Picture());
    EXPECT_EQ(canvas.DC().GetPixel(1, 1), kBlack);
    EXPECT_EQ(canvas.DC().GetPixel(7, 4), kBlack);
    canvas.DC().SetPixel(7, 4, kWhite);

    SetScreen(1 << 15, 1 << 14);
    EXPECT_FALSE(canvas.ResizeToScreen());
    EXPECT_EQ(warnings.entries, (std::vector<WarningCapture::Entry>{
                                    {"Memory Problems!", "Failure in Bitmap Allocation!", false}}));
    EXPECT_FALSE(FatalRequested());
    EXPECT_EQ(canvas.width, 8);
    EXPECT_EQ(canvas.DC().GetPixel(7, 4), kWhite);
}

}  // namespace
