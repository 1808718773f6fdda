#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QtTest>
#include <vector>

#include "kivra/document/world_snapshot.h"
#include "kivra/shell/command_ids.h"
#include "tests/kivra/shell/shell_test_support.h"

namespace {

// What a step changes: the critters and the generator.
struct Moment {
    std::vector<CritterState> critters;
    std::uint32_t randomState;
    std::int64_t step;
    bool operator==(const Moment&) const = default;
};

// Goes through CaptureWorld() and keeps just the parts that are compared, so the result is a copy
// that later steps leave alone.
Moment MomentOf(const CKivraDoc& doc) {
    const WorldSnapshot s = CaptureWorld(doc);
    return {s.critters, s.random.state, s.stepCount};
}

}  // namespace

class TimelineTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        settings_ = std::make_unique<TestSettings>();
        app_ = StartedApp();
        doc_ = app_->Documents()[0].get();
        frame_ = app_->MainFrame()->FrameOf(*doc_);
        QVERIFY(frame_);
        // Without a fixed time step, a step run again after going back could differ from the
        // recorded one.
        doc_->m_world.SetFixedTimeStep(0.01);
        moments_.clear();
        // The world before its first step takes index 0, which keeps index and step number equal.
        moments_.push_back(MomentOf(*doc_));
    }
    void cleanup() {
        app_.reset();
        settings_.reset();
    }

    void stepRunsOneStepOnlyWhilePaused() {
        Run(5);
        CMainFrame& main = *app_->MainFrame();
        main.UpdateCommandUI();
        QVERIFY(!main.Action(ID_STEP)->isEnabled());
        main.Action(ID_PAUSE)->trigger();
        QVERIFY(main.Action(ID_STEP)->isEnabled());
        QCOMPARE(main.Action(ID_STEP)->statusTip(),
                 QStringLiteral("Advance the paused world by one step"));
        const double dt = doc_->m_world.dt;
        main.Action(ID_STEP)->trigger();
        QCOMPARE(doc_->m_nStepCount, std::int64_t(6));
        QCOMPARE(doc_->m_world.dt, dt);
        QVERIFY(!MomentOf(*doc_).critters.empty());
        // moments_.back() is step 5, the last one Run() recorded; the single step must have
        // changed something.
        QVERIFY(!(MomentOf(*doc_) == moments_.back()));
        QCOMPARE(doc_->m_history.LastStep(), std::int64_t(6));
        QCOMPARE(frame_->Timeline()->maximum(), 6);
        app_->OnIdle();  // still paused: no step
        QCOMPARE(doc_->m_nStepCount, std::int64_t(6));
    }

    void stepBackShowsTheWorldAsItWas() {
        Run(10);
        CMainFrame& main = *app_->MainFrame();
        main.Action(ID_PAUSE)->trigger();
        QVERIFY(main.Action(ID_STEP_BACK)->isEnabled());
        // The world stands at step 10, so the first step back lands on 9 and the tenth on 0.
        for (int back = 9; back >= 0; --back) {
            main.Action(ID_STEP_BACK)->trigger();
            QCOMPARE(doc_->m_nStepCount, std::int64_t(back));
            QVERIFY(MomentOf(*doc_) == moments_[static_cast<std::size_t>(back)]);
            QCOMPARE(frame_->Timeline()->value(), back);
        }
        QVERIFY(!main.Action(ID_STEP_BACK)->isEnabled());  // nothing kept before step 0
        main.Action(ID_STEP)->trigger();
        // Step 1 is computed anew from the restored step 0 and matches the first run only if the
        // generator was restored too.
        QVERIFY(MomentOf(*doc_) == moments_[1]);
        QCOMPARE(doc_->m_history.LastStep(), std::int64_t(1));  // the old future is gone
    }

    void theTimelineScrubsThroughTheKeptSteps() {
        Run(12);
        QSlider* timeline = frame_->Timeline();
        frame_->UpdateTimeline();
        QVERIFY(timeline->isEnabled());
        QCOMPARE(timeline->minimum(), 0);
        QCOMPARE(timeline->maximum(), 12);
        QCOMPARE(timeline->value(), 12);
        QVERIFY(timeline->y() > ViewOf(*app_, *doc_)->geometry().bottom());  // under the view

        timeline->setValue(4);  // as a drag would
        QVERIFY(ViewOf(*app_, *doc_)->IsPaused());
        QVERIFY(app_->MainFrame()->Action(ID_PAUSE)->isChecked());
        QVERIFY(MomentOf(*doc_) == moments_[4]);
        timeline->setValue(11);
        QVERIFY(MomentOf(*doc_) == moments_[11]);
        // Scrubbing back to 4 and on to 11 drops nothing; the later steps go only when the world
        // runs on from an earlier one.
        QCOMPARE(timeline->maximum(), 12);

        timeline->setValue(7);
        app_->MainFrame()->Action(ID_PAUSE)->trigger();  // resume: runs on from step 7
        app_->OnIdle();
        QVERIFY(MomentOf(*doc_) == moments_[8]);
        frame_->UpdateTimeline();
        // Running on from 7 made a new step 8, and the old steps 9 to 12 are gone.
        QCOMPARE(timeline->maximum(), 8);
        QCOMPARE(timeline->value(), 8);
    }

    // Running, the label follows at most every tenth of a second or so, not every step; once
    // the steps stop (here: no more idle passes, as under a dialog) it shows the last one.
    void theLabelShowsTheLastStepOnceTheStepsStop() {
        QLabel* label = frame_->TimelineLabel();
        QElapsedTimer running;
        running.start();
        int shown = 0;
        QString last = label->text();
        for (int i = 0; i < 40; ++i) {
            app_->OnIdle();
            if (label->text() != last) {
                last = label->text();
                ++shown;
            }
        }
        QVERIFY2(shown <= 1 + running.elapsed() / 100,
                 qPrintable(QStringLiteral("%1 texts in %2 ms").arg(shown).arg(running.elapsed())));
        QCOMPARE(doc_->m_nStepCount, std::int64_t(40));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Step 40   0.400 s"), 2000);
        QCOMPARE(frame_->Timeline()->maximum(), 40);
        QCOMPARE(frame_->Timeline()->value(), 40);
    }

  private:
    // Call it on a fresh, running world: the closing check expects the step count to equal the
    // number of steps asked for here.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            app_->OnIdle();
            moments_.push_back(MomentOf(*doc_));
        }
        QCOMPARE(doc_->m_nStepCount, std::int64_t(steps));
    }

    std::unique_ptr<TestSettings> settings_;
    std::unique_ptr<CKivraApp> app_;
    CKivraDoc* doc_ = nullptr;
    CChildFrame* frame_ = nullptr;
    std::vector<Moment> moments_;
};

QTEST_MAIN(TimelineTest)
#include "timeline_test.moc"
