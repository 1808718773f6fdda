// A step repaints only the boxes its sprites covered the step before. These tests hold it to
// the whole repaint: after every step the canvas must be, byte for byte, what copying the whole
// background over the world region and drawing every sprite gives, through a thousand steps of
// each demo and around every event after which the whole copy comes back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/random.h"
#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/world/critter.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/demo_worlds.h"
#include "kivra/world/wander_critter.h"
#include "platform/gfx/color.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/demo_params.h"

namespace {

namespace fs = std::filesystem;

constexpr double kDt = 0.01;

// A colour for every pixel, different from its neighbours', so that a pixel copied from the
// wrong place of the background shows.
void PaintPattern(MemoryBitmap& picture, int seed) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int v = (x * 7 + y * 13 + seed) * 37;
            picture.SetPixel(x, y, MakeColor(v & 0xFF, (v >> 3) & 0xFF, (x * y + seed) & 0xFF));
        }
}

// The canvas as the whole repaint keeps it: its own picture, painted after every step the
// document paints, from the document's background, region and critters.
class WholeRepaint {
  public:
    explicit WholeRepaint(const CKivraDoc& doc) : canvas_(kWhite) {
        canvas_.CopyFrom(*doc.m_pCanvas);
    }

    void Paint(CKivraDoc& doc) {
        const PixelRect region{0, 0, doc.m_window.pixelWidth, doc.m_window.pixelHeight};
        doc.m_pBackground->DrawStretched(canvas_, region, FIT_STRETCH);
        doc.m_pCritters->DrawAll(canvas_, doc.m_window);
    }
    MemoryBitmap& Canvas() { return canvas_; }

  private:
    MemoryBitmap canvas_;
};

