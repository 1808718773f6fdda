// Where a world file finds its background picture: named relative to the world file when it
// lies in or below the file's folder, found again after both were moved, and a picture that
// is gone or unreadable leaves a white background and a warning, never a refused world.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/base64.h"
#include "common/memory_bitmap.h"
#include "common/png_file.h"
#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "platform/gfx/color.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class BackgroundPathTest : public TempFolderTest {
  protected:
    // A w x h picture file in two colours (so that a stretch shows), in a folder of the test's.
    std::string Picture(const std::string& name, int w, int h) {
        const fs::path file = dir_ / name;
        fs::create_directories(file.parent_path());
        MemoryBitmap picture;
        picture.Resize(w, h);
        picture.SetColor(MakeColor(30, 90, 200));
        picture.Clear();
        picture.SetPixel(w - 1, h - 1, MakeColor(250, 200, 10));
        EXPECT_TRUE(picture.SaveFile(file.string()));
        return file.string();
    }
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    Json Background(const std::string& worldFile) {
        return Json::parse(ReadWhole(worldFile))["background"];
    }

    ScopedCanvasSize canvas_{80, 60};
    CKivraDoc doc_{SharedPictures().Pictures()};
};

// In or below the world's folder: relative, with the absolute path beside; elsewhere absolute.
TEST_F(BackgroundPathTest, APictureBesideOrBelowTheWorldIsNamedRelativeToIt) {
    struct Case {
        const char* picture;
        const char* world;
        const char* stored;  // null: the absolute path
    };
    const Case cases[] = {
        {"bg.bmp", "w.kivra", "bg.bmp"},
        {"sub/bg.bmp", "sub/w.kivra", "bg.bmp"},
        {"sub/deeper/bg.bmp", "sub/w.kivra", "deeper/bg.bmp"},
        {"other/bg.bmp", "sub/w.kivra", nullptr},
        {"bg.bmp", "sub/w.kivra", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world + std::string(" with ") + c.picture);
        fs::create_directories((dir_ / c.world).parent_path());
        CKivraDoc doc(SharedPictures().Pictures());
        ASSERT_TRUE(doc.LoadBackground(Picture(c.picture, 3, 2)));
        ASSERT_TRUE(doc.SaveDocumentFile(In(c.world)));
        const Json background = Background(In(c.world));
        if (c.stored) {
            EXPECT_EQ(background["path"], c.stored);
            EXPECT_EQ(background["absolutePath"], In(c.picture));
        } else {
            EXPECT_EQ(background["path"], In(c.picture));
            EXPECT_FALSE(background.contains("absolutePath"));
        }
    }
}

// Saved from another working folder with a relative name, the world and its picture moved
// together to another folder: it opens with its picture.
TEST_F(BackgroundPathTest, AWorldMovedWithItsPictureOpensWithIt) {
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    Picture("sub/bg.bmp", 5, 4);
    ASSERT_TRUE(doc_.LoadBackground("sub/bg.bmp"));
    std::string error;
    ASSERT_TRUE(WriteWorldFile(doc_, "sub/w.kivra", error)) << error;
    fs::current_path(saved);
    EXPECT_EQ(Background(In("sub/w.kivra"))["path"], "bg.bmp");
    fs::rename(dir_ / "sub", dir_ / "moved");

    WarningCapture warnings;
    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(opened.OpenDocumentFile(In("moved/w.kivra")));
    EXPECT_TRUE(warnings.entries.empty());
    EXPECT_TRUE(opened.HasBackgroundPicture());
    EXPECT_EQ(opened.m_strBackgroundPath, In("moved/bg.bmp"));
    EXPECT_EQ(Pixels(*opened.m_pBackground->Picture()), Pixels(*doc_.m_pBackground->Picture()));
}

// Files written before: a path relative to the working folder the batch program ran in, and an
// absolute path to a picture now beside the world file.
TEST_F(BackgroundPathTest, OlderFilesFindTheirPictureToo) {
    ASSERT_TRUE(doc_.LoadBackground(Picture("sub/bg.bmp", 5, 4)));
    ASSERT_TRUE(doc_.SaveDocumentFile(In("sub/w.kivra")));
    Json world = Json::parse(ReadWhole(In("sub/w.kivra")));
    const struct {
        const char* name;
        std::string path;
    } older[] = {
        {"relative to the working folder", "sub/bg.bmp"},
        {"absolute, where the picture was before", In("gone/bg.bmp")},
    };
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    for (const auto& c : older) {
        SCOPED_TRACE(c.name);
        world["background"] = {{"path", c.path}};
        WriteWhole(In("sub/old.kivra"), world.dump());
        WarningCapture warnings;
        CKivraDoc opened(SharedPictures().Pictures());
        ASSERT_TRUE(opened.OpenDocumentFile("sub/old.kivra"));
        EXPECT_TRUE(warnings.entries.empty());
        EXPECT_TRUE(opened.HasBackgroundPicture());
        EXPECT_EQ(opened.m_strBackgroundPath, In("sub/bg.bmp"));
    }
    fs::current_path(saved);
}

