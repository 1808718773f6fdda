// The BMP reader's fuzz findings (tests/data/fuzz/fuzz_bmp_reader, see
// tests/common/bmp_regression_test.cpp) loaded as sprites: a file whose name begins with
// "accepted-" loads with its mask in register, every other one leaves the sprite as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kivra/sprites/transparent_bitmap.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/fixture_files.h"

namespace {

namespace fs = std::filesystem;

TEST(SpriteRegression, EveryFixtureLoadsWithItsMaskOrLeavesTheSpriteAsItWas) {
    ASSERT_NE(std::getenv("KT_TEST_DATA"), nullptr) << "run through ctest, which sets it";
    const std::vector<fs::path> files = FixtureFiles("fuzz/fuzz_bmp_reader");
    if (files.empty())
        GTEST_SKIP() << "no fuzz findings recorded";
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const bool accepted = path.filename().string().rfind("accepted-", 0) == 0;
        WarningCapture warnings;
        TransparentBitmap sprite;
        EXPECT_EQ(sprite.LoadFile(path.string()), accepted);
        ASSERT_NE(sprite.mask, nullptr);
        EXPECT_EQ(sprite.mask->Width(), sprite.Width());
        EXPECT_EQ(sprite.mask->Height(), sprite.Height());
        if (!accepted) {
            EXPECT_EQ(sprite.Width(), 1);
            EXPECT_EQ(sprite.color, kWhite);
            continue;
        }
        for (int y = 0; y < sprite.Height(); ++y)
            for (int x = 0; x < sprite.Width(); ++x) {
                const Color m = sprite.mask->GetPixel(x, y);
                ASSERT_TRUE(m == kBlack || (m == kWhite && sprite.GetPixel(x, y) == kBlack));
            }
    }
}

}  // namespace
