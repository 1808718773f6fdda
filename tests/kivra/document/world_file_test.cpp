#include "kivra/document/world_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/memory_bitmap.h"
#include "common/random.h"
#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/wander_critter.h"
#include "kivra/world/world_edit.h"
#include "platform/gfx/color.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/demo_params.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder_test.h"

namespace {

using Json = nlohmann::json;

// A document of demo id with a fixed step, run for `steps` steps from a fixed seed.
std::unique_ptr<CKivraDoc> RunDoc(int id, int steps) {
    ResetWanderSteering();
    auto doc = std::make_unique<CKivraDoc>(SharedPictures().Pictures());
    // Seeding comes after the constructor and right before SetUpDemo, so numbers drawn while the
    // document is built cannot shift the demo's start.
    SeedRandom(5);
    doc->SetUpDemo(id);
    // With a measured step, dt would depend on the speed of the machine and two runs of one demo
    // would drift apart.
    doc->m_world.SetFixedTimeStep(0.01);
    for (int i = 0; i < steps; ++i)
        doc->Step();
    return doc;
}

class WorldFileContinues : public testing::TestWithParam<int> {
  protected:
    ScopedCanvasSize canvas_{96, 72};
};

// Saved after 60 steps and opened in a new document, the world goes on as the one that was
// saved: the same snapshot after 60 more steps, generator and steering included.
TEST_P(WorldFileContinues, AnOpenedWorldRunsOnExactlyAsTheSavedOne) {
    std::unique_ptr<CKivraDoc> original = RunDoc(GetParam(), 60);
    // The text has to be taken here, at step 60; the original then runs on to step 120 and no
    // longer matches it.
    const std::string text = WorldFileText(*original);
    for (int i = 0; i < 60; ++i)
        original->Step();
    // This capture must come before the second document is built and the generator reseeded. The
    // snapshot includes the generator and steering of the whole process, so a later one would no
    // longer describe the original at step 120.
    const WorldSnapshot expected = CaptureWorld(*original);

    CKivraDoc opened(SharedPictures().Pictures());
    SeedRandom(99);  // whatever the process did since, the file restores it
    std::string error;
    ASSERT_TRUE(LoadWorldText(opened, text, "w.json", error)) << error;
    // Compared before any step, so that a value lost in loading shows up here and not only as a
    // difference 60 steps later.
    EXPECT_EQ(WorldFileText(opened), text);
    for (int i = 0; i < 60; ++i)
        opened.Step();
    EXPECT_TRUE(CaptureWorld(opened) == expected);
    EXPECT_EQ(WorldFileText(opened), WorldSnapshotText(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, WorldFileContinues, testing::ValuesIn(DemoIds()), DemoIdName);

class WorldFileTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        doc_ = RunDoc(DEMO_MIXED, 20);  // every kind of link the demos make
        good_ = Json::parse(WorldFileText(*doc_));
    }

    // Declared before doc_, so the canvas size is in force when SetUp builds the document and is
    // given up only after the document is destroyed.
    ScopedCanvasSize canvas_{96, 72};
    std::unique_ptr<CKivraDoc> doc_;
    Json good_;
};

// One way to break a file and the refusal it must cause. The function takes the JSON by value, so
// each case edits its own copy and good_ stays whole for the next. A null message marks the case
// whose text contains a temporary path and is therefore put together in the loop.
struct Damage {
    const char* what;
    std::function<std::string(Json)> make;  // the broken file's text, from the good one
    const char* message;                    // after "FILE: "
};

// The indented form puts a space after each colon. The case that replaces the dt value searches
// for exactly that spelling, which a compact dump would not contain.
std::string Dump(const Json& j) {
    return j.dump(2);
}

TEST_F(WorldFileTest, AFileThatIsNoWorldIsRefusedWithWhatIsWrongAndNothingChanges) {
    const std::string nulMessage = "not a world file: the text holds a NUL byte (at byte " +
                                   std::to_string(Dump(good_).size()) + ")";
    std::string deepMessage = "not a world file: extra";
    for (int level = 0; level < 63; ++level)
        deepMessage += "[0]";
    deepMessage += ": the values are nested deeper than 64 levels";
    // The id after the last fit mode's names no mode; the message lists the modes there are.
    static const int noFitMode = FitModes().back().id + 1;
    ASSERT_EQ(FindFitMode(noFitMode), nullptr);
    static const std::string noFitModeMessage = "the fit mode is not " + FitModeIdsText();
    const Damage damages[] = {
        {"bad JSON", [](Json) { return std::string("{\"format\": \"kivra-world\","); },
         "not a world file: the text is not valid JSON"},
        {"no object", [](Json) { return std::string("[1, 2]"); },
         "not a world file: the text is no JSON object"},
        {"other format",
         [](Json j) {
             j["format"] = "tarvel-clock";
             return Dump(j);
         },
         "format: not \"kivra-world\""},
        {"unknown version",
         [](Json j) {
             j["version"] = 2;
             return Dump(j);
         },
         "version: unknown version 2"},
        {"missing field",
         [](Json j) {
             j["world"].erase("runSpeed");
             return Dump(j);
         },
         "world: missing \"runSpeed\""},
        {"missing kind field",
         [](Json j) {
             j["critters"][1].erase("attraction");
             return Dump(j);
         },
         "critters[1]: missing \"attraction\""},
        {"link to no critter",
         [](Json j) {
             j["critters"][2]["springPartners"] = {1, 14};
             return Dump(j);
         },
         "critters[2].springPartners: link to critter 14, which the world does not have"},
        {"negative link",
         [](Json j) {
             j["critters"][1]["attractors"] = {-1};
             return Dump(j);
         },
         "critters[1].attractors: link to critter -1, which the world does not have"},
        {"unknown kind",
         [](Json j) {
             j["critters"][0]["kind"] = "DragonCritter";
             return Dump(j);
         },
         "critters[0].kind: unknown kind \"DragonCritter\""},
        {"unknown picture",
         [](Json j) {
             j["critters"][0]["picture"] = "moon";
             return Dump(j);
         },
         "critters[0].picture: unknown picture \"moon\""},
        {"number that is not finite",
         [](Json j) {
             j["critters"][3]["speed"] = nullptr;  // what a non-finite number is written as
             return Dump(j);
         },
         "critters[3].speed: not a finite number"},
        {"number beyond a double",
         [](Json j) {
             std::string text = Dump(j);
             text.replace(text.find("\"dt\": 0.01"), 10, "\"dt\": 1e999");
             return text;
         },
         "not a world file: the text is not valid JSON"},
        {"integer out of range",
         [](Json j) {
             j["random"]["state"] = 4294967296;
             return Dump(j);
         },
         "random.state: out of range"},
        {"fraction for an integer",
         [](Json j) {
             j["world"]["wrap"] = 0.5;
             return Dump(j);
         },
         "world.wrap: not an integer"},
        {"score table of the wrong size",
         [](Json j) {
             j["scores"].erase(0);
             return Dump(j);
         },
         "scores: not 14 rows"},
        {"score entries not a list",
         [](Json j) {
             j["scores"] = {{"entries", 3}};
             return Dump(j);
         },
         "scores.entries: not an array of [a, b, value] entries"},
        {"score entry of two numbers",
         [](Json j) {
             j["scores"] = {{"entries", {{1, 2, 3}, {1, 2}}}};
             return Dump(j);
         },
         "scores.entries[1]: not an [a, b, value] entry"},
        {"score entry for no critter",
         [](Json j) {
             j["scores"] = {{"entries", {{1, 14, 3}}}};
             return Dump(j);
         },
         "scores.entries[0]: not a pair of critters 0 to 13"},
        {"score entry twice",
         [](Json j) {
             j["scores"] = {{"entries", {{3, 2, 1}, {0, 1, 5}, {3, 2, -1}}}};
             return Dump(j);
         },
         "scores.entries: the pair (3, 2) named twice"},
        {"focus beyond the list",
         [](Json j) {
             j["focus"] = 14;
             return Dump(j);
         },
         "the focus is no critter of the world"},
        {"fit mode of no menu item",
         [](Json j) {
             j["fitMode"] = noFitMode;
             return Dump(j);
         },
         noFitModeMessage.c_str()},
        {"inverted bounds",
         [](Json j) {
             j["world"]["boundsLow"] = {5, 0};
             return Dump(j);
         },
         "world: boundsLow lies beyond boundsHigh"},
        {"huge sprite",
         [](Json j) {
             j["critters"][0]["spriteScale"] = {1e6, 1};
             return Dump(j);
         },
         "critter 0: the sprite scale is out of range (0, 64]"},
        {"sprite beyond the canvas",
         [](Json j) {
             j["critters"][3]["spriteScale"] = {64, 64};
             return Dump(j);
         },
         "critter 3: its sprite would be 1920 x 2560 pixels, larger than the canvas (96 x 72)"},
        {"background neither named nor held",
         [](Json j) {
             j["background"] = Json::object();
             return Dump(j);
         },
         "background: not null or an object with a \"path\" or a \"png\""},
        {"embedded background not base64",
         [](Json j) {
             j["background"] = {{"png", "iVBORw0KGgo*"}};
             return Dump(j);
         },
         "background.png: not a picture in base64"},
        // A background picture that is gone or cannot be decoded does not refuse the world:
        // background_path_test.cpp.
        // Read while it is parsed: a key given twice (which one is meant?), text after a NUL
        // byte (which the parser would take for the end), nesting no world has, an array of
        // critters that holds no critter (refused at its first element, before room is made for
        // the rest).
        {"key given twice",
         [](Json j) {
             std::string text = Dump(j);
             const std::string speed = "\"runSpeed\": ";
             text.insert(text.find(speed), speed + "1, ");
             return text;
         },
         "not a world file: world: \"runSpeed\" is given twice"},
        {"NUL byte", [](Json j) { return Dump(j) + std::string("\0{\"more\": 1}", 13); },
         nulMessage.c_str()},
        {"deep nesting",
         [](Json j) {
             j["extra"] = Json::array();
             std::string text = Dump(j);
             text.insert(text.find("\"extra\": [") + 10,
                         std::string(100, '[') + std::string(100, ']'));
             return text;
         },
         deepMessage.c_str()},
        {"critters that are none",
         [](Json j) {
             j["critters"] = Json::array();
             for (int i = 0; i < 100000; ++i)
                 j["critters"].push_back(0);
             return j.dump();
         },
         "critters[0]: not an object"},
    };
    CKivraDoc target(SharedPictures().Pictures());
    target.SetUpDemo(DEMO_CHASE);
    const WorldSnapshot before = CaptureWorld(target);
    const std::string file = Path("broken.kiv");
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string error;
        EXPECT_FALSE(LoadWorldText(target, damage.make(good_), file, error));
        EXPECT_EQ(error, file + ": " + damage.message);
        EXPECT_TRUE(CaptureWorld(target) == before);
    }

