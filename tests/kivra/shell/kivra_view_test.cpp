#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include "kivra/document/view_fit.h"
#include "kivra/shell/print_canvas.h"
#include "kivra/world/demo_worlds.h"
#include "platform/gfx/pixel_rect.h"
#include "tests/kivra/shell/printed_page.h"
#include "tests/kivra/shell/shell_test_support.h"

namespace {

// Stops at the first pixel of another colour; a bitmap without pixels counts as white.
bool AllWhite(const MemoryBitmap& bitmap) {
    for (Color c : Pixels(bitmap)) {
        if (c != kWhite)
            return false;
    }
    return true;
}

// Runs check inside the next modal loop (a dialog's exec), then rejects that dialog.
void InsideNextModalLoop(std::function<void(QWidget* modal)> check) {
    // A zero timer fires only once an event loop runs, so this must be called before the call that
    // opens the dialog. The check is copied into the timer, but what it captures by reference has
    // to live until the dialog closes.
    QTimer::singleShot(0, [check] {
        // Null when nothing modal is open. The checks below cast it with qobject_cast, which turns
        // null into null, so their flags stay false and the test fails.
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        // Ends the dialog's exec; without it the test would wait for a user.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

}  // namespace

class KivraViewTest : public QObject, FirstDocumentFixture {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(OpenFirstDocument()); }
    void cleanup() { CloseApp(); }

    // The plain equality holds at one device pixel per logical pixel; at a higher ratio the
    // mapping grows by that ratio.
    void aNewViewFitsTheWorldToItsClient() {
        QCOMPARE(view_->m_nFitMode, int(FIT_VARY_BACKGROUND));
        QCOMPARE(view_->m_rcImage, QRect(QPoint(0, 0), view_->size()));
        QCOMPARE(doc_->m_window.pixelWidth, view_->width());
        QCOMPARE(doc_->m_window.pixelHeight, view_->height());
    }

    // The fit mode and tracking are the document's too, so a world file keeps them, and a view
    // made for a document takes them from it.
    void fitModeAndTrackingAreKeptInTheDocument() {
        view_->OnFit(FIT_CLIP);
        QCOMPARE(doc_->m_nFitMode, int(FIT_CLIP));
        // Tracking starts off, so this one click turns it on.
        view_->OnLButtonDown(QPoint(5, 5));
        QVERIFY(doc_->m_bTracking);
        // Built straight on the document, outside any frame. Being local, it is destroyed before
        // cleanup takes the document away.
        CKivraView another(*doc_);
        QCOMPARE(another.m_nFitMode, int(FIT_CLIP));
        QVERIFY(another.m_bTracking);
    }

    void aPausedWorldLeavesTheCanvasAlone() {
        QVERIFY(AllWhite(*doc_->m_pCanvas));  // nothing drawn before the first step
        view_->OnPause();
        QVERIFY(view_->IsPaused());
        // Idle passes are what step a running world, so several in a row must leave a paused one
        // undrawn.
        for (int i = 0; i < 3; ++i)
            app_->OnIdle();
        QVERIFY(AllWhite(*doc_->m_pCanvas));
        // The same command resumes, and a single idle pass is then enough to draw.
        view_->OnPause();
        app_->OnIdle();
        QVERIFY(!AllWhite(*doc_->m_pCanvas));
    }

    // A paused world is drawn as it is whenever what the view shows of it changes: a new demo,
    // another fit mode, a new size (the Edit palette's row takes room from the view). The
    // canvas then holds what a step of dt 0 would draw, at the view's present mapping.
    void aPausedWorldIsShownAsItIs_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("demo") << "demo";
        QTest::newRow("fit") << "fit";
        QTest::newRow("resize") << "resize";
    }
    void aPausedWorldIsShownAsItIs() {
        QFETCH(QString, change);
        app_->OnIdle();  // drawn once, running
        view_->OnPause();
        const std::vector<Color> before = Pixels(*doc_->m_pCanvas);
        if (change == "demo") {
            view_->OnDemo(DEMO_GRAVITY);
        } else if (change == "fit") {
            view_->OnFit(FIT_CLIP);
        } else {
            view_->resize(view_->width(), view_->height() - 33);
            QCoreApplication::processEvents();
        }
        QVERIFY(view_->IsPaused());
        const std::vector<Color> shown = Pixels(*doc_->m_pCanvas);
        QVERIFY(shown != before);
        // What a redraw of the world as it stands gives: nothing stale, nothing moved.
        doc_->Redraw();
        QCOMPARE(Pixels(*doc_->m_pCanvas), shown);
        QCOMPARE(doc_->m_window.pixelHeight,
                 change == "resize" ? view_->height() : doc_->m_window.pixelHeight);
    }

    // Demo rebuilds the list and re-fits it: in 6000 the new sprites take client / canvas.
    void demoRebuildsAndRefits_data() {
        QTest::addColumn<int>("demo");
        QTest::addColumn<int>("count");
        QTest::newRow("mixed") << int(DEMO_MIXED) << 14;
        QTest::newRow("gravity") << int(DEMO_GRAVITY) << 12;
        QTest::newRow("pendulum") << int(DEMO_PENDULUM) << 10;
        QTest::newRow("chase") << int(DEMO_CHASE) << 24;
        QTest::newRow("homework") << int(DEMO_HOMEWORK) << 13;
    }
    void demoRebuildsAndRefits() {
        QFETCH(int, demo);
        QFETCH(int, count);
        // The view is still in its starting mode, FIT_VARY_BACKGROUND, the one that rescales
        // sprites.
        view_->OnDemo(demo);
        QCOMPARE(doc_->m_nDemo, demo);
        QCOMPARE(doc_->m_pCritters->Count(), count);
        // Widths are divided as doubles: a client 512 wide on a canvas 1024 wide gives 0.5, where
        // integers would give 0.
        const double sx = double(view_->width()) / doc_->m_pCanvas->Width();
        const double sy = double(view_->height()) / doc_->m_pCanvas->Height();
        for (int i = 0; i < count; ++i) {
            QCOMPARE((*doc_->m_pCritters)(i)->spriteScaleX, sx);
            QCOMPARE((*doc_->m_pCritters)(i)->spriteScaleY, sy);
        }
    }

    // Only 6000 rescales; in 6001 a new demo's sprites keep their natural size.
    void demoInClipModeKeepsNaturalSprites() {
        view_->OnFit(FIT_CLIP);
        view_->OnDemo(DEMO_CHASE);
        QCOMPARE((*doc_->m_pCritters)(0)->spriteScaleX, 1.0);
        // In this mode the world spans the canvas, whatever the size of the client.
        QCOMPARE(doc_->m_window.pixelWidth, doc_->m_pCanvas->Width());
    }

    // The canvas is 1024 x 723 (the headless screen metrics).
    void fitModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("image");
        QTest::addColumn<QSize>("worldPixels");
        QTest::addColumn<double>("spriteScaleX");
        QTest::addColumn<double>("spriteScaleY");
        // 512 / 1024 = 0.5 across and 400 / 723, about 0.553, down: the two scales are
        // independent, so sprites may be distorted.
        QTest::newRow("vary") << int(FIT_VARY_BACKGROUND) << QSize(512, 400)
                              << QRect(0, 0, 512, 400) << QSize(512, 400) << 0.5 << 400.0 / 723;
        // The scale is not capped at 1: 2048 / 1024 = 2 across, 723 / 723 = 1 down.
        QTest::newRow("vary, larger than the canvas")
            << int(FIT_VARY_BACKGROUND) << QSize(2048, 723) << QRect(0, 0, 2048, 723)
            << QSize(2048, 723) << 2.0 << 1.0;
        QTest::newRow("clip") << int(FIT_CLIP) << QSize(512, 400) << QRect(0, 0, 512, 400)
                              << QSize(1024, 723) << 1.0 << 1.0;
        // The smaller ratio wins: 512 / 1024 = 0.5 against 700 / 723 = 0.97. The height is then
        // 723 * 0.5 = 361.5, cut to 361.
        QTest::newRow("squeeze, width limits")
            << int(FIT_SQUEEZE) << QSize(512, 700) << QRect(0, 0, 512, 361) << QSize(1024, 723)
            << 1.0 << 1.0;
        // Here 723 / 723 = 1 is below 2000 / 1024 = 1.95, so the image stays 1024 wide and the
        // rest of the client is left over.
        QTest::newRow("squeeze, height limits")
            << int(FIT_SQUEEZE) << QSize(2000, 723) << QRect(0, 0, 1024, 723) << QSize(1024, 723)
            << 1.0 << 1.0;
        // A client without width gives an empty image area, while the world mapping keeps the
        // canvas size.
        QTest::newRow("squeeze, empty client")
            << int(FIT_SQUEEZE) << QSize(0, 300) << QRect(0, 0, 0, 0) << QSize(1024, 723) << 1.0
            << 1.0;
    }
    void fitModes() {
        QFETCH(int, mode);
        QFETCH(QSize, client);
        QFETCH(QRect, image);
        QFETCH(QSize, worldPixels);
        QFETCH(double, spriteScaleX);
        QFETCH(double, spriteScaleY);
        // Hidden, so that the squeeze does not resize the frame behind the sizes given here.
        app_->MainFrame()->FrameOf(*doc_)->hide();
        // Only this mode sets sprite scales, so it goes first with a client as large as the
        // canvas. The clip and squeeze rows then expect that scale of 1 unchanged.
        view_->OnFit(FIT_VARY_BACKGROUND);
        view_->OnSize(1024, 723);  // sprites at scale 1
        view_->OnFit(mode);
        // Calls the handler by hand, as the size in the row is not the real size of the view.
        view_->OnSize(client.width(), client.height());
        QCOMPARE(view_->m_rcImage, image);
        QCOMPARE(QSize(doc_->m_window.pixelWidth, doc_->m_window.pixelHeight), worldPixels);
        const Critter& face = *doc_->m_pCritters->Focus();
        QCOMPARE(face.spriteScaleX, spriteScaleX);
        QCOMPARE(face.spriteScaleY, spriteScaleY);
    }

