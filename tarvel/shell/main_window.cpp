#include "tarvel/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "common/png_file.h"
#include "platform/qt/local_path.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/rate_meter.h"
#include "platform/qt/sliced_work.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning.h"
#include "tarvel/shell/clock_area.h"
#include "tarvel/shell/parameters_dialog.h"
#include "tarvel/shell/quick_zap_dialog.h"
#include "tarvel/shell/view_dialog.h"

namespace {

const QString kTitle = QStringLiteral("Tarvel Clock, Ver 2.0, May 6, 1997");

}  // namespace

MainWindow::MainWindow() {
    createActions();
    createMenus();
    createClock();
    createClockArea();
    startIdleTicks();
    setWindowTitle(kTitle);
}

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::createActions() {
    openAct_ = new QAction(QStringLiteral("Open"), this);
    connect(openAct_, &QAction::triggered, this, &MainWindow::open);
    saveAct_ = new QAction(QStringLiteral("Save"), this);
    connect(saveAct_, &QAction::triggered, this, &MainWindow::save);
    resetAct_ = new QAction(QStringLiteral("Reset"), this);
    connect(resetAct_, &QAction::triggered, this, &MainWindow::reset);
    exportPictureAct_ = new QAction(QStringLiteral("Export Picture..."), this);
    connect(exportPictureAct_, &QAction::triggered, this, &MainWindow::exportPictureFile);
    recordAnimationAct_ = new QAction(QStringLiteral("Record Animation..."), this);
    connect(recordAnimationAct_, &QAction::triggered, this, &MainWindow::recordAnimationFile);
    exitAct_ = new QAction(QStringLiteral("&Exit"), this);
    connect(exitAct_, &QAction::triggered, this, &QWidget::close);

    // Checked while their dialog is open (updateCheckMarks).
    quickZapAct_ = new QAction(QStringLiteral("Quick Zapper..."), this);
    quickZapAct_->setCheckable(true);
    connect(quickZapAct_, &QAction::triggered, this, &MainWindow::showQuickZap);
    parametersAct_ = new QAction(QStringLiteral("Parameters..."), this);
    parametersAct_->setCheckable(true);
    connect(parametersAct_, &QAction::triggered, this, &MainWindow::showParameters);
    viewAct_ = new QAction(QStringLiteral("View..."), this);
    viewAct_->setCheckable(true);
    connect(viewAct_, &QAction::triggered, this, &MainWindow::showView);
}

void MainWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->addAction(openAct_);
    fileMenu_->addAction(saveAct_);
    fileMenu_->addAction(resetAct_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(exportPictureAct_);
    fileMenu_->addAction(recordAnimationAct_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(exitAct_);

    controlsMenu_ = menuBar()->addMenu(QStringLiteral("&Controls"));
    controlsMenu_->addAction(quickZapAct_);
    controlsMenu_->addAction(parametersAct_);
    controlsMenu_->addAction(viewAct_);
}

// The view is 640 x 480 pixels until the first resize gives it the client size. A canvas that
// cannot be had has shown its fatal box; the program then ends without running.
void MainWindow::createClock() {
    session_ = std::make_unique<TarvelSession>(std::nullopt, 640, 480);
}

void MainWindow::createClockArea() {
    area_ = new ClockArea(this);
    area_->setPicture(session_->canvas.Picture());
    connect(area_, &ClockArea::pressed, this, &MainWindow::zoomAt);
    connect(area_, &ClockArea::clientResized, this, &MainWindow::resizeView);
    setCentralWidget(area_);
    // The size a new top-level window gets by default: three quarters of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
}

// A zero-interval timer fires whenever no event is waiting: the clock runs as fast as the
// machine allows between events.
void MainWindow::startIdleTicks() {
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, &MainWindow::idle);
    idleTimer_.start();
}

void MainWindow::reportTickRate() {
    rateMeter_ = std::make_unique<RateMeter>();
}