    // Through the document's Open: the same message in the warning box.
    WriteWhole(file, damages[4].make(good_));
    static_assert(sizeof damages / sizeof damages[0] > 4);
    WarningCapture warnings;
    EXPECT_FALSE(target.OpenDocumentFile(file));
    ASSERT_EQ(warnings.entries.size(), 1u);
    EXPECT_EQ(warnings.entries[0].text, file + ": world: missing \"runSpeed\"");
    EXPECT_TRUE(CaptureWorld(target) == before);
}

TEST_F(WorldFileTest, TheBackgroundIsKeptAsItsFilesPathAndLoadedAgain) {
    MemoryBitmap picture;
    picture.Resize(2, 1);
    picture.SetPixel(0, 0, MakeColor(200, 30, 40));
    picture.SetPixel(1, 0, MakeColor(10, 20, 230));
    ASSERT_TRUE(picture.SaveFile(Path("two.bmp")));
    ASSERT_TRUE(doc_->LoadBackground(Path("two.bmp")));
    ASSERT_TRUE(doc_->SaveDocumentFile(Path("world.kiv")));
    // Beside the world file: named relative to it, with the absolute path beside.
    const Json stored = Json::parse(ReadWhole(Path("world.kiv")))["background"];
    EXPECT_EQ(stored["path"], "two.bmp");
    EXPECT_EQ(stored["absolutePath"], Path("two.bmp"));

    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(opened.OpenDocumentFile(Path("world.kiv")));
    EXPECT_EQ(opened.m_strBackgroundPath, Path("two.bmp"));
    EXPECT_EQ(Pixels(*opened.m_pBackground->Picture()), Pixels(*doc_->m_pBackground->Picture()));

    // A relative path is the world file's folder's.
    Json relative = Json::parse(ReadWhole(Path("world.kiv")));
    relative["background"]["path"] = "two.bmp";
    WriteWhole(Path("relative.kiv"), relative.dump());
    CKivraDoc second(SharedPictures().Pictures());
    ASSERT_TRUE(second.OpenDocumentFile(Path("relative.kiv")));
    EXPECT_EQ(Pixels(*second.m_pBackground->Picture()), Pixels(*doc_->m_pBackground->Picture()));
}