    // The squeeze resizes the child frame so that the client hugs the image area, and the
    // fit settles: a refit (Demo) leaves the frame as it is.
    void squeezeFitsTheFrameAndSettles_data() {
        QTest::addColumn<QSize>("area");
        QTest::newRow("wide") << QSize(900, 500);
        QTest::newRow("tall") << QSize(500, 700);
        QTest::newRow("odd") << QSize(777, 555);
    }
    void squeezeFitsTheFrameAndSettles() {
        QFETCH(QSize, area);
        CChildFrame* frame = app_->MainFrame()->FrameOf(*doc_);
        // Children open maximized; a frame has to be normal before it can take the size given
        // here.
        frame->showNormal();
        frame->resize(area);
        view_->OnFit(FIT_SQUEEZE);
        QCOMPARE(view_->size(), view_->m_rcImage.size());
        const double aspect = double(view_->width()) / view_->height();
        // Whole pixels keep the ratio from being exact: 512 / 361 = 1.4183 against 1024 / 723 =
        // 1.4163 is 0.002 off, well inside the limit.
        QVERIFY(qAbs(aspect - 1024.0 / 723) < 0.01);
        const QSize fitted = frame->size();
        // Two refits in a row would show a frame that loses a pixel to rounding each time.
        view_->OnDemo(DEMO_MIXED);
        view_->OnDemo(DEMO_MIXED);
        QCOMPARE(frame->size(), fitted);
        QCOMPARE(view_->size(), view_->m_rcImage.size());
    }

