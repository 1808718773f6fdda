#include "platform/qt/frame_presenter.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "tests/platform/qt/event_loop_support.h"

namespace {

class FramePresenterTest : public testing::Test {
  protected:
    void SetUp() override {
        widget_.resize(200, 100);
        widget_.show();
        ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
        RunEventsFor(50);
        counter_.paints = 0;
        counter_.painted = QRegion();
    }

    QWidget widget_;
    PaintCounter counter_{widget_};
};

// Redrawing far faster than the display: the widget is painted at most once a display frame,
// and the last request is shown.
TEST_F(FramePresenterTest, ManyRequestsGiveAtMostOnePaintPerFrame) {
    FramePresenter& presenter = FramePresenter::Instance();
    const double period = DisplayFramePeriod(widget_.screen()) / 1e6;  // ms
    QElapsedTimer clock;
    clock.start();
    long requests = 0;
    while (clock.elapsed() < 300) {
        presenter.Request(widget_, widget_.rect());
        ++requests;
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(RunEventsUntil([&] { return !presenter.Pending(); }));
    RunEventsFor(20);
    const double frames = clock.elapsed() / period;
    EXPECT_GT(requests, counter_.paints * 4L);
    EXPECT_GE(counter_.paints, 1);
    EXPECT_LE(counter_.paints, frames + 2)
        << counter_.paints << " paints in " << frames << " frames";
}

// The parts asked for within one frame are repainted together; nothing else is, not even the
// space between them.
TEST_F(FramePresenterTest, RepaintsThePartsAskedFor) {
    FramePresenter& presenter = FramePresenter::Instance();
    presenter.Request(widget_, QRect(0, 0, 10, 10));
    presenter.Request(widget_, QRect(50, 40, 20, 10));
    presenter.Request(widget_, QRect());  // nothing changed
    ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
    EXPECT_TRUE(counter_.painted.contains(QRect(0, 0, 10, 10)));
    EXPECT_TRUE(counter_.painted.contains(QRect(50, 40, 20, 10)));
    EXPECT_FALSE(counter_.painted.contains(QRect(150, 80, 10, 10)));
    EXPECT_FALSE(counter_.painted.intersects(QRect(20, 20, 20, 15)));
}

// Parts that meet grow into one; however many are asked for, all of them are repainted.
TEST_F(FramePresenterTest, ManyScatteredPartsAreAllRepainted) {
    FramePresenter& presenter = FramePresenter::Instance();
    for (int i = 0; i < 100; ++i)
        presenter.Request(widget_, QRect((i % 20) * 10, (i / 20) * 20, 4, 4));
    presenter.Request(widget_, QRect(2, 2, 4, 4));  // meets the first
    ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(counter_.painted.contains(QRect((i % 20) * 10, (i / 20) * 20, 4, 4))) << i;
    EXPECT_TRUE(counter_.painted.contains(QRect(2, 2, 4, 4)));
}

// Sprites that moved, each told as the three bands of its old and new place joined (as a union
// of boxes gives them): more bands than the presenter keeps parts, yet each sprite repaints
// about its own place and the space between the sprites is left alone.
TEST_F(FramePresenterTest, TheBandsOfManyMovedSpritesStayApart) {
    widget_.resize(400, 100);
    RunEventsFor(50);
    counter_.paints = 0;
    counter_.painted = QRegion();
    std::vector<PixelRect> bands;
    for (int i = 0; i < 30; ++i) {
        const int x = 2 + i * 13;  // 8 wide, moved 2 to the right and 2 down, 5 apart
        bands.push_back({x, 10, x + 8, 12});
        bands.push_back({x, 12, x + 10, 18});
        bands.push_back({x + 2, 18, x + 10, 20});
    }
    FramePresenter::Instance().RequestParts(widget_, &bands);
    ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
    for (const PixelRect& b : bands)
        EXPECT_TRUE(counter_.painted.contains(QRect(b.left, b.top, b.Width(), b.Height())));
    for (int i = 0; i + 1 < 30; ++i)
        EXPECT_FALSE(counter_.painted.intersects(QRect(2 + i * 13 + 10, 10, 3, 10))) << i;
}

// Boxes covering most of the widget, or none told: the whole widget.
TEST_F(FramePresenterTest, ManyOrLargeBoxesRepaintTheWholeWidget) {
    const std::vector<PixelRect> large{{0, 0, 150, 80}};
    for (const std::vector<PixelRect>* boxes : {&large, static_cast<decltype(&large)>(nullptr)}) {
        counter_.paints = 0;
        counter_.painted = QRegion();
        FramePresenter::Instance().RequestParts(widget_, boxes);
        ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
        EXPECT_TRUE(counter_.painted.contains(widget_.rect()));
    }
}

// Changes told in parts far faster than the display: after a few in one frame the widget is
// taken whole, and parts are wanted again once that frame is shown.
TEST_F(FramePresenterTest, PartsTooOftenInOneFrameTakeTheWholeWidget) {
    FramePresenter& presenter = FramePresenter::Instance();
    const std::vector<PixelRect> small{{0, 0, 5, 5}};
    EXPECT_TRUE(presenter.WantsParts(widget_));
    for (int i = 0; i < 20 && presenter.WantsParts(widget_); ++i)
        presenter.RequestParts(widget_, &small);
    EXPECT_FALSE(presenter.WantsParts(widget_));
    ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
    EXPECT_TRUE(counter_.painted.contains(widget_.rect()));
    EXPECT_TRUE(presenter.WantsParts(widget_));
}

// A widget that goes before its frame is simply left out.
TEST_F(FramePresenterTest, AWidgetGoneBeforeTheFrameIsSkipped) {
    FramePresenter& presenter = FramePresenter::Instance();
    auto other = std::make_unique<QWidget>();
    presenter.Request(*other, QRect(0, 0, 5, 5));
    presenter.Request(widget_, QRect(0, 0, 5, 5));
    other.reset();
    presenter.PresentNow();
    EXPECT_FALSE(presenter.Pending());
    ASSERT_TRUE(RunEventsUntil([this] { return counter_.paints > 0; }));
}

}  // namespace