// The first pixel where the two canvases differ, or "" when they are the same.
std::string FirstDifference(const MemoryBitmap& a, const MemoryBitmap& b) {
    const Bitmap* pa = a.Picture();
    const Bitmap* pb = b.Picture();
    if (!pa || !pb || pa->Width() != pb->Width() || pa->Height() != pb->Height())
        return "canvases of different sizes";
    for (int y = 0; y < pa->Height(); ++y) {
        if (std::memcmp(pa->Row32(y), pb->Row32(y), sizeof(Color) * pa->Width()) == 0)
            continue;
        for (int x = 0; x < pa->Width(); ++x) {
            if (pa->Row32(y)[x] != pb->Row32(y)[x])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "";
}

// The backgrounds a document steps over: a pattern, whose boxes are copied, and pictures of one
// colour (the white a document starts with, another), whose boxes are filled.
enum class Background { kPattern, kWhite, kRed };

constexpr Color kRed = MakeColor(200, 30, 40);

void PaintOneColour(MemoryBitmap& picture, Color colour) {
    picture.SetColor(colour);
    picture.Clear();
}

// A view that keeps what the document said its paint changed: the boxes, or nothing known.
class ChangeWatcher final : public DocumentView {
  public:
    explicit ChangeWatcher(CKivraDoc& doc) : doc_(doc) { doc_.AddView(this); }
    ~ChangeWatcher() override { doc_.RemoveView(this); }
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;
    void OnUpdate(DocumentView*) override {
        const std::vector<PixelRect>* boxes = doc_.ChangedBoxes();
        whole = boxes == nullptr;
        if (boxes)
            this->boxes = *boxes;
    }
    bool whole = true;
    std::vector<PixelRect> boxes;

  private:
    CKivraDoc& doc_;
};

// The first pixel of the world region that changed from before to after and lies in none of the
// boxes, or "".
std::string ChangeOutsideBoxes(const MemoryBitmap& before, const MemoryBitmap& after,
                               const PixelRect& region, const std::vector<PixelRect>& boxes) {
    const Bitmap& a = *before.Picture();
    const Bitmap& b = *after.Picture();
    for (int y = region.top; y < std::min(region.bottom, a.Height()); ++y) {
        for (int x = region.left; x < std::min(region.right, a.Width()); ++x) {
            if (a.Row32(y)[x] == b.Row32(y)[x])
                continue;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const PixelRect& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (!inside)
                return "changed pixel " + std::to_string(x) + "," + std::to_string(y) +
                       " outside the boxes";
        }
    }
    return "";
}

// A document of one demo, seeded, with the background asked for, stepped beside its whole
// repaint; the mouse moves on an ellipse so that the cursor critters move too. The boxes the
// document tells its views of hold every pixel of the world region the step changed.
class SteppedPair {
  public:
    SteppedPair(int demo, int regionWidth, int regionHeight,
                Background background = Background::kPattern)
        : doc_(SharedPictures().Pictures()) {
        ResetRandom();
        ResetWanderSteering();
        SeedRandom(11);
        doc_.SetUpDemo(demo);
        ApplyFitResize(doc_, FIT_VARY_BACKGROUND, regionWidth, regionHeight);
        doc_.m_world.SetFixedTimeStep(kDt);
        if (background == Background::kPattern)
            PaintPattern(*doc_.m_pBackground, 1);
        else if (background == Background::kRed)
            PaintOneColour(*doc_.m_pBackground, kRed);
        whole_ = std::make_unique<WholeRepaint>(doc_);
        watcher_ = std::make_unique<ChangeWatcher>(doc_);
        before_.CopyFrom(*doc_.m_pCanvas);
    }

    // False, with the step and the pixel in the test's failure, at the first step that
    // differs.
    bool Steps(int count) {
        before_.CopyFrom(*doc_.m_pCanvas);  // whatever was done to the document meanwhile
        for (int i = 0; i < count; ++i, ++step_) {
            doc_.m_world.cursor =
                Vector2(3.0 * std::cos(step_ * 0.05), 2.0 * std::sin(step_ * 0.07));
            doc_.Step();
            if (doc_.m_bRunning)
                whole_->Paint(doc_);
            std::string difference = FirstDifference(*doc_.m_pCanvas, whole_->Canvas());
            if (difference.empty() && !watcher_->whole) {
                const PixelRect region{0, 0, doc_.m_window.pixelWidth, doc_.m_window.pixelHeight};
                difference = ChangeOutsideBoxes(before_, *doc_.m_pCanvas, region, watcher_->boxes);
            }
            if (!difference.empty()) {
                ADD_FAILURE() << "step " << step_ << ": " << difference;
                return false;
            }
            before_.CopyFrom(*doc_.m_pCanvas);
        }
        return true;
    }

    CKivraDoc& Doc() { return doc_; }
    MemoryBitmap& Whole() { return whole_->Canvas(); }

  private:
    CKivraDoc doc_;
    std::unique_ptr<WholeRepaint> whole_;
    std::unique_ptr<ChangeWatcher> watcher_;
    MemoryBitmap before_{kWhite};  // the canvas after the step before
    int step_ = 0;
};

// --- a thousand steps of every demo ------------------------------------------------------------

struct Size {
    const char* name;
    int canvasWidth, canvasHeight;  // the screen the canvas is made for
    int regionWidth, regionHeight;  // the world's part of it
    Background background = Background::kPattern;
};

// The background stretched 1:1 (a block copy), shrunk on odd sizes, and enlarged past the
// canvas's edges; of one colour at 1:1 and enlarged; and a canvas so small that the sprites'
// boxes cover it, which is painted whole.
const Size kSizes[] = {
    {"Covered40x30", 40, 30, 40, 30},
    {"WhiteCovered40x30", 40, 30, 40, 30, Background::kWhite},
    {"Whole160x120", 160, 120, 160, 120},
    {"Odd203x157Region131x97", 203, 157, 131, 97},
    {"Odd203x157Region251x193", 203, 157, 251, 193},
    {"White160x120", 160, 120, 160, 120, Background::kWhite},
    {"RedOdd203x157Region251x193", 203, 157, 251, 193, Background::kRed},
};

class ThousandSteps : public testing::TestWithParam<std::tuple<int, Size>> {};

TEST_P(ThousandSteps, EveryCanvasIsTheWholeRepaint) {
    const auto& [demo, size] = GetParam();
    ScopedCanvasSize canvasSize(size.canvasWidth, size.canvasHeight);
    SteppedPair pair(demo, size.regionWidth, size.regionHeight, size.background);
    EXPECT_TRUE(pair.Steps(1000));
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, ThousandSteps,
                         testing::Combine(testing::ValuesIn(DemoIds()), testing::ValuesIn(kSizes)),
                         [](const testing::TestParamInfo<std::tuple<int, Size>>& info) {
                             return FindDemo(std::get<0>(info.param))->batchName +
                                    std::string("_") + std::get<1>(info.param).name;
                         });

// --- the events after which the whole background is copied again -------------------------------

struct Event {
    const char* name;
    std::function<void(CKivraDoc& doc, MemoryBitmap& whole)> apply;
};

fs::path BackgroundFile() {
    const fs::path path =
        fs::temp_directory_path() / ("kivra_step_repaint_" + std::to_string(::getpid()) + ".bmp");
    MemoryBitmap picture;
    picture.Resize(37, 29);
    PaintPattern(picture, 5);
    EXPECT_TRUE(picture.SaveFile(path.string()));
    return path;
}

// Every critter of the document, for the events that move or slow them.
void ForEachCritter(CKivraDoc& doc, const std::function<void(Critter&, int)>& apply) {
    for (int i = 0; i < doc.m_pCritters->Count(); ++i)
        apply(*(*doc.m_pCritters)(i), i);
}

const Event kEvents[] = {
    // Sprites drawn over one another, and mended where they overlapped.
    {"SpritesPiledUp",
     [](CKivraDoc& doc, MemoryBitmap&) {
         ForEachCritter(
             doc, [](Critter& c, int i) { c.position = Vector2(0.1 * (i % 3), -0.05 * (i % 2)); });
     }},
    // Sprites half beyond the region's edges and corners.
    {"SpritesAtTheEdges",
     [](CKivraDoc& doc, MemoryBitmap&) {
         const RealRect& b = doc.m_world.bounds;
         const Vector2 places[] = {b.lo,
                                   b.hi,
                                   Vector2(b.lo.x, b.hi.y),
                                   Vector2(b.hi.x, b.lo.y),
                                   Vector2(b.lo.x, 0.0),
                                   Vector2(b.hi.x, 0.3),
                                   Vector2(-0.2, b.lo.y),
                                   Vector2(0.4, b.hi.y)};
         ForEachCritter(doc, [&](Critter& c, int i) { c.position = places[i % 8]; });
     }},
    // Every other critter stops: its sprite is drawn again where it was.
    {"SpritesStopped",
     [](CKivraDoc& doc, MemoryBitmap&) {
         ForEachCritter(doc, [](Critter& c, int i) {
             if (i % 2 == 0)
                 c.minSpeed = c.maxSpeed = 0.0;
         });
     }},
    // Sprites move by a pixel or less a step, far under their size.
    {"SpritesCrawl",
     [](CKivraDoc& doc, MemoryBitmap&) {
         ForEachCritter(doc, [](Critter& c, int) {
             c.minSpeed = 0.0;
             c.maxSpeed = 0.3;
         });
     }},
    {"ResizeSmaller",
     [](CKivraDoc& doc, MemoryBitmap&) { ApplyFitResize(doc, FIT_VARY_BACKGROUND, 97, 61); }},
    {"ResizeLarger",
     [](CKivraDoc& doc, MemoryBitmap&) { ApplyFitResize(doc, FIT_VARY_BACKGROUND, 240, 170); }},
    // "Clip" and "Squeeze" put the world over the whole canvas.
    {"FitToCanvas",
     [](CKivraDoc& doc, MemoryBitmap&) {
         doc.m_window.SetPixelSize(doc.m_pCanvas->Width(), doc.m_pCanvas->Height());
     }},
    {"WorldRectangle",
     [](CKivraDoc& doc, MemoryBitmap&) { doc.m_window.SetWorldRect(-2.0, -1.0, 3.0, 2.5); }},
    {"LoadBackground",
     [](CKivraDoc& doc, MemoryBitmap&) {
         const fs::path path = BackgroundFile();
         EXPECT_TRUE(doc.LoadBackground(path.string()));
         fs::remove(path);
     }},
    {"BackgroundThatCannotBeRead",
     [](CKivraDoc& doc, MemoryBitmap&) {
         WarningCapture warnings;
         EXPECT_FALSE(doc.LoadBackground("/nonexistent/background.bmp"));
     }},
    {"NewDemo", [](CKivraDoc& doc, MemoryBitmap&) { doc.SetUpDemo(DEMO_MIXED); }},
    {"SameDemoAgain", [](CKivraDoc& doc, MemoryBitmap&) { doc.SetUpDemo(doc.m_nDemo); }},
    {"SpritesRescaled",
     [](CKivraDoc& doc, MemoryBitmap&) { doc.m_pCritters->RescaleSprites(1.7, 0.6); }},
    {"SpritesShrunk",
     [](CKivraDoc& doc, MemoryBitmap&) { doc.m_pCritters->RescaleSprites(0.3, 0.4); }},
    {"CritterDeactivated",
     [](CKivraDoc& doc, MemoryBitmap&) { (*doc.m_pCritters)(0)->active = 0; }},
    {"PausedWhileTheBackgroundChanges",
     [](CKivraDoc& doc, MemoryBitmap&) {
         doc.m_bRunning = false;
         doc.Step();
         const fs::path path = BackgroundFile();
         EXPECT_TRUE(doc.LoadBackground(path.string()));
         fs::remove(path);
         doc.Step();
         doc.m_bRunning = true;
     }},
    {"CanvasDrawnOn",
     [](CKivraDoc& doc, MemoryBitmap& whole) {
         doc.m_pCanvas->FillRect({3, 4, 90, 70}, kBlack);
         whole.FillRect({3, 4, 90, 70}, kBlack);
         doc.InvalidateCanvas();
     }},
    {"BackgroundDrawnOn",
     [](CKivraDoc& doc, MemoryBitmap&) {
         PaintPattern(*doc.m_pBackground, 9);
         doc.InvalidateCanvas();
     }},
    {"BackgroundResized",
     [](CKivraDoc& doc, MemoryBitmap&) {
         doc.m_pBackground->Resize(45, 33);
         PaintPattern(*doc.m_pBackground, 3);
     }},
    {"BackgroundMadeOneColour",
     [](CKivraDoc& doc, MemoryBitmap&) {
         PaintOneColour(*doc.m_pBackground, kRed);
         doc.InvalidateCanvas();
     }},
    {"BackgroundResizedToOneColour",
     [](CKivraDoc& doc, MemoryBitmap&) {
         doc.m_pBackground->Resize(45, 33);
         PaintOneColour(*doc.m_pBackground, kRed);
     }},
    {"OneDifferentPixelInTheBackground",
     [](CKivraDoc& doc, MemoryBitmap&) {
         doc.m_pBackground->SetPixel(doc.m_pBackground->Width() - 1,
                                     doc.m_pBackground->Height() - 1, kRed);
         doc.InvalidateCanvas();
     }},
};

class AroundEvents : public testing::TestWithParam<std::tuple<int, Event, Background>> {};

TEST_P(AroundEvents, EveryCanvasIsTheWholeRepaint) {
    const auto& [demo, event, background] = GetParam();
    ScopedCanvasSize canvasSize(203, 157);
    SteppedPair pair(demo, 177, 131, background);
    ASSERT_TRUE(pair.Steps(30));
    event.apply(pair.Doc(), pair.Whole());
    EXPECT_TRUE(pair.Steps(60));
}

INSTANTIATE_TEST_SUITE_P(
    EveryDemo, AroundEvents,
    testing::Combine(testing::ValuesIn(DemoIds()), testing::ValuesIn(kEvents),
                     testing::Values(Background::kPattern, Background::kWhite)),
    [](const testing::TestParamInfo<std::tuple<int, Event, Background>>& info) {
        return FindDemo(std::get<0>(info.param))->batchName + std::string("_") +
               std::get<1>(info.param).name +
               (std::get<2>(info.param) == Background::kWhite ? "_OverWhite" : "");
    });

}  // namespace