// Embedded, the picture travels with the file: the world opens with it after its file is gone,
// and saving that world again writes the same file.
TEST_F(WorldFileTest, AnEmbeddedBackgroundOpensWithoutItsFile) {
    std::string text;
    std::string error;
    ASSERT_TRUE(WorldFileText(*doc_, WorldFileOptions{.embedBackground = true, .worldPath = ""},
                              text, error))
        << error;
    EXPECT_TRUE(Json::parse(text)["background"].is_null());  // nothing loaded: nothing to keep

    MemoryBitmap picture;
    picture.Resize(3, 2);
    picture.SetColor(MakeColor(90, 160, 20));
    picture.Clear();
    picture.SetPixel(2, 1, MakeColor(200, 30, 40));
    ASSERT_TRUE(picture.SaveFile(Path("three.bmp")));
    ASSERT_TRUE(doc_->LoadBackground(Path("three.bmp")));
    ASSERT_TRUE(WorldFileText(*doc_, WorldFileOptions{.embedBackground = true, .worldPath = ""},
                              text, error))
        << error;
    const Json background = Json::parse(text)["background"];
    EXPECT_EQ(background["path"], Path("three.bmp"));
    EXPECT_TRUE(background["png"].is_string());
    ASSERT_TRUE(std::filesystem::remove(Path("three.bmp")));

    CKivraDoc opened(SharedPictures().Pictures());
    ASSERT_TRUE(LoadWorldText(opened, text, Path("w.kiv"), error)) << error;
    EXPECT_TRUE(opened.HasBackgroundPicture());
    EXPECT_TRUE(opened.m_bEmbedBackground);
    EXPECT_EQ(opened.m_strBackgroundPath, Path("three.bmp"));
    EXPECT_EQ(Pixels(*opened.m_pBackground->Picture()), Pixels(*doc_->m_pBackground->Picture()));
    std::string again;
    ASSERT_TRUE(WorldFileText(opened, WorldFileOptions{.embedBackground = true, .worldPath = ""},
                              again, error))
        << error;
    EXPECT_EQ(again, text);

    // Held without a path, the picture is still the world's.
    Json unnamed = Json::parse(text);
    unnamed["background"].erase("path");
    CKivraDoc third(SharedPictures().Pictures());
    ASSERT_TRUE(LoadWorldText(third, unnamed.dump(), Path("u.kiv"), error)) << error;
    EXPECT_TRUE(third.m_strBackgroundPath.empty());
    EXPECT_EQ(Pixels(*third.m_pBackground->Picture()), Pixels(*doc_->m_pBackground->Picture()));
}

