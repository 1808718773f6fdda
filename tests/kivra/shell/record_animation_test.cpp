// File > Save Screen Bitmap with PNG beside BMP, and Record Animation: the files hold the
// document's canvas, the recording steps only that document under its progress dialog, and a
// cancelled one leaves no file.

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "kivra/shell/command_ids.h"
#include "kivra/shell/record_animation.h"
#include "platform/qt/record_animation_dialog.h"
#include "platform/sys/warning_capture.h"
#include "tests/kivra/shell/shell_test_support.h"
#include "tests/support/picture_decoders.h"

namespace {

// Turns a Qt path into the byte string the recorder and the movie reader take, in the encoding Qt
// uses for file names.
std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The part of the canvas the window shows.
DecodedPicture ShownPartOf(const CKivraDoc& doc) {
    // Just the size of the recorded area is used; the picture is cut from the canvas's top-left
    // corner, 0, 0.
    const PixelRect area = RecordedArea(doc);
    return PictureOf(*doc.m_pCanvas->Picture(), 0, 0, area.Width(), area.Height());
}

}  // namespace

// The tests that need an application hold it in a local variable, so it is gone before cleanup
// drops the settings it was started under.
class RecordAnimationTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { settings_ = std::make_unique<TestSettings>(); }
    void cleanup() { settings_.reset(); }

    void saveFormatFollowsTheNameThenTheFilter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pngFilter");
        QTest::addColumn<bool>("png");
        QTest::newRow("bmp name, bmp filter") << "a.BMP" << false << false;
        QTest::newRow("png name, bmp filter") << "a.png" << false << true;
        QTest::newRow("bmp name, png filter") << "a.bmp" << true << false;
        // An ending that names neither format leaves the choice to the filter: a.pic becomes PNG
        // under the PNG filter and BMP under the other, whereas a.png stays PNG under either.
        QTest::newRow("other name, png filter") << "a.pic" << true << true;
        QTest::newRow("other name, bmp filter") << "a.pic" << false << false;
    }
    void saveFormatFollowsTheNameThenTheFilter() {
        QFETCH(QString, name);
        QFETCH(bool, pngFilter);
        QFETCH(bool, png);
        QCOMPARE(ScreenBitmapFormat(name, pngFilter) == PictureFormat::kPng, png);
    }

    void recordingTakesTheCanvasEveryKSteps() {
        auto app = StartedApp();
        CKivraDoc& doc = *app->Documents().front();
        doc.m_world.SetFixedTimeStep(0.05);  // the world moves however fast the steps come
        doc.Step();
        // Taken before recording starts and compared with frame 0 below, so the recorder must
        // store a frame before it makes its first step.
        const DecodedPicture first = ShownPartOf(doc);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("world.gif"));
        QVERIFY(
            RecordDocumentAnimation(app->MainFrame(), doc, Local(path), MovieSettings{3, 2, 25}));
        const std::optional<DecodedMovie> movie = ReadGifMovie(Local(path));
        QVERIFY(movie.has_value());
        QCOMPARE(movie->frames.size(), std::size_t{3});
        QCOMPARE(movie->width, doc.m_window.pixelWidth);
        QCOMPARE(movie->height, doc.m_window.pixelHeight);
        // The canvas has to be wider than the window; otherwise the size checks could not tell the
        // visible part from the whole canvas.
        QVERIFY(doc.m_window.pixelWidth < doc.m_pCanvas->Width());
        QVERIFY(movie->frames[0] == first);
        // The last frame equals the canvas as the recorder left it, so no step may follow that
        // frame. The comparison is exact, so the colours must survive GIF's palette of at most 256
        // entries.
        QVERIFY(movie->frames[2] == ShownPartOf(doc));
        QVERIFY(!(movie->frames[1] == first));  // the world moved
    }

    void cancellingLeavesTheEarlierFile() {
        auto app = StartedApp();
        CKivraDoc& doc = *app->Documents().front();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("world.webp"));
        {
            // The inner scope closes the file, so its bytes are on disk before the recording
            // starts.
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        int shown = -1;
        // RecordDocumentAnimation returns only when the recording has ended, so the cancel has to
        // come from a timer that fires while the progress dialog handles events.
        auto* poll = new QTimer;
        poll->setInterval(2);
        connect(poll, &QTimer::timeout, [poll, &shown] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // Until the dialog is up the cast gives null and the timer tries again 2 ms later.
            // Waiting for a value of 2 makes sure the recording is under way.
            if (progress && progress->value() >= 2) {
                // Read before cancel(), which resets the progress dialog and its value.
                shown = progress->value();
                // Stopped for good here, since the callback refers to the local variable shown,
                // which dies with the test.
                poll->stop();
                poll->deleteLater();
                progress->cancel();
            }
        });
        poll->start();
        // So many frames that the recording cannot be finished before the timer cancels it.
        QVERIFY(!RecordDocumentAnimation(app->MainFrame(), doc, Local(path),
                                         MovieSettings{100000, 1, 25}));
        // Shows that the false result came from the cancel and not from an early failure.
        QVERIFY(shown >= 2);
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        // Hidden files are counted too, so a leftover temporary file with a leading dot would also
        // fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void aFileThatCannotBeWrittenIsReported() {
        auto app = StartedApp();
        CKivraDoc& doc = *app->Documents().front();
        WarningCapture warnings;
        // The folder does not exist, so the file cannot be created; the call returns false with
        // one warning that names the path.
        QVERIFY(!RecordDocumentAnimation(app->MainFrame(), doc, "/no/such/folder/world.gif",
                                         MovieSettings{3, 1, 25}));
        QCOMPARE(warnings.entries.size(), std::size_t{1});
        QVERIFY(warnings.entries[0].text.find("/no/such/folder/world.gif") != std::string::npos);
    }

    void theMenuItemOpensTheDialog() {
        auto app = StartedApp();
        bool opened = false;
        // Queued before the trigger, because the modal dialog holds that call until it is closed.
        // The callback runs in the dialog's event loop and rejects it, without which the test
        // would hang.
        QTimer::singleShot(0, [&opened] {
            auto* asked = qobject_cast<RecordAnimationDialog*>(QApplication::activeModalWidget());
            opened = asked != nullptr && asked->framesField()->value() == 60;
            if (asked)
                asked->reject();
        });
        app->MainFrame()->Action(ID_RECORD_ANIMATION)->trigger();
        QVERIFY(opened);
    }

  private:
    std::unique_ptr<TestSettings> settings_;
};

QTEST_MAIN(RecordAnimationTest)
#include "record_animation_test.moc"
