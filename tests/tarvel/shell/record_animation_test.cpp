// File > Export Picture and Record Animation: the files hold what the window shows, the
// recording keeps the event loop running under its progress dialog, and a cancelled one leaves
// no file.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "common/bitmap_file.h"
#include "platform/qt/record_animation_dialog.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/picture_decoders.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

QAction* ActionNamed(MainWindow& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

DecodedPicture Shown(MainWindow& window) {
    const PixelRect area = window.exportArea();
    return PictureOf(*window.session()->canvas.Picture(), area.left, area.top, area.Width(),
                     area.Height());
}

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Calls act with the progress dialog once it has shown `frames` frames taken, checking every
// few milliseconds while the recording runs.
void WhenProgressReaches(int frames, std::function<void(QProgressDialog*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(2);
    QObject::connect(poll, &QTimer::timeout, [poll, frames, act] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress && progress->value() >= frames) {
            poll->stop();
            poll->deleteLater();
            act(progress);
        }
    });
    poll->start();
}

}  // namespace

class RecordAnimationTest : public QObject {
    Q_OBJECT

  private slots:
    void fileMenuOffersBoth() {
        auto window = ShownMainWindow();
        QVERIFY(ActionNamed(*window, QStringLiteral("Export Picture...")));
        QVERIFY(ActionNamed(*window, QStringLiteral("Record Animation...")));
    }

    // The window shows the canvas's top-left part, the view's size: that part is exported.
    void exportPictureWritesWhatTheWindowShows() {
        auto window = ShownMainWindow();
        for (int i = 0; i < 30; ++i)
            window->tick();
        const PixelRect area = window->exportArea();
        QCOMPARE(area.Width(), window->session()->view.pixelWidth);
        QCOMPARE(area.Height(), window->session()->view.pixelHeight);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clock.png"));
        QVERIFY(window->exportPicture(path));
        QCOMPARE(ReadPng(Local(path)), std::optional(Shown(*window)));
    }

    // A name that asks for another picture format gets it; any other name a PNG file.
    void exportPictureWritesTheFormatTheNameAsksFor() {
        auto window = ShownMainWindow();
        for (int i = 0; i < 30; ++i)
            window->tick();
        QTemporaryDir dir;
        const QString bmp = dir.filePath(QStringLiteral("clock.BMP"));
        QVERIFY(window->exportPicture(bmp));
        const std::unique_ptr<StdFile> file = StdFile::Open(Local(bmp));
        QVERIFY(file);
        const std::unique_ptr<Bitmap> read = LoadBitmapFile(*file);
        QVERIFY(read);
        QCOMPARE(PictureOf(*read), Shown(*window));
        const QString other = dir.filePath(QStringLiteral("clock.picture"));
        QVERIFY(window->exportPicture(other));
        QCOMPARE(ReadPng(Local(other)), std::optional(Shown(*window)));
    }

    // Frame 1 is the window's picture as it stood; each further frame follows `every` ticks,
    // the ticks the window's own.
    void recordingTakesAFrameEveryKTicks_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("webp") << "clock.webp";
        QTest::newRow("gif") << "clock.GIF";
    }
    void recordingTakesAFrameEveryKTicks() {
        QFETCH(QString, name);
        auto window = ShownMainWindow();
        for (int i = 0; i < 10; ++i)
            window->tick();
        const DecodedPicture first = Shown(*window);
        const long ticks = window->tickCount();
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(window->recordAnimation(path, MovieSettings{4, 3, 25}));
        QCOMPARE(window->tickCount(), ticks + 9);
        const std::optional<DecodedMovie> movie = name.endsWith(QStringLiteral(".GIF"))
                                                      ? ReadGifMovie(Local(path))
                                                      : ReadWebPMovie(Local(path));
        QVERIFY(movie.has_value());
        QCOMPARE(movie->frames.size(), std::size_t{4});
        QCOMPARE(movie->width, window->exportArea().Width());
        QVERIFY(movie->frames[0] == first);
        QVERIFY(movie->frames[3] == Shown(*window));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // While the recording runs, the event loop runs: the progress bar moves and Cancel is
    // taken; the file is then not written and the earlier one stays, with no temporary.
    void cancellingLeavesTheEarlierFile() {
        auto window = ShownMainWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clock.webp"));
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        int shown = -1;
        WhenProgressReaches(3, [&shown](QProgressDialog* progress) {
            shown = progress->value();
            progress->cancel();
        });
        QVERIFY(!window->recordAnimation(path, MovieSettings{100000, 1, 25}));
        QVERIFY(shown >= 3);
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aFileThatCannotBeWrittenIsReported() {
        auto window = ShownMainWindow();
        WarningCapture warnings;
        QVERIFY(!window->recordAnimation(QStringLiteral("/no/such/folder/clock.gif"),
                                         MovieSettings{3, 1, 25}));
        QVERIFY(!window->exportPicture(QStringLiteral("/no/such/folder/clock.png")));
        QCOMPARE(warnings.entries.size(), std::size_t{2});
        QVERIFY(warnings.entries[0].text.find("/no/such/folder/clock.gif") != std::string::npos);
        QVERIFY(warnings.entries[1].text.find("/no/such/folder/clock.png") != std::string::npos);
    }

    // The dialog takes only a name that asks for an animation; the menu item opens it with the
    // last choice.
    void theDialogAsksForFileFramesAndStep() {
        RecordAnimationDialog::Choice initial{QStringLiteral("run.mp4"), 12, 5, 10};
        RecordAnimationDialog dialog(QStringLiteral("Ticks"), initial, nullptr);
        dialog.show();
        QString refusal;
        QTimer::singleShot(0, [&refusal] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                refusal = box->text();
                box->accept();
            }
        });
        dialog.accept();
        QCOMPARE(refusal, QStringLiteral("The file name must end in .webp or .gif."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.pathField()->setText(QStringLiteral(" run.GIF "));
        dialog.framesField()->setValue(200000);  // held to the limit
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const RecordAnimationDialog::Choice c = dialog.choice();
        QCOMPARE(c.path, QStringLiteral("run.GIF"));
        QCOMPARE(c.frames, 100000);
        QCOMPARE(c.every, 5);
        QCOMPARE(c.fps, 10);

        auto window = ShownMainWindow();
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            auto* asked = qobject_cast<RecordAnimationDialog*>(QApplication::activeModalWidget());
            opened =
                asked && asked->framesField()->value() == 60 && asked->everyField()->value() == 1;
            if (asked)
                asked->reject();
        });
        ActionNamed(*window, QStringLiteral("Record Animation..."))->trigger();
        QVERIFY(opened);
    }
};

QTEST_MAIN(RecordAnimationTest)
#include "record_animation_test.moc"