// A world of one critter of every kind in the kind table, every parameter set to a number of its
// own and every link list linked to critters of its own: the file holds each under its name, and
// the world opened from it is the one saved, steps on alike, and writes the same text again.
TEST_F(WorldFileTest, EveryKindOfTheTableKeepsItsParametersAndLinks) {
    auto list = std::make_unique<CritterList>();
    SeedRandom(21);
    for (const CritterKind& kind : CritterKinds())
        list->Add(kind.make());
    const int n = list->Count();
    double value = 1.25;
    for (int i = 0; i < n; ++i) {
        Critter& c = *(*list)(i);
        const CritterKind& kind = KindOf(c);
        for (std::size_t p = 0; p < kind.parameters.size(); ++p)
            kind.Parameter(c, p) = (value += 0.5);
        for (std::size_t l = 0; l < kind.links.size(); ++l)
            for (std::size_t k = 0; k <= l; ++k)
                kind.Links(c, l).push_back((*list)((i + 1 + static_cast<int>(l + k)) % n));
    }
    list->SetWorld(doc_->m_world);
    doc_->ReplaceCritters(std::move(list));
    const std::string text = WorldFileText(*doc_);

    const Json j = Json::parse(text);
    ASSERT_EQ(j["critters"].size(), CritterKinds().size());
    for (std::size_t i = 0; i < CritterKinds().size(); ++i) {
        const CritterKind& kind = CritterKinds()[i];
        const Critter& c = *(*doc_->m_pCritters)(static_cast<int>(i));
        const Json& written = j["critters"][i];
        EXPECT_EQ(written["kind"], kind.name);
        for (std::size_t p = 0; p < kind.parameters.size(); ++p)
            EXPECT_EQ(written[kind.parameters[p].name].get<double>(), kind.Parameter(c, p))
                << kind.name << "." << kind.parameters[p].name;
        for (std::size_t l = 0; l < kind.links.size(); ++l)
            EXPECT_EQ(written[kind.links[l].name].size(), l + 1)
                << kind.name << "." << kind.links[l].name;
    }

    const WorldSnapshot saved = CaptureWorld(*doc_);
    for (int step = 0; step < 10; ++step)
        doc_->Step();
    const std::string after = WorldFileText(*doc_);

    // The generator and the wanderers' steering are the process's: the file brings them back.
    CKivraDoc opened(SharedPictures().Pictures());
    std::string error;
    ASSERT_TRUE(LoadWorldText(opened, text, "k.kiv", error)) << error;
    EXPECT_TRUE(CaptureWorld(opened) == saved);
    EXPECT_EQ(WorldFileText(opened), text);
    for (int step = 0; step < 10; ++step)
        opened.Step();
    EXPECT_EQ(WorldFileText(opened), after);
}