// A picture that is gone or that cannot be read: the world opens all the same, on white, with
// a warning that names the picture; the name is kept for the next save.
TEST_F(BackgroundPathTest, AMissingOrUnreadablePictureOpensTheWorldOnWhite) {
    ASSERT_TRUE(doc_.LoadBackground(Picture("bg.bmp", 5, 4)));
    doc_.m_world.SetFixedTimeStep(0.01);
    for (int i = 0; i < 5; ++i)
        doc_.Step();
    ASSERT_TRUE(doc_.SaveDocumentFile(In("w.kivra")));
    const WorldSnapshot saved = CaptureWorld(doc_);
    const std::vector<Color> white =
        Pixels(*CKivraDoc(SharedPictures().Pictures()).m_pBackground->Picture());

    enum class Put { kNothing, kBytes, kFolder, kPipe };
    struct Case {
        const char* name;
        Put put;
        const char* bytes;
        const char* says;
    };
    // A folder or a pipe in the picture's place is named as what it is, not as missing.
    const Case cases[] = {
        {"gone", Put::kNothing, nullptr, "cannot be found"},
        {"not a picture", Put::kBytes, "this is no picture", "cannot be read"},
        {"a folder", Put::kFolder, nullptr, "is a folder, not a picture"},
        {"a pipe", Put::kPipe, nullptr, "is no regular file (a device or a pipe), not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(In("bg.bmp"));
        if (c.put == Put::kBytes) {
            WriteWhole(In("bg.bmp"), c.bytes);
        } else if (c.put == Put::kFolder) {
            fs::create_directory(In("bg.bmp"));
        } else if (c.put == Put::kPipe) {
            ASSERT_EQ(mkfifo(In("bg.bmp").c_str(), 0600), 0);
        }
        WarningCapture warnings;
        CKivraDoc opened(SharedPictures().Pictures());
        ASSERT_TRUE(opened.OpenDocumentFile(In("w.kivra")));
        ASSERT_FALSE(warnings.entries.empty());
        const WarningCapture::Entry& last = warnings.entries.back();
        EXPECT_EQ(last.caption, kWorldFileCaption);
        EXPECT_EQ(last.text, In("w.kivra") + ": the background picture " + In("bg.bmp") + " " +
                                 c.says + "; the world opens with a white background");
        EXPECT_FALSE(opened.HasBackgroundPicture());
        EXPECT_EQ(Pixels(*opened.m_pBackground->Picture()), white);
        EXPECT_EQ(CaptureWorld(opened).critters, saved.critters);
        EXPECT_EQ(opened.m_strBackgroundPath, In("bg.bmp"));
        ASSERT_TRUE(opened.SaveDocumentFile(In("again.kivra")));
        EXPECT_EQ(Background(In("again.kivra"))["path"], "bg.bmp");
    }
}

// An embedded picture that cannot be decoded opens the world on white, with a warning.
TEST_F(BackgroundPathTest, AnEmbeddedPictureThatCannotBeReadOpensTheWorldOnWhite) {
    ASSERT_TRUE(doc_.SaveDocumentFile(In("w.kivra")));
    Json world = Json::parse(ReadWhole(In("w.kivra")));
    world["background"] = {{"png", "bm90IGEgcGljdHVyZQ=="}};
    WriteWhole(In("w.kivra"), world.dump());
    WarningCapture warnings;
    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(opened.OpenDocumentFile(In("w.kivra")));
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_NE(warnings.entries[0].text.find("the embedded background cannot be read"),
              std::string::npos);
    EXPECT_FALSE(opened.HasBackgroundPicture());
}

// The picture embedded is the one given, at its own size, whatever the canvas; a world opened
// with one writes the same PNG bytes back when saved again, on any canvas.
TEST_F(BackgroundPathTest, AnEmbeddedPictureKeepsItsOwnSizeAndBytes) {
    ASSERT_TRUE(doc_.LoadBackground(Picture("bg.bmp", 30, 20)));
    std::string text;
    std::string error;
    ASSERT_TRUE(WorldFileText(doc_, WorldFileOptions{.embedBackground = true, .worldPath = ""},
                              text, error))
        << error;
    const std::string png = Json::parse(text)["background"]["png"];
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Base64Decode(png, bytes));
    std::string reason;
    std::unique_ptr<Bitmap> embedded = DecodePng(bytes.data(), bytes.size(), reason);
    ASSERT_TRUE(embedded) << reason;
    EXPECT_EQ(embedded->Width(), 30);
    EXPECT_EQ(embedded->Height(), 20);
    EXPECT_EQ(embedded->PixelColor(29, 19), MakeColor(250, 200, 10));
    WriteWhole(In("w.kivra"), text);

    const ScopedCanvasSize other(120, 50);
    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(opened.OpenDocumentFile(In("w.kivra")));
    EXPECT_EQ(opened.m_pBackground->Width(), 120);
    ASSERT_TRUE(opened.SaveDocumentFile(In("again.kivra")));
    EXPECT_EQ(Background(In("again.kivra"))["png"], png);
}

}  // namespace
