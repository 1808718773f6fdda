/*
 * Resizes a document's client area through ApplyVaryFitResize and reads back the window mapping,
 * the sprite scales and the step timer. The canvas size is set before each document is built,
 * since the expected sprite scales are the new size divided by those 120 by 90 pixels.
 */
#include "kivra/document/vary_fit_resize.h"

#include <gtest/gtest.h>

#include "doc_test_support.h"
#include "kivra/document/kivra_doc.h"
#include "platform/sys/clock.h"

namespace {

TEST(ApplyVaryFitResize, MapsTheWorldOntoTheClientRescalesSpritesAndRestartsTiming) {
    ScopedCanvasSize canvasSize(120, 90);
    ManualClock clock;
    clock.milliseconds = 500;
    CKivraDoc doc(SharedPictures().Pictures());
    for (int i = 0; i < 3; ++i)
        doc.Step();
    const double dt = doc.m_world.dt;
    // The clock moves on from 500, so a startClock of 800 shows that the resize took a new
    // reading.
    clock.milliseconds = 800;

    ApplyVaryFitResize(doc, 60, 45);

    EXPECT_EQ(doc.m_world.timer.count, 0);
    EXPECT_EQ(doc.m_world.timer.startClock, 800);
    EXPECT_EQ(doc.m_world.dt, dt);  // until the new measurement finishes
    EXPECT_EQ(doc.m_window.pixelWidth, 60);
    EXPECT_EQ(doc.m_window.pixelHeight, 45);
    // Halves are whole pixels: 60 / 2 = 30, but 45 / 2 = 22, not 22.5.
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

TEST(ApplyVaryFitResize, ScalesEachAxisByItsOwnQuotient) {
    ScopedCanvasSize canvasSize(120, 90);
    CKivraDoc doc(SharedPictures().Pictures());
    ApplyVaryFitResize(doc, 200, 30);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleX, 200.0 / 120);
    EXPECT_EQ(doc.m_pCritters->Focus()->spriteScaleY, 30.0 / 90);
}

}  // namespace