// The clock stands still while a modal loop runs; under a dropped-down list it runs on.
void MainWindow::idle() {
    if (!ModalLoopRunning())
        tick();
}

void MainWindow::tick() {
    if (!session_)
        return;
    session_->Tick();
    area_->viewport()->update();
    ++ticks_;
    if (rateMeter_) {
        if (const std::optional<double> rate = rateMeter_->Count()) {
            std::fprintf(stderr, "tarvel: %.0f ticks/s\n", *rate);
            std::fflush(stderr);
        }
    }
}

// --- Mouse and size ------------------------------------------------------------------------------

// The clicked point becomes the centre; the old picture is at the wrong scale now.
void MainWindow::zoomAt(QPoint pixel, Qt::MouseButton button) {
    const double factor = button == Qt::LeftButton ? kZoomIn : kZoomOut;
    if (!session_)
        return;
    session_->view.ZoomAtPixel(pixel.x(), pixel.y(), factor);
    session_->canvas.Clear();
}

// The scales follow the client size; the world rectangle stays until the next FitView.
void MainWindow::resizeView(QSize clientSize) {
    if (session_)
        session_->view.SetPixelSize(clientSize.width(), clientSize.height());
}

// --- File menu ----------------------------------------------------------------------------------

// The file dialogs offer the parameter files first and add ".TVL" to a name typed without an
// extension. Open takes any name (a missing file is reported by the loading); Save asks before
// replacing a file. An empty result means the dialog was cancelled.
QString MainWindow::chooseFile(bool saving) {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("TVL Files (*.TVL)"), QStringLiteral("All Files (*.*)")});
    dialog.selectNameFilter(QStringLiteral("TVL Files (*.TVL)"));
    dialog.setDefaultSuffix(QStringLiteral("TVL"));
    if (!fileDirectory_.isEmpty())
        dialog.setDirectory(fileDirectory_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    fileDirectory_ = QFileInfo(path).absolutePath();
    return path;
}

void MainWindow::open() {
    const QString path = chooseFile(false);
    if (!path.isEmpty())
        openFile(path);
}

void MainWindow::save() {
    const QString path = chooseFile(true);
    if (!path.isEmpty())
        saveFile(path);
}

// A file that cannot be read has been reported by Load and changed nothing; the view is
// refitted all the same.
void MainWindow::openFile(const QString& path) {
    if (!session_)
        return;
    {
        const ScopedWaitCursor wait;
        session_->clock.Load(LocalPath(path));
        area_->viewport()->update();
    }
    session_->clock.FitView(session_->view);
    refreshParameters();
}

void MainWindow::saveFile(const QString& path) {
    if (!session_)
        return;
    const ScopedWaitCursor wait;
    session_->clock.Save(LocalPath(path));
}

// --- Pictures and animations ---------------------------------------------------------------

static_assert(RecordAnimationDialog::kMaxFrames == kMaxMovieFrames);
static_assert(RecordAnimationDialog::kMaxEvery == kMaxMovieEvery);
static_assert(RecordAnimationDialog::kMaxFps == kMaxMovieFps);

// The canvas is the size of the screen; the window shows its top-left part, the view's size.
PixelRect MainWindow::exportArea() const {
    if (!session_)
        return {};
    const ScreenCanvas& canvas = session_->canvas;
    return {0, 0, std::min(session_->view.pixelWidth, canvas.width),
            std::min(session_->view.pixelHeight, canvas.height)};
}

