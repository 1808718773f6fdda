// kivra-batch and the background pictures of world files: a world and its picture moved
// together open with the picture; a picture gone opens the world on white with a warning
// naming it (and the run succeeds); an embedded picture keeps its own size through saves at
// other canvas sizes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/base64.h"
#include "common/png_file.h"
#include "kivra/batch/batch_main.h"
#include "kivra/batch/batch_options.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

int RunBatch(const Args& args, std::string* err = nullptr) {
    std::ostringstream out, errors;
    const int status = KivraBatchMain(args, out, errors);
    if (err)
        *err = errors.str();
    return status;
}

// The embedded picture of a world file, decoded.
std::unique_ptr<Bitmap> EmbeddedPicture(const std::string& worldText, std::string* base64) {
    const std::string key = "\"png\": \"";
    const std::size_t at = worldText.find(key);
    if (at == std::string::npos)
        return nullptr;
    const std::size_t from = at + key.size();
    *base64 = worldText.substr(from, worldText.find('"', from) - from);
    std::vector<std::uint8_t> bytes;
    if (!Base64Decode(*base64, bytes))
        return nullptr;
    std::string reason;
    return DecodePng(bytes.data(), bytes.size(), reason);
}

class BackgroundFileRun : public TempFolderTest {
  protected:
    // A picture file w x h: a frame the program draws.
    void MakePicture(const std::string& path, int w, int h) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_EQ(RunBatch({"--demo", "chase", "--seed", "3", "--dt", "0.01", "--steps", "2",
                            "--size", size, "--out", path}),
                  kBatchOk);
    }
};

TEST_F(BackgroundFileRun, AWorldSavedElsewhereAndMovedWithItsPictureReopens) {
    fs::create_directories(dir_ / "work" / "sub");
    MakePicture((dir_ / "work" / "sub" / "bg.bmp").string(), 40, 30);
    // Saved from the working folder "work" with names relative to it.
    const fs::path saved = fs::current_path();
    fs::current_path(dir_ / "work");
    std::string err;
    EXPECT_EQ(
        RunBatch({"--demo", "gravity", "--seed", "1", "--dt", "0.01", "--steps", "5", "--size",
                  "64x48", "--background", "sub/bg.bmp", "--save-world", "sub/w.json"},
                 &err),
        kBatchOk)
        << err;
    fs::current_path(saved);
    fs::rename(dir_ / "work" / "sub", dir_ / "moved");

    const Args reopen = {
        "--load-world", Path("moved/w.json"), "--dt", "0.01", "--steps", "1", "--size", "64x48",
        "--out",        Path("with.bmp")};
    {
        WarningCapture warnings;
        EXPECT_EQ(RunBatch(reopen, &err), kBatchOk) << err;
        EXPECT_TRUE(warnings.entries.empty());
    }

    // With the picture gone: the world opens on white, with a warning naming the picture.
    fs::remove(dir_ / "moved" / "bg.bmp");
    Args gone = reopen;
    gone.back() = Path("without.bmp");
    WarningCapture warnings;
    EXPECT_EQ(RunBatch(gone, &err), kBatchOk) << err;
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].text,
              Path("moved/w.json") + ": the background picture " + Path("moved/bg.bmp") +
                  " cannot be found; the world opens with a white background");
    EXPECT_NE(ReadWhole(Path("with.bmp")), ReadWhole(Path("without.bmp")));
}

TEST_F(BackgroundFileRun, AnEmbeddedPictureKeepsItsSizeThroughSavesAtOtherSizes) {
    MakePicture(Path("bg.bmp"), 300, 200);
    std::string err;
    ASSERT_EQ(RunBatch({"--demo", "mixed", "--seed", "8", "--dt", "0.01", "--steps", "3", "--size",
                        "100x70", "--background", Path("bg.bmp"), "--embed-background",
                        "--save-world", Path("w.json")},
                       &err),
              kBatchOk)
        << err;
    std::string first;
    std::unique_ptr<Bitmap> picture = EmbeddedPicture(ReadWhole(Path("w.json")), &first);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 300);
    EXPECT_EQ(picture->Height(), 200);

    fs::remove(Path("bg.bmp"));
    ASSERT_EQ(RunBatch({"--load-world", Path("w.json"), "--dt", "0.01", "--steps", "3", "--size",
                        "640x480", "--save-world", Path("again.json")},
                       &err),
              kBatchOk)
        << err;
    std::string again;
    picture = EmbeddedPicture(ReadWhole(Path("again.json")), &again);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 300);
    EXPECT_EQ(picture->Height(), 200);
    EXPECT_EQ(again, first);  // the same PNG bytes
}

}  // namespace