// A snapshot whose critter holds other numbers or links than its kind has cannot be built.
TEST_F(WorldFileTest, ASnapshotMustHoldItsKindsParametersAndLinks) {
    const WorldSnapshot good = CaptureWorld(*doc_);
    std::string error;
    ASSERT_TRUE(CheckSnapshot(good, error)) << error;
    ASSERT_EQ(good.critters[13].kind, FindCritterKind("SpringMagnetCritter"));

    WorldSnapshot extra = good;
    extra.critters[13].parameters.push_back(1.0);
    EXPECT_FALSE(CheckSnapshot(extra, error));
    EXPECT_EQ(error, "critter 13: not the parameters and links of a SpringMagnetCritter");

    WorldSnapshot fewer = good;
    fewer.critters[13].links.pop_back();
    EXPECT_FALSE(CheckSnapshot(fewer, error));

    WorldSnapshot none = good;
    none.critters[2].kind = nullptr;
    EXPECT_FALSE(CheckSnapshot(none, error));
    EXPECT_EQ(error, "critter 2: unknown kind");

    WorldSnapshot infinite = good;
    infinite.critters[13].parameters[0] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(CheckSnapshot(infinite, error));
    EXPECT_EQ(error, "critter 13: its springStrength is not a finite number");
}

// Every critter's sprite takes memory of its own: however small each, all together stay within
// the budget, and a world beyond it is refused before any sprite is made.
TEST_F(WorldFileTest, SpritesBeyondTheirBudgetAreRefused) {
    WorldSnapshot s = CaptureWorld(*doc_);
    const CritterState first = s.critters[0];
    std::string error;
    ASSERT_TRUE(SpritesFit(s, doc_->Pictures(), 96, 72, error)) << error;
    // A 71 x 68 picture at scale 14: 994 x 952 pixels, inside a 1000 x 1000 canvas. Forty
    // critters of that picture and scale share one sprite.
    s.critters.assign(40, first);
    for (CritterState& c : s.critters)
        c.spriteScaleX = c.spriteScaleY = 14.0;
    EXPECT_TRUE(SpritesFit(s, doc_->Pictures(), 1000, 1000, error)) << error;
    // At scales a little apart each has its own, and 19 of them take more than 16 megapixels.
    for (std::size_t i = 0; i < s.critters.size(); ++i)
        s.critters[i].spriteScaleX = s.critters[i].spriteScaleY = 14.0 - 0.02 * double(i % 20);
    EXPECT_FALSE(SpritesFit(s, doc_->Pictures(), 1000, 1000, error));
    EXPECT_EQ(error, "the critters' sprites would take more than 16777216 pixels (at critter 18)");
    s.critters.resize(18);
    EXPECT_TRUE(SpritesFit(s, doc_->Pictures(), 1000, 1000, error)) << error;
}

