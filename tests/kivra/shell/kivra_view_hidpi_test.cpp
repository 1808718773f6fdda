// The view at a device pixel ratio R: run with QT_SCALE_FACTOR=1 and 2 (CTest runs both), so
// Qt's logical pixels are R device pixels each. The canvas, the world mapping and the mouse
// work in device pixels, and so do the sprite scales: a critter's size in the world is the same
// at every R (the canvas, the screen's device size, does not change with R). At R = 1
// everything is as it always was.
#include <QtTest>

#include "kivra/document/view_fit.h"
#include "kivra/world/demo_worlds.h"
#include "platform/qt/bitmap_image.h"
#include "tests/kivra/shell/shell_test_support.h"

class KivraViewHighDensityTest : public QObject, FirstDocumentFixture {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(OpenFirstDocument());
        r_ = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
        QVERIFY(r_ == 1 || r_ == 2);
        QCOMPARE(view_->devicePixelRatioF(), double(r_));
    }
    void cleanup() { CloseApp(); }

    void theWorldIsMappedToDevicePixels() {
        QCOMPARE(doc_->m_window.pixelWidth, r_ * view_->width());
        QCOMPARE(doc_->m_window.pixelHeight, r_ * view_->height());
        QCOMPARE(view_->m_rcImage, QRect(0, 0, r_ * view_->width(), r_ * view_->height()));
    }

    // Device client / canvas, as at R = 1 client / canvas: a sprite covers the same share of
    // the world's width (natural width x scale / world pixel width = natural / canvas width).
    void crittersKeepTheirSizeInTheWorld() {
        view_->OnDemo(DEMO_CHASE);
        const Critter& critter = *(*doc_->m_pCritters)(0);
        const double sx = double(r_) * view_->width() / doc_->m_pCanvas->Width();
        const double sy = double(r_) * view_->height() / doc_->m_pCanvas->Height();
        QCOMPARE(critter.spriteScaleX, sx);
        QCOMPARE(critter.spriteScaleY, sy);
        QCOMPARE(critter.spriteScaleX / doc_->m_window.pixelWidth, 1.0 / doc_->m_pCanvas->Width());
        // Where the fit mode maps the world onto the whole canvas, the sprites keep their
        // natural size at every R.
        view_->OnFit(FIT_CLIP);
        view_->OnDemo(DEMO_CHASE);
        QCOMPARE((*doc_->m_pCritters)(0)->spriteScaleX, 1.0);
        QCOMPARE((*doc_->m_pCritters)(0)->spriteScaleY, 1.0);
    }

    void theMouseMapsThroughTheRatio() {
        QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(30, 20));
        const Vector2 expected = doc_->m_window.PixelToWorld(30 * r_, 20 * r_);
        QCOMPARE(doc_->m_world.cursor.x, expected.x);
        QCOMPARE(doc_->m_world.cursor.y, expected.y);
    }

    // Every canvas pixel is one pixel of the screen: the grabbed view, which Qt renders at the
    // device resolution, equals the canvas pixel for pixel.
    void theCanvasIsShownPixelForPixel() {
        doc_->Step();
        QImage shown = view_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1.0);
        QCOMPARE(shown.size(), QSize(r_ * view_->width(), r_ * view_->height()));
        const QImage canvas = ImageOfBitmap(*doc_->m_pCanvas->Picture())
                                  .convertToFormat(QImage::Format_RGB32)
                                  .copy(QRect(QPoint(0, 0), shown.size()));
        QCOMPARE(shown, canvas);
    }

  private:
    int r_ = 1;
};

QTEST_MAIN(KivraViewHighDensityTest)
#include "kivra_view_hidpi_test.moc"