    void cursorMapping_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<QPoint>("canvasPixel");
        // QSize() is invalid, which tells the test to leave the view's own image area alone.
        QTest::newRow("vary: client pixels are canvas pixels")
            << int(FIT_VARY_BACKGROUND) << QSize() << QPoint(100, 50) << QPoint(100, 50);
        QTest::newRow("clip: client pixels are canvas pixels")
            << int(FIT_CLIP) << QSize() << QPoint(100, 50) << QPoint(100, 50);
        // 1024 / 512 * 100 = 200; 723 / 361 * 50 = 100.1385..., truncated.
        QTest::newRow("squeeze: scaled and truncated")
            << int(FIT_SQUEEZE) << QSize(512, 361) << QPoint(100, 50) << QPoint(200, 100);
        // 1024 / 512 * 600 = 1200 and 723 / 361 * 400 = 801.1, truncated to 801; both lie outside
        // the canvas and are still used.
        QTest::newRow("squeeze: beyond the image area, not clamped")
            << int(FIT_SQUEEZE) << QSize(512, 361) << QPoint(600, 400) << QPoint(1200, 801);
        // With a width of 0 there is nothing to divide by, so the click is taken as a canvas
        // pixel.
        QTest::newRow("squeeze: empty image area leaves the point")
            << int(FIT_SQUEEZE) << QSize(0, 361) << QPoint(100, 50) << QPoint(100, 50);
    }
    void cursorMapping() {
        QFETCH(int, mode);
        QFETCH(QSize, image);
        QFETCH(QPoint, click);
        QFETCH(QPoint, canvasPixel);
        app_->MainFrame()->FrameOf(*doc_)->hide();
        view_->OnFit(mode);
        if (image.isValid()) {
            // Written after OnFit, so that the click is scaled by the row's image area and not by
            // one from the fit.
            view_->m_nFitWidth = image.width();
            view_->m_nFitHeight = image.height();
        }
        view_->OnLButtonDown(click);
        // Uses the document's own mapping, so this test covers only the step from client pixel to
        // canvas pixel.
        const Vector2 expected = doc_->m_window.PixelToWorld(canvasPixel.x(), canvasPixel.y());
        QCOMPARE(doc_->m_world.cursor.x, expected.x);
        QCOMPARE(doc_->m_world.cursor.y, expected.y);
    }

    // Checks the whole path against plain arithmetic, without PixelToWorld on the expected side.
    void squeezeCursorInWorldUnits() {
        app_->MainFrame()->FrameOf(*doc_)->hide();
        view_->OnFit(FIT_SQUEEZE);
        view_->m_nFitWidth = 512;
        view_->m_nFitHeight = 361;
        view_->OnLButtonDown(QPoint(100, 50));
        // Canvas pixel (200, 100) on the 1024 x 723 mapping of the 8 x 6 world.
        QCOMPARE(doc_->m_world.cursor.x, (200 - 512) / 128.0);
        // Rows grow downwards and y upwards, with row 361 at y = 0 and 361 / 3 = 120.33 pixels to
        // a unit: 261 / 120.33 is about 2.17. The x above is -312 / 128 = -2.4375.
        QCOMPARE(doc_->m_world.cursor.y, (361 - 100) / (361 / 3.0));
    }

    // Tracking is a toggle: a click sets the point also when it ends tracking; moves set it
    // only while tracking.
    void mouseTracking() {
        // Exact comparison of doubles works because both sides come from the same mapping of the
        // same pixel. It needs no scaling, as the view is in the vary mode.
        auto cursorAt = [this](QPoint p) {
            const Vector2 w = doc_->m_window.PixelToWorld(p.x(), p.y());
            return doc_->m_world.cursor.x == w.x && doc_->m_world.cursor.y == w.y;
        };
        const Vector2 before = doc_->m_world.cursor;
        view_->OnMouseMove(QPoint(30, 40));
        QVERIFY(!view_->m_bTracking);
        QCOMPARE(doc_->m_world.cursor.x, before.x);
        QCOMPARE(doc_->m_world.cursor.y, before.y);
        // A real mouse event, so the way from Qt's event to the handler is covered too; the other
        // steps call the handlers.
        QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(10, 20));
        QVERIFY(view_->m_bTracking);
        QVERIFY(cursorAt(QPoint(10, 20)));
        view_->OnMouseMove(QPoint(50, 60));
        QVERIFY(cursorAt(QPoint(50, 60)));
        view_->OnLButtonDown(QPoint(70, 80));
        QVERIFY(!view_->m_bTracking);
        QVERIFY(cursorAt(QPoint(70, 80)));
        view_->OnMouseMove(QPoint(90, 100));
        QVERIFY(cursorAt(QPoint(70, 80)));
        // Without this Qt delivers moves only while a button is held, and the cursor would not
        // follow after a click.
        QVERIFY(view_->hasMouseTracking());
    }

    // The printed page shows the world region of the canvas as the preview does, scaled to the
    // printable area and centred: over a coloured background nearly all of the picture's part
    // of the page is coloured, the sprites' main colours are there, and nothing of the canvas
    // beyond the world region (left from an earlier, larger region) reaches the page, which is
    // white around the picture. Through the printer (as File > Print) and as a PDF file (as /pt
    // FILE NAME.pdf); with the world over the whole canvas and over a part of it.
    void thePrintedPageShowsTheWorld_data() {
        QTest::addColumn<bool>("pdfFile");
        QTest::addColumn<bool>("partOfTheCanvas");
        QTest::newRow("print") << false << false;
        QTest::newRow("PDF file") << true << false;
        QTest::newRow("print, a part") << false << true;
        QTest::newRow("PDF file, a part") << true << true;
    }
    void thePrintedPageShowsTheWorld() {
        QFETCH(bool, pdfFile);
        QFETCH(bool, partOfTheCanvas);
        const Color background = MakeColor(170, 40, 170);
        doc_->m_pBackground->SetColor(background);
        doc_->m_pBackground->Clear();
        doc_->InvalidateCanvas();
        view_->OnFit(FIT_CLIP);  // the world, and so the background, covers the whole canvas
        doc_->Step();
        if (partOfTheCanvas) {
            // Remnants of the larger region stay beyond the smaller one.
            doc_->m_window.SetPixelSize(doc_->m_pCanvas->Width() / 2,
                                        doc_->m_pCanvas->Height() * 2 / 3);
            doc_->InvalidateCanvas();
            doc_->Step();
        }
        const PixelRect region = doc_->WorldRegion();
        const std::vector<QColor> sprites = MainColors(*doc_->m_pCanvas, background, 150, 3);
        QCOMPARE(int(sprites.size()), 3);

        QTemporaryDir dir;
        const QString path = dir.filePath("world.pdf");
        QPrinter printer(QPrinter::HighResolution);
        if (pdfFile) {
            QVERIFY(PrintCanvasToPdf(printer, path, *doc_->m_pCanvas, region));
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QVERIFY(PrintCanvas(printer, *doc_->m_pCanvas, region));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(PageCount(file.readAll()), 1);

        const int dpi = 100;
        const QImage page = RenderPdfPage(path, dpi);
        QVERIFY2(!page.isNull(), "pdftoppm could not render the page");
        const QRect area =
            CanvasAreaOnPage(printer.pageLayout(), QSize(region.Width(), region.Height()), dpi);
        QVERIFY2(NotWhiteShare(page, area) > 0.95,
                 qPrintable(QString::number(NotWhiteShare(page, area))));
        const QColor fill(ColorRed(background), ColorGreen(background), ColorBlue(background));
        QVERIFY(PixelsNear(page, area, fill, 8) > area.width() * area.height() / 2);
        for (const QColor& color : sprites)
            QVERIFY2(PixelsNear(page, area, color, 24) >= 10, qPrintable(color.name()));
        // Around the picture the page is white, on all four sides.
        const QRect grown = area.adjusted(-6, -6, 6, 6);
        for (const QRect& side : QRegion(page.rect()) - QRegion(grown))
            QVERIFY2(NotWhiteShare(page, side) < 0.001,
                     qPrintable(QString::number(NotWhiteShare(page, side))));
    }

    void printPreviewPausesTheWorldAndResumesIt_data() {
        QTest::addColumn<bool>("pausedBefore");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void printPreviewPausesTheWorldAndResumesIt() {
        QFETCH(bool, pausedBefore);
        doc_->m_bRunning = !pausedBefore;
        bool pausedInside = false;
        bool wasPreview = false;
        // Queued before the preview opens. The references stay good because OnFilePrintPreview
        // returns only after the dialog has ended.
        InsideNextModalLoop([&](QWidget* modal) {
            wasPreview = qobject_cast<QPrintPreviewDialog*>(modal) != nullptr;
            pausedInside = !doc_->m_bRunning;
        });
        view_->OnFilePrintPreview(app_->Printer());
        // The flags start false, so a preview that never opened fails here.
        QVERIFY(wasPreview);
        QVERIFY(pausedInside);
        // The state from before comes back: a world that was already paused stays paused.
        QCOMPARE(doc_->m_bRunning, !pausedBefore);
    }

    // A cancelled print dialog gives the world back its running state, as a finished print
    // job and a closed preview do.
    void cancellingThePrintDialogRestoresTheRunningState_data() {
        QTest::addColumn<bool>("pausedBefore");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void cancellingThePrintDialogRestoresTheRunningState() {
        QFETCH(bool, pausedBefore);
        doc_->SetRunning(!pausedBefore);
        bool wasPrintDialog = false;
        bool pausedInside = false;
        InsideNextModalLoop([&](QWidget* modal) {
            wasPrintDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
            pausedInside = !doc_->m_bRunning;
        });
        view_->OnFilePrint(app_->Printer());
        QVERIFY(wasPrintDialog);
        QVERIFY(pausedInside);
        QCOMPARE(doc_->m_bRunning, !pausedBefore);
    }
};

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(KivraViewTest)
#include "kivra_view_test.moc"