void MainWindow::exportPictureFile() {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG Files (*.png)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (!fileDirectory_.isEmpty())
        dialog.setDirectory(fileDirectory_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    fileDirectory_ = QFileInfo(path).absolutePath();
    exportPicture(path);
}

bool MainWindow::exportPicture(const QString& path) {
    if (!session_ || !session_->canvas.Picture())
        return false;
    const ScopedWaitCursor wait;
    return SavePngFile(LocalPath(path), *session_->canvas.Picture(), exportArea());
}

void MainWindow::recordAnimationFile() {
    RecordAnimationDialog dialog(QStringLiteral("Ticks"), recordChoice_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    recordChoice_ = dialog.choice();
    recordAnimation(recordChoice_.path,
                    {recordChoice_.frames, recordChoice_.every, recordChoice_.fps});
}

bool MainWindow::recordAnimation(const QString& path, const MovieSettings& settings) {
    if (!session_)
        return false;
    // The frames keep the size the window has now, should it change while they are taken.
    const ScreenCanvas& canvas = session_->canvas;
    const std::unique_ptr<MovieRecorder> recorder = MovieRecorder::Start(
        LocalPath(path), settings, [&canvas] { return canvas.Picture(); }, exportArea(),
        [this] {
            tick();
            return !FatalRequested();
        });
    if (!recorder)
        return false;
    constexpr int kTicksPerSlice = 16;
    return RunSlicedWork(
        this, QStringLiteral("Record Animation"),
        QStringLiteral("Recording %1...").arg(QFileInfo(path).fileName()), settings.frames, [&] {
            const MovieRecorder::State state = recorder->Advance(kTicksPerSlice);
            return state == MovieRecorder::State::kFailed ? -1 : recorder->FramesTaken();
        });
}

// Colours and parameters stay; the trace starts again at clock time 0.
void MainWindow::reset() {
    if (!session_)
        return;
    session_->canvas.Clear();
    session_->clock.Reset();
    session_->clock.FitView(session_->view);
}

// --- Controls menu and the dialogs ---------------------------------------------------------------

void MainWindow::showQuickZap() {
    if (!quickZap_ && session_) {
        quickZap_ = new QuickZapDialog(*session_, this);
        connect(quickZap_, &QuickZapDialog::parametersChanged, this,
                &MainWindow::refreshParameters);
        connect(quickZap_, &ControlDialog::closed, this, [this] { forgetDialog(quickZap_); });
        showDialog(quickZap_);
    }
    updateCheckMarks();
}

void MainWindow::showParameters() {
    if (!parameters_ && session_) {
        parameters_ = new ParametersDialog(*session_, this);
        connect(parameters_, &ControlDialog::closed, this, [this] { forgetDialog(parameters_); });
        showDialog(parameters_);
    }
    updateCheckMarks();
}

void MainWindow::showView() {
    if (!view_ && session_) {
        view_ = new ViewDialog(*session_, this);
        connect(view_, &ControlDialog::closed, this, [this] { forgetDialog(view_); });
        showDialog(view_);
    }
    updateCheckMarks();
}

// The dialogs open at the top-left corner of the drawing area.
void MainWindow::showDialog(ControlDialog* dialog) {
    dialog->move(area_->viewport()->mapToGlobal(QPoint(0, 0)));
    dialog->show();
}

// A closed dialog is forgotten at once, so the menu opens a new one; the window is repainted
// where the dialog was.
template <typename Dialog>
void MainWindow::forgetDialog(QPointer<Dialog>& dialog) {
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
    updateCheckMarks();
    area_->viewport()->update();
}

void MainWindow::updateCheckMarks() {
    quickZapAct_->setChecked(quickZap_ != nullptr);
    parametersAct_->setChecked(parameters_ != nullptr);
    viewAct_->setChecked(view_ != nullptr);
}

void MainWindow::refreshParameters() {
    if (parameters_)
        parameters_->refreshRequest();
}

// --- The end -------------------------------------------------------------------------------------

void MainWindow::endAfterFatal() {
    idleTimer_.stop();
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    shutDown();
    event->accept();
}

// The open dialogs go first, since they refer to the session; then the session.
// The program ends when its last window has closed.
void MainWindow::shutDown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    idleTimer_.stop();
    delete parameters_.data();
    delete quickZap_.data();
    delete view_.data();
    area_->setPicture(nullptr);
    session_.reset();
}
