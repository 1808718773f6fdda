// The clock window at a device pixel ratio R: run with QT_SCALE_FACTOR=1 and 2 (CTest runs
// both), so Qt's logical pixels are R device pixels each. The view and the clicks work in
// device pixels, the pens are R times as wide, and the canvas is shown one pixel per device
// pixel. At R = 1 everything is as it always was.

#include <QtTest>

#include "platform/qt/bitmap_image.h"
#include "tarvel/shell/clock_area.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {
int Ratio() {
    return qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
}
}  // namespace

class MainWindowHighDensityTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { ClearTestSettings(); }

    void theViewIsInDevicePixelsAndThePensWiden() {
        auto window = ShownMainWindow();
        QWidget* client = window->clockArea()->viewport();
        QVERIFY(Ratio() == 1 || Ratio() == 2);
        QCOMPARE(client->devicePixelRatioF(), double(Ratio()));
        TarvelSession& s = *window->session();
        QCOMPARE(s.view.pixelWidth, Ratio() * client->width());
        QCOMPARE(s.view.pixelHeight, Ratio() * client->height());
        QCOMPARE(s.clock.penScale, Ratio());
    }

    void aClickZoomsAtTheDevicePixelUnderIt() {
        auto window = ShownMainWindow();
        TarvelSession& s = *window->session();
        WorldWindow expected = s.view;
        expected.ZoomAtPixel(30 * Ratio(), 20 * Ratio(), MainWindow::kZoomIn);
        QTest::mouseClick(window->clockArea()->viewport(), Qt::LeftButton, {}, QPoint(30, 20));
        QCOMPARE(s.view.center.x, expected.center.x);
        QCOMPARE(s.view.center.y, expected.center.y);
    }

    void theCanvasIsShownPixelForPixel() {
        auto window = ShownMainWindow();
        window->session()->Tick();
        QWidget* client = window->clockArea()->viewport();
        QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1.0);
        QCOMPARE(shown.size(), Ratio() * client->size());
        const QImage canvas = ImageOfBitmap(*window->session()->canvas.Picture())
                                  .convertToFormat(QImage::Format_RGB32)
                                  .copy(QRect(QPoint(0, 0), shown.size()));
        QCOMPARE(shown, canvas);
    }
};

QTEST_MAIN(MainWindowHighDensityTest)
#include "main_window_hidpi_test.moc"
