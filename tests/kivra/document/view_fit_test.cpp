#include "kivra/document/view_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_snapshot.h"
#include "platform/sys/clock.h"

namespace {

// A pixel size no rule gives, so that a rule that leaves the world's mapping alone shows.
constexpr int kUntouchedWidth = 7;
constexpr int kUntouchedHeight = 5;
constexpr int kNoMode = FIT_VARY_BACKGROUND - 1;

TEST(ViewFitResize, VaryMapsTheWorldOntoTheClientRescalesSpritesAndRestartsTiming) {
    ScopedCanvasSize canvasSize(120, 90);
    ManualClock clock;
    clock.milliseconds = 500;
    CKivraDoc doc(SharedPictures().Pictures());
    for (int i = 0; i < 3; ++i)
        doc.Step();
    const double dt = doc.m_world.dt;
    clock.milliseconds = 800;

    EXPECT_EQ(ApplyFitResize(doc, FIT_VARY_BACKGROUND, 60, 45), (ImageArea{60, 45}));

    EXPECT_EQ(doc.m_world.timer.count, 0);
    EXPECT_DOUBLE_EQ(doc.m_world.timer.startClock, 0.8);
    EXPECT_EQ(doc.m_world.dt, dt);  // until the new measurement finishes
    EXPECT_EQ(doc.m_window.pixelWidth, 60);
    EXPECT_EQ(doc.m_window.pixelHeight, 45);
    EXPECT_EQ(doc.m_window.scaleX, 30 / 4.0);  // the whole world still fills the region
    EXPECT_EQ(doc.m_window.scaleY, 22 / 3.0);
    const CritterList& list = *doc.m_pCritters;
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list(i)->spriteScaleX, 0.5);
        EXPECT_EQ(list(i)->spriteScaleY, 0.5);
    }
    // The face, 71 x 68, at half size.
    EXPECT_EQ(list(0)->sprite->Width(), 35);
    EXPECT_EQ(list(0)->sprite->Height(), 34);
}

TEST(ViewFitResize, VaryScalesEachAxisByItsOwnQuotient) {
    ScopedCanvasSize canvasSize(120, 90);
    CKivraDoc doc(SharedPictures().Pictures());
    ApplyFitResize(doc, FIT_VARY_BACKGROUND, 200, 30);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleX, 200.0 / 120);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleY, 30.0 / 90);
}

// Every mode's resize on a 120 x 90 canvas: the image area, the world's pixel size and the
// sprites' scale it leaves.
struct ResizeCase {
    const char* name;
    int mode;
    int cx, cy;
    std::optional<ImageArea> area;
    int worldWidth, worldHeight;
    double spriteScaleX, spriteScaleY;
};

class ViewFitResizeRule : public testing::TestWithParam<ResizeCase> {};