// Whatever is saved opens again. A step count at its largest value stays there as the world
// runs on (it would overflow), and a world whose numbers stopped being finite is not written:
// the save says which critter and field, and the earlier file stays.
TEST_F(WorldFileTest, WhatIsSavedOpensAgain) {
    Json far = good_;
    far["stepCount"] = std::numeric_limits<std::int64_t>::max();
    CKivraDoc doc(SharedPictures().Pictures());
    std::string error;
    ASSERT_TRUE(LoadWorldText(doc, Dump(far), "far.json", error)) << error;
    doc.m_bRunning = true;
    for (int i = 0; i < 50; ++i)
        doc.Step();
    EXPECT_EQ(doc.m_nStepCount, std::numeric_limits<std::int64_t>::max());
    CKivraDoc reopened(SharedPictures().Pictures());
    EXPECT_TRUE(LoadWorldText(reopened, WorldFileText(doc), "far.json", error)) << error;

    const std::string path = Path("w.json");
    ASSERT_TRUE(WriteWorldFile(*doc_, path, error)) << error;
    const std::string earlier = ReadWhole(path);
    (*doc_->m_pCritters)(4)->velocity.y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(WriteWorldFile(*doc_, path, error));
    EXPECT_EQ(error,
              path + ": the world cannot be saved: critter 4: its velocity is not a finite number");
    EXPECT_EQ(ReadWhole(path), earlier);
}

// A world that cannot be saved says why, in the system's words.
TEST_F(WorldFileTest, AFailedSaveSaysTheSystemsReason) {
    const std::string path = Path("no folder/w.json");
    std::string error;
    EXPECT_FALSE(WriteWorldFile(*doc_, path, error));
    EXPECT_EQ(error, path + ": the file cannot be written: No such file or directory");
}

// Saved over a world with two names on a disk that fills up part way, the earlier world stays
// whole whenever the save fails, and a save that works writes the new world whole.
TEST(WorldFileFullDisk, AFailedSaveOverAHardLinkKeepsTheEarlierWorld) {
    SmallFileSystem disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "needs the superuser, to mount a small file system";
    ScopedCanvasSize canvas(96, 72);
    const std::string earlier = WorldFileText(*RunDoc(DEMO_HOMEWORK, 3));
    const std::unique_ptr<CKivraDoc> doc = RunDoc(DEMO_CHASE, 1);
    const std::string expected = WorldFileText(*doc);
    WarningCapture warnings;
    const FullDiskRun run =
        SaveOverAHardLinkAtEveryFreeSpace(disk, earlier, expected, [&](const std::string& path) {
            std::string error;
            return WriteWorldFile(*doc, path, error);
        });
    EXPECT_GT(run.failed, 0);
    EXPECT_GT(run.saved, 0);
}

// A negative zero is written "-0" and read back with its sign, so the text reads back to itself.
TEST_F(WorldFileTest, ANegativeZeroKeepsItsSign) {
    WorldSnapshot snapshot = CaptureWorld(*doc_);
    snapshot.critters[0].heading = Vector2(-0.0, 1.0);
    // The two zeros of one vector differ in sign. Since -0.0 == 0.0 is true in floating point, an
    // ordinary comparison could not tell them apart, so the checks below use signbit and the
    // written text.
    snapshot.critters[0].velocity = Vector2(0.0, -0.0);
    snapshot.steering.clock = -0.0;
    const std::string text = WorldSnapshotText(snapshot);
    EXPECT_NE(text.find("\"heading\": [-0, 1]"), std::string::npos);
    WorldSnapshot read;
    std::string error;
    ASSERT_TRUE(ParseWorldText(text, "w", read, error)) << error;
    EXPECT_TRUE(std::signbit(read.critters[0].heading.x));
    EXPECT_FALSE(std::signbit(read.critters[0].velocity.x));
    EXPECT_TRUE(std::signbit(read.critters[0].velocity.y));
    EXPECT_TRUE(std::signbit(read.steering.clock));
    EXPECT_EQ(WorldSnapshotText(read), text);
}

