// Inputs that once made the BMP reader crash, hang or run out of memory (found by
// fuzz/fuzz_bmp_reader), kept in tests/data/fuzz/fuzz_bmp_reader. Each is read the ways the
// programs read a BMP file; a file whose name begins with "accepted-" must load, every other
// one must be refused with the loading box and leave the bitmap as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "common/memory_bitmap.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/fixture_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Accepted(const fs::path& path) {
    return path.filename().string().rfind("accepted-", 0) == 0;
}

TEST(BmpRegression, EveryFixtureIsReadOrRefusedAsItsNameSays) {
    ASSERT_NE(std::getenv("KT_TEST_DATA"), nullptr) << "run through ctest, which sets it";
    const std::vector<fs::path> files = FixtureFiles("fuzz/fuzz_bmp_reader");
    if (files.empty())
        GTEST_SKIP() << "no fuzz findings recorded";
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = ReadWhole(path);
        const bool accepted = Accepted(path);
        WarningCapture warnings;

        MemoryFile routines(bytes);
        const std::unique_ptr<PackedDib> dib = ReadBitmapFile(routines);
        EXPECT_EQ(DIBToBitmap(dib.get()) != nullptr, accepted);

        MemoryBitmap keepSize;
        keepSize.SetPixel(0, 0, kBlack);
        MemoryFile file(bytes);
        EXPECT_EQ(keepSize.ReadFrom(file), accepted);
        if (!accepted) {
            EXPECT_EQ(keepSize.Width(), 1);
            EXPECT_EQ(keepSize.GetPixel(0, 0), kBlack);
            ASSERT_FALSE(warnings.entries.empty());
            EXPECT_EQ(warnings.entries.back(),
                      (WarningCapture::Entry{std::string(kBitmapLoadCaption),
                                             std::string(kBitmapLoadFileText), false}));
        }

        MemoryBitmap background(kWhite);
        const int width = background.Width();
        MemoryFile again(bytes);
        EXPECT_EQ(background.ReadFrom(again), accepted);
        EXPECT_EQ(background.Width(), width);
    }
}

}  // namespace