TEST_P(ViewFitResizeRule, GivesTheImageAreaAndMapsTheWorldByTheMode) {
    const ResizeCase& c = GetParam();
    ScopedCanvasSize canvasSize(120, 90);
    ManualClock clock;
    clock.milliseconds = 100;
    CKivraDoc doc(SharedPictures().Pictures());
    doc.m_window.SetPixelSize(kUntouchedWidth, kUntouchedHeight);
    doc.Step();
    clock.milliseconds = 300;

    EXPECT_EQ(ApplyFitResize(doc, c.mode, c.cx, c.cy), c.area);

    EXPECT_DOUBLE_EQ(doc.m_world.timer.startClock, 0.3);  // every resize restarts the measurement
    EXPECT_EQ(doc.m_window.pixelWidth, c.worldWidth);
    EXPECT_EQ(doc.m_window.pixelHeight, c.worldHeight);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleX, c.spriteScaleX);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleY, c.spriteScaleY);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ViewFitResizeRule,
    testing::Values(ResizeCase{"vary", FIT_VARY_BACKGROUND, 60, 45, ImageArea{60, 45}, 60, 45, 0.5,
                               0.5},
                    ResizeCase{"clip", FIT_CLIP, 60, 45, ImageArea{60, 45}, kUntouchedWidth,
                               kUntouchedHeight, 1.0, 1.0},
                    ResizeCase{"squeezeIntoATallClient", FIT_SQUEEZE, 60, 90, ImageArea{60, 45},
                               kUntouchedWidth, kUntouchedHeight, 1.0, 1.0},
                    ResizeCase{"squeezeIntoAWideClient", FIT_SQUEEZE, 400, 45, ImageArea{60, 45},
                               kUntouchedWidth, kUntouchedHeight, 1.0, 1.0},
                    ResizeCase{"squeezeIntoNothing", FIT_SQUEEZE, 0, 300, ImageArea{0, 0},
                               kUntouchedWidth, kUntouchedHeight, 1.0, 1.0},
                    ResizeCase{"noMode", kNoMode, 60, 45, std::nullopt, kUntouchedWidth,
                               kUntouchedHeight, 1.0, 1.0}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

// The Fit command maps the world onto the client or the whole canvas and says whether the
// resize must run again; it neither rescales the sprites nor restarts the timing itself.
struct CommandCase {
    const char* name;
    int mode;
    int worldWidth, worldHeight;
    bool resizeAgain;
};

class ViewFitCommandRule : public testing::TestWithParam<CommandCase> {};

TEST_P(ViewFitCommandRule, MapsTheWorldByTheMode) {
    const CommandCase& c = GetParam();
    ScopedCanvasSize canvasSize(120, 90);
    CKivraDoc doc(SharedPictures().Pictures());
    doc.m_window.SetPixelSize(kUntouchedWidth, kUntouchedHeight);

    EXPECT_EQ(ApplyFitCommand(doc, c.mode, 60, 45), c.resizeAgain);

    EXPECT_EQ(doc.m_window.pixelWidth, c.worldWidth);
    EXPECT_EQ(doc.m_window.pixelHeight, c.worldHeight);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleX, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ViewFitCommandRule,
    testing::Values(CommandCase{"vary", FIT_VARY_BACKGROUND, 60, 45, false},
                    CommandCase{"clip", FIT_CLIP, 120, 90, false},
                    CommandCase{"squeeze", FIT_SQUEEZE, 120, 90, true},
                    CommandCase{"noMode", kNoMode, kUntouchedWidth, kUntouchedHeight, false}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Client and canvas pixels on a 120 x 90 canvas shown in a 50 x 40 image area.
struct MappingCase {
    const char* name;
    int mode;
    ImageArea area;
    PixelPoint client;
    PixelPoint canvas;  // ClientToCanvasPixel(client)
    PixelPoint back;    // CanvasToClientPixel(canvas)
};

class ViewFitMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(ViewFitMapping, MapsClientAndCanvasPixelsByTheMode) {
    const MappingCase& c = GetParam();
    ScopedCanvasSize canvasSize(120, 90);
    const CKivraDoc doc(SharedPictures().Pictures());
    EXPECT_EQ(ClientToCanvasPixel(c.mode, c.area, doc, c.client), c.canvas);
    EXPECT_EQ(CanvasToClientPixel(c.mode, c.area, doc, c.canvas), c.back);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ViewFitMapping,
    testing::Values(
        MappingCase{"vary", FIT_VARY_BACKGROUND, {50, 40}, {10, 7}, {10, 7}, {10, 7}},
        MappingCase{"clip", FIT_CLIP, {50, 40}, {10, 7}, {10, 7}, {10, 7}},
        // 120 / 50 = 2.4 and 90 / 40 = 2.25, truncated; back by 50 / 120 and 40 / 90.
        MappingCase{"squeeze", FIT_SQUEEZE, {50, 40}, {10, 7}, {24, 15}, {10, 6}},
        MappingCase{"squeezeBeyondTheArea", FIT_SQUEEZE, {50, 40}, {60, -5}, {144, -11}, {60, -4}},
        MappingCase{"squeezeIntoNothing", FIT_SQUEEZE, {0, 40}, {10, 7}, {10, 7}, {0, 3}},
        MappingCase{"noMode", kNoMode, {50, 40}, {10, 7}, {10, 7}, {10, 7}}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST(ViewFitCanvas, AnEmptyCanvasLeavesPointsAndSpritesAlone) {
    ScopedCanvasSize canvasSize(0, 0);
    CKivraDoc doc(SharedPictures().Pictures());
    ASSERT_EQ(doc.m_pCanvas->Width(), 0);
    EXPECT_EQ(ApplyFitResize(doc, FIT_VARY_BACKGROUND, 60, 45), (ImageArea{60, 45}));
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleX, 1.0);
    EXPECT_EQ(CanvasToClientPixel(FIT_SQUEEZE, {50, 40}, doc, {10, 7}), (PixelPoint{10, 7}));
}

TEST(ViewFitModes, EveryModeIsFoundByItsIdAndHasItsOwnIdNameAndTexts) {
    std::set<int> ids;
    std::set<std::string> names, menuTexts, pageTexts;
    for (const FitModeEntry& mode : FitModes()) {
        SCOPED_TRACE(mode.name);
        EXPECT_EQ(FindFitMode(mode.id), &mode);
        EXPECT_TRUE(ids.insert(mode.id).second);
        EXPECT_TRUE(names.insert(mode.name).second);
        EXPECT_TRUE(menuTexts.insert(mode.menuText).second);
        EXPECT_TRUE(pageTexts.insert(mode.pageText).second);
        // The page's list splits a line at spaces: the name is one word.
        EXPECT_EQ(std::string(mode.name).find(' '), std::string::npos);
        EXPECT_EQ(FitStretches(mode.id), mode.stretchFlags != 0);
        EXPECT_EQ(FitFollowsClient(mode.id), mode.world == FitWorld::kClient);
    }
    EXPECT_EQ(FindFitMode(kNoMode), nullptr);
    EXPECT_FALSE(FitStretches(kNoMode));
    EXPECT_FALSE(FitFollowsClient(kNoMode));
}

TEST(ViewFitModes, TheStartUpModeIsAModeForTheDocumentAndItsSnapshot) {
    ScopedCanvasSize canvasSize(120, 90);
    const CKivraDoc doc(SharedPictures().Pictures());
    EXPECT_NE(FindFitMode(doc.m_nFitMode), nullptr);
    EXPECT_EQ(WorldSnapshot{}.fitMode, doc.m_nFitMode);
}

TEST(ViewFitModes, NextModeGoesRoundInMenuOrder) {
    const auto modes = FitModes();
    for (std::size_t i = 0; i < modes.size(); ++i)
        EXPECT_EQ(NextFitMode(modes[i].id), modes[(i + 1) % modes.size()].id);
    EXPECT_EQ(NextFitMode(kNoMode), modes.front().id);
}

TEST(ViewFitModes, IdsTextListsEveryId) {
    EXPECT_EQ(FitModeIdsText(), "6000, 6001 or 6002");
}

}  // namespace