TEST_F(WorldFileTest, TheFileIsReadableAndReadsBackToTheSameText) {
    // SetUp parsed good_ from this same document, which has not stepped since, so the field checks
    // below also hold for this text.
    const std::string text = WorldFileText(*doc_);
    EXPECT_EQ(good_["format"], "kivra-world");
    EXPECT_EQ(good_["version"], 1);
    EXPECT_EQ(good_["demo"], DEMO_MIXED);
    EXPECT_EQ(good_["stepCount"], 20);
    EXPECT_EQ(good_["critters"].size(), 14u);
    EXPECT_EQ(good_["critters"][13]["kind"], "SpringMagnetCritter");
    // The last of the 14 critters is linked to the 13 others.
    EXPECT_EQ(good_["critters"][13]["springPartners"].size(), 13u);
    WorldSnapshot snapshot;
    std::string error;
    ASSERT_TRUE(ParseWorldText(text, "w", snapshot, error)) << error;
    EXPECT_EQ(WorldSnapshotText(snapshot), text);
    EXPECT_TRUE(snapshot == CaptureWorld(*doc_));
}

}  // namespace

namespace {

// The score table as rows or as its non-zero entries: the same world either way, and a world
// of many critters with few scores is written as its entries.
TEST_F(WorldFileTest, ScoresReadAsRowsOrAsEntries) {
    std::unique_ptr<CKivraDoc> homework = RunDoc(DEMO_HOMEWORK, 10);
    const Json dense = Json::parse(WorldFileText(*homework));
    ASSERT_TRUE(dense["scores"].is_array());
    Json sparse = dense;
    Json entries = Json::array();
    for (std::size_t a = 0; a < dense["scores"].size(); ++a)
        for (std::size_t b = 0; b < dense["scores"][a].size(); ++b)
            if (dense["scores"][a][b] != 0)
                entries.push_back({a, b, dense["scores"][a][b]});
    ASSERT_EQ(entries.size(), 12u);
    sparse["scores"] = {{"entries", entries}};

    CKivraDoc fromRows(SharedPictures().Pictures());
    CKivraDoc fromEntries(SharedPictures().Pictures());
    std::string error;
    ASSERT_TRUE(LoadWorldText(fromRows, Dump(dense), "rows.json", error)) << error;
    ASSERT_TRUE(LoadWorldText(fromEntries, Dump(sparse), "entries.json", error)) << error;
    EXPECT_TRUE(CaptureWorld(fromRows) == CaptureWorld(fromEntries));
    EXPECT_EQ(fromEntries.m_pCritters->Score(*(*fromEntries.m_pCritters)(0),
                                             *(*fromEntries.m_pCritters)(3)),
              1);
    // A small world is still written as rows, as it always was.
    EXPECT_EQ(WorldFileText(fromEntries), WorldFileText(*homework));

    // Two hundred critters and one score: the entries are the shorter text.
    CritterList& list = *fromEntries.m_pCritters;
    while (list.Count() < 200)
        AddCritterAt(list, CritterKinds()[0], Vector2(0.01 * list.Count(), 0.0),
                     fromEntries.m_world, fromEntries.Pictures(), 1.0, 1.0);
    const Json big = Json::parse(WorldFileText(fromEntries));
    ASSERT_TRUE(big["scores"].is_object());
    EXPECT_EQ(big["scores"]["entries"].size(), 12u);
    CKivraDoc reopened(SharedPictures().Pictures());
    ASSERT_TRUE(LoadWorldText(reopened, Dump(big), "big.json", error)) << error;
    EXPECT_TRUE(CaptureWorld(reopened) == CaptureWorld(fromEntries));
}

}  // namespace
