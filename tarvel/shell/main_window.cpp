#include "tarvel/shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/picture_format.h"
#include "platform/qt/file_choice.h"
#include "platform/qt/file_dialog_filters.h"
#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/idle_loop.h"
#include "platform/qt/local_path.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/program_file_dialog.h"
#include "platform/qt/rate_meter.h"
#include "platform/qt/sliced_work.h"
#include "platform/qt/window_geometry.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/figure_extent.h"
#include "tarvel/plot/clock_plot.h"
#include "tarvel/plot/plot_formats.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/shell/clock_area.h"
#include "tarvel/shell/dialog_places.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/export_figure_dialog.h"
#include "tarvel/shell/figure_status.h"
#include "tarvel/shell/parameters_dialog.h"
#include "tarvel/shell/quick_zap_dialog.h"
#include "tarvel/shell/recent_files.h"
#include "tarvel/shell/tarvel_settings.h"
#include "tarvel/shell/view_dialog.h"

namespace {

const QString kTitle = QStringLiteral("Tarvel Clock, Ver 2.0, May 6, 1997");
const QString kPaceKey = QStringLiteral("Settings/Pace");
const QString kParameterFiles = QStringLiteral("TVL Files (*.TVL)");
const QString kClocksAndPictures = QStringLiteral("Clocks and pictures (*.TVL *.png *.svg)");
const QString kAllFiles = QStringLiteral("All Files (*.*)");

// The first local file of a drop (a drop of several opens one clock: the first).
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

}  // namespace

MainWindow::MainWindow() {
    createActions();
    createMenus();
    createClock();
    createClockArea();
    createStatusBar();
    startIdleTicks();
    setWindowTitle(kTitle);
    setAcceptDrops(true);
}

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::createActions() {
    // The file commands' keys work from the dialogs too.
    openAct_ = new QAction(QStringLiteral("Open"), this);
    openAct_->setShortcut(QKeySequence::Open);
    openAct_->setShortcutContext(Qt::ApplicationShortcut);
    connect(openAct_, &QAction::triggered, this, &MainWindow::open);
    saveAct_ = new QAction(QStringLiteral("Save"), this);
    saveAct_->setShortcut(QKeySequence::Save);
    saveAct_->setShortcutContext(Qt::ApplicationShortcut);
    connect(saveAct_, &QAction::triggered, this, &MainWindow::save);
    exportFigureAct_ = new QAction(QStringLiteral("Export Figure..."), this);
    connect(exportFigureAct_, &QAction::triggered, this, &MainWindow::showExportFigure);
    resetAct_ = new QAction(QStringLiteral("Reset"), this);
    connect(resetAct_, &QAction::triggered, this, &MainWindow::reset);
    exportPictureAct_ = new QAction(QStringLiteral("Export Picture..."), this);
    connect(exportPictureAct_, &QAction::triggered, this, &MainWindow::exportPictureFile);
    recordAnimationAct_ = new QAction(QStringLiteral("Record Animation..."), this);
    connect(recordAnimationAct_, &QAction::triggered, this, &MainWindow::recordAnimationFile);
    exitAct_ = new QAction(QStringLiteral("&Exit"), this);
    exitAct_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // no standard key on every desktop
    exitAct_->setShortcutContext(Qt::ApplicationShortcut);
    connect(exitAct_, &QAction::triggered, this, &QWidget::close);

    // Checked while their dialog is open (updateCheckMarks).
    quickZapAct_ = new QAction(QStringLiteral("Quick Zapper..."), this);
    quickZapAct_->setCheckable(true);
    connect(quickZapAct_, &QAction::triggered, this, &MainWindow::showQuickZap);
    parametersAct_ = new QAction(QStringLiteral("Parameters..."), this);
    parametersAct_->setCheckable(true);
    connect(parametersAct_, &QAction::triggered, this, &MainWindow::showParameters);
    handsAct_ = new QAction(QStringLiteral("Hands..."), this);
    handsAct_->setCheckable(true);
    connect(handsAct_, &QAction::triggered, this, &MainWindow::showHands);
    viewAct_ = new QAction(QStringLiteral("View..."), this);
    viewAct_->setCheckable(true);
    connect(viewAct_, &QAction::triggered, this, &MainWindow::showView);
    fitFigureAct_ = new QAction(QStringLiteral("Fit Figure"), this);
    connect(fitFigureAct_, &QAction::triggered, this, &MainWindow::fitFigure);
    smoothTraceAct_ = new QAction(QStringLiteral("Smooth Trace"), this);
    smoothTraceAct_->setCheckable(true);
    connect(smoothTraceAct_, &QAction::triggered, this, &MainWindow::setSmoothTrace);
    fitDrawingAct_ = new QAction(QStringLiteral("Fit a Drawing..."), this);
    fitDrawingAct_->setCheckable(true);
    connect(fitDrawingAct_, &QAction::triggered, this, &MainWindow::showFitDrawing);

    recent_ = new RecentFiles(this);
    connect(recent_, &RecentFiles::chosen, this, &MainWindow::openFile);

    edit_ = new EditCommands(*this);
    connect(edit_, &EditCommands::clockReplaced, this, &MainWindow::refreshDialogs);

    auto* pace = new QActionGroup(this);
    fullSpeedAct_ = new QAction(QStringLiteral("&Full speed"), pace);
    displayRateAct_ = new QAction(QStringLiteral("&Display rate"), pace);
    for (QAction* a : {fullSpeedAct_, displayRateAct_})
        a->setCheckable(true);
    connect(fullSpeedAct_, &QAction::triggered, this, [this] { setPace(Pace::FullSpeed); });
    connect(displayRateAct_, &QAction::triggered, this, [this] { setPace(Pace::DisplayRate); });
}

void MainWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->addAction(openAct_);
    fileMenu_->addAction(saveAct_);
    fileMenu_->addAction(exportFigureAct_);
    fileMenu_->addAction(resetAct_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(exportPictureAct_);
    fileMenu_->addAction(recordAnimationAct_);
    fileMenu_->addSeparator();
    // Above Exit, as the recent files stand in most programs; the items above keep their places.
    recentMenu_ = recent_->createMenu(this);
    fileMenu_->addMenu(recentMenu_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(exitAct_);

    editMenu_ = edit_->createMenu(this);
    menuBar()->addMenu(editMenu_);

    controlsMenu_ = menuBar()->addMenu(QStringLiteral("&Controls"));
    controlsMenu_->addAction(quickZapAct_);
    controlsMenu_->addAction(parametersAct_);
    controlsMenu_->addAction(viewAct_);
    controlsMenu_->addAction(fitDrawingAct_);
    controlsMenu_->addAction(handsAct_);
    // How the clock runs, beside the dialogs that set what it runs ("View..." here is the view
    // dialog's).
    controlsMenu_->addSeparator();
    QMenu* pace = controlsMenu_->addMenu(QStringLiteral("&Pace"));
    pace->addAction(fullSpeedAct_);
    pace->addAction(displayRateAct_);

    // How the figure is shown, after the menus of the design.
    viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu_->addAction(fitFigureAct_);
    viewMenu_->addAction(smoothTraceAct_);
}

// The view is 640 x 480 pixels until the first resize gives it the client size. A canvas that
// cannot be had has shown its fatal box; the program then ends without running.
void MainWindow::createClock() {
    session_ = std::make_unique<TarvelSession>(std::nullopt, 640, 480);
    session_->history.SetByteLimit(UndoByteLimitSetting());
    session_->changed = [this] { showChanges(); };
    edit_->updateActions();
}

void MainWindow::createClockArea() {
    area_ = new ClockArea(this);
    area_->setPicture(session_->canvas.Picture());
    connect(area_, &ClockArea::pressed, this, &MainWindow::zoomAt);
    connect(area_, &ClockArea::wheelTurned, this, &MainWindow::wheelZoom);
    connect(area_, &ClockArea::panStarted, this, &MainWindow::startPan);
    connect(area_, &ClockArea::panned, this, &MainWindow::pan);
    connect(area_, &ClockArea::panEnded, this, &MainWindow::endPan);
    connect(area_, &ClockArea::clientResized, this, &MainWindow::resizeView);
    setCentralWidget(area_);
    // The size a new top-level window gets by default: three quarters of the screen; the size
    // and place the window had when it last closed, where they were kept.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    RestoreWindowGeometry(*this, kTarvelSettingsOrganization, kTarvelSettingsApplication);
}

void MainWindow::createStatusBar() {
    figure_ = new FigureStatus;
    statusBar()->addWidget(figure_);
    statusBar()->addPermanentWidget(figure_->traceLabel());
    statusBar()->setSizeGripEnabled(false);
    figure_->showFigure(*session_);
}

// The clock cannot advance without its session: the loop sleeps once that has gone.
void MainWindow::startIdleTicks() {
    IdleLoop::Hooks hooks;
    hooks.pass = [this] { idle(); };
    hooks.canAdvance = [this] { return session_ != nullptr; };
    idleLoop_ = std::make_unique<IdleLoop>(*this, std::move(hooks));
    const QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
    pace_ = ReadPace(settings, kPaceKey, Pace::DisplayRate);
    idleLoop_->SetPace(pace_);
    fullSpeedAct_->setChecked(pace_ == Pace::FullSpeed);
    displayRateAct_->setChecked(pace_ == Pace::DisplayRate);
    idleLoop_->Start();
}

QAction* MainWindow::paceAction(Pace pace) const {
    return pace == Pace::FullSpeed ? fullSpeedAct_ : displayRateAct_;
}

void MainWindow::setPace(Pace pace) {
    if (pace != pace_) {
        pace_ = pace;
        QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
        WritePace(settings, kPaceKey, pace);
        idleLoop_->SetPace(pace);
    }
    paceAction(pace)->setChecked(true);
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
    area_->showChanges(session_->ChangedBoxes());
    const QWidget* client = area_->viewport();
    ++ticks_;
    if (rateMeter_) {
        if (const std::optional<double> rate = rateMeter_->Count()) {
            std::fprintf(stderr, "tarvel: %.0f ticks/s, view %d x %d\n", *rate, client->width(),
                         client->height());
            std::fflush(stderr);
        }
    }
}

// The dialogs change the session directly; the session tells of every change it records.
void MainWindow::showChanges() {
    if (!session_ || session_->changeCount == shownChange_)
        return;
    shownChange_ = session_->changeCount;
    figure_->follow(*session_);
    edit_->updateActions();
    smoothTraceAct_->setChecked(session_->clock.smoothTrace != 0);
    if (fitDrawing_)
        fitDrawing_->showClock();
    // The preset list shows whether the clock is still a preset, and the hand table the hands,
    // whoever changed them.
    if (quickZap_)
        quickZap_->refreshRequest();
    if (hands_)
        hands_->refreshRequest();
}

// --- Mouse and size ------------------------------------------------------------------------------

// The clicked point becomes the centre; the old picture is at the wrong scale now.
void MainWindow::zoomAt(QPoint pixel, Qt::MouseButton button) {
    const double factor = button == Qt::LeftButton ? kZoomIn : kZoomOut;
    if (!session_)
        return;
    const ClockChange change(*session_, button == Qt::LeftButton ? "Zoom In" : "Zoom Out");
    session_->view.ZoomAtPixel(pixel.x(), pixel.y(), factor);
    session_->canvas.Clear();
}

// Each notch away from the user zooms in as a left click does, toward the user out as a right
// click does; the world point under the pointer stays under it. A turn of several notches, one
// soon after the other with nothing else changed in between, is one change.
void MainWindow::wheelZoom(QPoint pixel, double notches) {
    if (!session_)
        return;
    WorldWindow& view = session_->view;
    const double factor = std::pow(kZoomOut, -notches);
    const Vector2 under = view.PixelToWorld(pixel.x(), pixel.y());
    const double x = under.x + (view.center.x - under.x) * factor;
    const double y = under.y + (view.center.y - under.y) * factor;
    const bool continues = wheelChange_ != 0 && wheelChange_ == session_->changeCount &&
                           wheelTime_.isValid() && wheelTime_.elapsed() < kWheelMergeMs;
    if (continues) {
        view.Zoom(x, y, factor);
        session_->NoteChange();
    } else {
        const ClockChange change(*session_);
        view.Zoom(x, y, factor);
    }
    session_->canvas.Clear();
    wheelChange_ = session_->changeCount;
    wheelTime_.restart();
}

// A pan moves the view with the pointer; from press to release it is one change.
void MainWindow::startPan() {
    if (session_ && !panChange_)
        panChange_ = std::make_unique<ClockChange>(*session_);
}

void MainWindow::pan(QPoint delta) {
    if (!session_)
        return;
    WorldWindow& view = session_->view;
    if (view.scaleX == 0.0 || view.scaleY == 0.0)
        return;
    // Pixels' y points down, the world's up.
    view.Zoom(view.center.x - delta.x() / view.scaleX, view.center.y + delta.y() / view.scaleY,
              1.0);
    session_->canvas.Clear();
}

void MainWindow::endPan() {
    panChange_.reset();
}

// The trace between the marks as the chain's real path, or the design's straight lines; the
// marks stay as they are. A change of the history, as the View dialog's display options are.
void MainWindow::setSmoothTrace(bool on) {
    if (!session_)
        return;
    {
        const ClockChange change(*session_);
        session_->clock.smoothTrace = on ? 1 : 0;
        session_->canvas.Clear();
    }
    smoothTraceAct_->setChecked(session_->clock.smoothTrace != 0);
}

// The view fitted to the figure as its trace draws it (Reset fits it to the arm's reach).
void MainWindow::fitFigure() {
    if (!session_)
        return;
    const ClockChange change(*session_);
    FitViewToBox(session_->view, FigureExtent(session_->clock));
    session_->canvas.Clear();
}

// The scales follow the client size (device pixels); the world rectangle stays until the next
// FitView. The pens widen with the screen's pixel density so the lines keep their size on it.
void MainWindow::resizeView(QSize clientSize) {
    if (!session_)
        return;
    session_->view.SetPixelSize(clientSize.width(), clientSize.height());
    const int penScale = std::max(1, qRound(devicePixelRatioF()));
    if (session_->clock.penScale != penScale) {
        session_->clock.penScale = penScale;
        session_->canvas.Clear();
        session_->InvalidateCanvas();
    }
}

// --- File menu ----------------------------------------------------------------------------------

// The file dialogs offer the parameter files first and add ".TVL" to a name typed without an
// extension. Open takes any name (a missing file is reported by the loading); Save asks before
// replacing a file; "All Files (*.*)" lists every file. An empty result means the dialog was
// cancelled. FileDialogFolder keeps the dialog from reading files or opening by itself in a
// kernel folder.
QString MainWindow::chooseFile(bool saving) {
    ProgramFileDialog dialog(this, fileFolder_);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Open offers first what opens as a clock: parameter files and the pictures and drawings
    // the program made, which keep the clock's parameter file.
    QList<FileFilter> filters = {{kParameterFiles, ExtensionPatterns("TVL")},
                                 {kAllFiles, AllFilesPatterns()}};
    if (!saving)
        filters.prepend({kClocksAndPictures, ExtensionPatterns("TVL") + ExtensionPatterns("png") +
                                                 ExtensionPatterns("svg")});
    SetFileFilters(dialog, filters);
    dialog.setDefaultSuffix(QStringLiteral("TVL"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    fileFolder_.Remember(path);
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
        const ClockChange change(*session_, "Open " + QFileInfo(path).fileName().toStdString());
        const ScopedWaitCursor wait;
        const ClockFileOutcome outcome = LoadClockFile(session_->clock, LocalPath(path));
        area_->viewport()->update();
        session_->clock.FitView(session_->view);
        if (outcome == ClockFileOutcome::kLoaded || outcome == ClockFileOutcome::kCutShort)
            takeFile(path);
    }
    refreshParameters();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}

void MainWindow::saveFile(const QString& path) {
    if (!session_)
        return;
    const ScopedWaitCursor wait;
    if (session_->clock.Save(LocalPath(path)))
        takeFile(path);
}

// The program's name and version line stays first.
void MainWindow::takeFile(const QString& path) {
    setWindowTitle(kTitle + QStringLiteral(" - ") + QFileInfo(path).fileName());
    recent_->add(path);
}

// The clock stands still while the dialog is open; the figure is the clock as it is once the
// dialog has closed.
void MainWindow::showExportFigure() {
    if (!session_)
        return;
    QString path = figurePath_;
    if (path.isEmpty())
        path = QDir(fileFolder_.Folder()).filePath(QStringLiteral("figure.svg"));
    const auto preview = [this](const PlotSettings& settings) -> std::optional<PlotReport> {
        PlotDrawing drawing;
        PlotReport report;
        if (!MakePlotDrawing(session_->clock, session_->view, settings, drawing, report))
            return std::nullopt;
        return report;
    };
    ExportFigureDialog dialog(path, session_->figureOptions, this, plotSettings_, preview);
    if (dialog.exec() != QDialog::Accepted)
        return;
    session_->figureOptions = dialog.options();
    plotSettings_ = dialog.plotSettings();
    exportFigure(dialog.path());
}

// A file that cannot be written has been reported by the export, and an earlier one kept. A
// name a plot format has is written as that plot, with the hands as the figure has them.
void MainWindow::exportFigure(const QString& path) {
    if (!session_)
        return;
    figurePath_ = path;
    const ScopedWaitCursor wait;
    const std::string local = LocalPath(path);
    if (PlotFormatForName(local) == nullptr) {
        session_->ExportFigure(local);
        return;
    }
    PlotSettings settings = plotSettings_;
    settings.hands = session_->figureOptions.hands;
    PlotReport report;
    if (SaveClockPlot(local, session_->clock, session_->view, settings, report))
        statusBar()->showMessage(
            QString::fromStdString(QFileInfo(path).fileName().toStdString() + ": " +
                                   PlotReportText(report, settings.feedMmPerMinute)),
            10000);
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

// Every picture format, PNG first; a name typed without an extension gets the chosen filter's.
void MainWindow::exportPictureFile() {
    QList<PictureFormat> formats{PictureFormat::kPng};
    for (const PictureFormatInfo& picture : PictureFormats()) {
        if (picture.format != PictureFormat::kPng)
            formats << picture.format;
    }
    FileDialogSettings settings;
    settings.mode = QFileDialog::AcceptSave;
    for (PictureFormat format : formats) {
        const PictureFormatInfo& picture = PictureFormatOf(format);
        const QString extension = QString::fromLatin1(picture.extension);
        settings.filters << ExtensionFilter(QString::fromLatin1(picture.filterLabel), extension);
        settings.suffixes << extension;
    }
    const std::optional<ChosenFile> chosen = ChooseFile(this, pictureFolder_, settings);
    if (!chosen)
        return;
    const PictureFormat filtered = chosen->filter >= 0 && chosen->filter < formats.size()
                                       ? formats[chosen->filter]
                                       : PictureFormat::kPng;
    exportPicture(chosen->path, PictureFormatForName(LocalPath(chosen->path), filtered));
}

bool MainWindow::exportPicture(const QString& path) {
    return exportPicture(path, PictureFormatForName(LocalPath(path), PictureFormat::kPng));
}

bool MainWindow::exportPicture(const QString& path, PictureFormat format) {
    if (!session_ || !session_->canvas.Picture())
        return false;
    const ScopedWaitCursor wait;
    // The picture keeps the clock's parameter file, so that it opens as that clock.
    const std::string source = ClockFileText(session_->clock);
    return SavePicture(LocalPath(path), format, session_->canvas.Picture(), exportArea(),
                       PictureText{kTarvelClockKeyword, source});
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
    // The film keeps the clock that draws it.
    const std::string source = ClockFileText(session_->clock);
    const std::unique_ptr<MovieRecorder> recorder = MovieRecorder::Start(
        LocalPath(path), settings, [&canvas] { return canvas.Picture(); }, exportArea(),
        [this] {
            tick();
            return !FatalRequested();
        },
        PictureText{kTarvelClockKeyword, source});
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
    const ClockChange change(*session_, "Reset");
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

void MainWindow::showHands() {
    if (!hands_ && session_) {
        hands_ = new HandsDialog(*session_, this);
        connect(hands_, &HandsDialog::parametersChanged, this, &MainWindow::refreshParameters);
        connect(hands_, &ControlDialog::closed, this, [this] { forgetDialog(hands_); });
        showDialog(hands_);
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

void MainWindow::showFitDrawing() {
    if (!fitDrawing_ && session_) {
        fitDrawing_ = new FitDrawingDialog(*session_, fitDrawings_, *area_, this);
        connect(fitDrawing_, &FitDrawingDialog::parametersChanged, this,
                &MainWindow::showFittedClock);
        connect(fitDrawing_, &ControlDialog::closed, this, [this] { forgetDialog(fitDrawing_); });
        showDialog(fitDrawing_);
    }
    updateCheckMarks();
}

// A slider drag changes the hands before the history hears of it: the read-out follows at once.
void MainWindow::showFittedClock() {
    refreshParameters();
    if (session_)
        figure_->showFigure(*session_);
}

// A dialog opens where the user left it, or else in the first free place beside, below or (on
// a small screen) over the drawing area, clear of the menu bar and the other dialogs
// (DialogPlaces). Frames are taken to be as wide as the main window's.
void MainWindow::showDialog(ControlDialog* dialog) {
    dialog->adjustSize();
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QSize margins(frame.width() - inner.width(), frame.height() - inner.height());
    const QSize dialogFrame = dialog->size() + margins;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : frame;

    QPoint place;
    if (const std::optional<QPoint> remembered = DialogPlaces::Remembered(dialog->windowTitle())) {
        place = DialogPlaces::OnScreen(*remembered, dialogFrame, available);
    } else {
        std::vector<QRect> open;
        for (const ControlDialog* other : findChildren<ControlDialog*>()) {
            if (other != dialog && other->isVisible())
                open.push_back(other->frameGeometry());
        }
        const QRect client(area_->mapToGlobal(QPoint(0, 0)), area_->size());
        place = DialogPlaces::FirstFree(dialogFrame, frame, client, available, open);
    }
    dialog->move(place);
    dialog->show();
}

// A closed dialog is forgotten at once, so the menu opens a new one; the window is repainted
// where the dialog was.
template <typename Dialog>
void MainWindow::forgetDialog(QPointer<Dialog>& dialog) {
    if (dialog) {
        DialogPlaces::Remember(dialog->windowTitle(), dialog->pos());
        dialog->deleteLater();
    }
    dialog = nullptr;
    updateCheckMarks();
    area_->viewport()->update();
}

void MainWindow::updateCheckMarks() {
    quickZapAct_->setChecked(quickZap_ != nullptr);
    parametersAct_->setChecked(parameters_ != nullptr);
    handsAct_->setChecked(hands_ != nullptr);
    viewAct_->setChecked(view_ != nullptr);
    fitDrawingAct_->setChecked(fitDrawing_ != nullptr);
}

void MainWindow::refreshParameters() {
    if (parameters_)
        parameters_->refreshRequest();
}

// After an undo, a redo or a paste, as after the change itself.
void MainWindow::refreshDialogs() {
    refreshParameters();
    if (quickZap_)
        quickZap_->refreshRequest();
    if (hands_)
        hands_->refreshRequest();
    if (view_)
        view_->refreshRequest();
    if (fitDrawing_)
        fitDrawing_->showClock();
    if (session_)
        smoothTraceAct_->setChecked(session_->clock.smoothTrace != 0);
}

// --- The end -------------------------------------------------------------------------------------

void MainWindow::endAfterFatal() {
    idleLoop_->Stop();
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
    idleLoop_->Stop();
    KeepWindowGeometry(*this, kTarvelSettingsOrganization, kTarvelSettingsApplication);
    for (const ControlDialog* dialog :
         {static_cast<ControlDialog*>(parameters_.data()),
          static_cast<ControlDialog*>(quickZap_.data()), static_cast<ControlDialog*>(view_.data()),
          static_cast<ControlDialog*>(fitDrawing_.data()),
          static_cast<ControlDialog*>(hands_.data())}) {
        if (dialog)
            DialogPlaces::Remember(dialog->windowTitle(), dialog->pos());
    }
    delete parameters_.data();
    delete quickZap_.data();
    delete view_.data();
    delete fitDrawing_.data();
    panChange_.reset();
    delete hands_.data();
    area_->setPicture(nullptr);
    session_.reset();
    edit_->updateActions();
}
