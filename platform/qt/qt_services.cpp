#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "platform/qt/bitmap_image.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/temporary_cleanup.h"

namespace {
QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

QtServices::QtServices() {
    SetWarningSink(this);
    SetBeepSink(this);
    SetCursorSink(this);
    SetClipboardSink(this);
    ReadScreenMetrics();
    // A session that ends the program (log-out, a terminal closed) leaves no half-written file.
    RemoveTemporariesOnTerminationSignals();
}

QtServices::~QtServices() {
    // The program is quitting; a file still being written will not be completed.
    RemoveRegisteredTemporaries();
    if (waitCursorShown_)
        QGuiApplication::restoreOverrideCursor();
    SetWarningSink(nullptr);
    SetBeepSink(nullptr);
    SetCursorSink(nullptr);
    SetClipboardSink(nullptr);
}

void QtServices::Warning(std::string_view caption, std::string_view text) {
    // A box must show the normal cursor even while an operation has asked for the wait cursor.
    bool wait = waitCursorShown_;
    if (wait)
        QGuiApplication::restoreOverrideCursor();
    QMessageBox::warning(owner_.data(), FromView(caption), FromView(text));
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtServices::Fatal(std::string_view caption, std::string_view text) {
    Warning(caption, text);
    if (fatalHandler_)
        fatalHandler_();
}

void QtServices::Beep(BeepKind) {
    if (sinceBeep_.isValid() && sinceBeep_.elapsed() < kMinBeepIntervalMs)
        return;
    sinceBeep_.start();
    ++beepsPlayed;
    QApplication::beep();
}

void QtServices::SetCursor(CursorShape shape) {
    bool wait = shape == CursorShape::Wait;
    if (wait == waitCursorShown_)
        return;
    waitCursorShown_ = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void QtServices::PutBitmap(std::unique_ptr<Bitmap> bitmap) {
    if (!bitmap)
        return;
    QGuiApplication::clipboard()->setImage(ImageOfBitmap(*bitmap).copy());
}

const Bitmap* QtServices::GetBitmap() {
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return nullptr;
    pasted_ = BitmapFromImage(image);
    return pasted_.get();
}

// In device pixels: the canvases sized from these hold one pixel per pixel of the screen, also
// where Qt scales its logical pixels up for a high-density screen.
void ReadScreenMetrics() {
    ScreenMetrics m;
    qreal ratio = 1.0;
    auto device = [&ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        ratio = screen->devicePixelRatio();
        QRect full = screen->geometry();
        QRect available = screen->availableGeometry();
        m.screenWidth = device(full.width());
        m.screenHeight = device(full.height());
        int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        m.fullScreenClientWidth = device(available.width());
        m.fullScreenClientHeight = device(available.height() - titleBar);
    }
    QMenuBar probe;
    probe.addMenu(QStringLiteral("&File"));
    m.menuBarHeight = device(probe.sizeHint().height());
    m.borderWidth = 1;
    m.borderHeight = 1;
    SetScreenMetrics(m);
}
