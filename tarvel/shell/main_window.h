#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "common/movie_recording.h"
#include "common/picture_format.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/pace.h"
#include "platform/qt/record_animation_dialog.h"
#include "tarvel/plot/plot_drawing.h"
#include "tarvel/session/tarvel_session.h"
#include "tarvel/shell/fit_drawing_dialog.h"
#include "tarvel/shell/hands_dialog.h"
#include "tarvel/shell/parameters_dialog.h"
#include "tarvel/shell/quick_zap_dialog.h"
#include "tarvel/shell/view_dialog.h"

class QAction;
class QMenu;
class ClockArea;
class ClockChange;
class EditCommands;
class FigureStatus;
class IdleLoop;
class RateMeter;
class RecentFiles;

// "Tarvel Clock": the one main window. It owns the session (the clock, the view and the
// canvas), runs one tick of the clock per idle pass, shows the canvas, zooms with the mouse,
// opens and saves parameter files and opens the three modeless dialogs of the Controls menu,
// at most one of each.
//
// The idle passes (IdleLoop) come at the Pace of the Controls menu, kept in the settings:
// Display rate (the default: a tick is a fixed step of clock time, so one tick per display
// frame turns the hands at the same speed on every machine) or Full speed (a tick on every
// pass of the event loop with nothing else to do). They sleep, using no processor time,
// while a modal loop (a modal dialog, a message box, a menu) is up and while the window is
// minimised or hidden. However fast the ticks, the window shows the canvas once per display
// frame.
class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr double kZoomIn = 0.6666666666666666;  // left click: half sizes x 2/3
    static constexpr double kZoomOut = 1.5;                // right click
    // Notches of the wheel that follow each other within this time are one change of the view.
    static constexpr int kWheelMergeMs = 500;

    MainWindow();
    ~MainWindow() override;

    // nullptr once the window has closed.
    TarvelSession* session() { return session_.get(); }
    ClockArea* clockArea() const { return area_; }
    QAction* quickZapAction() const { return quickZapAct_; }
    QAction* parametersAction() const { return parametersAct_; }
    QAction* handsAction() const { return handsAct_; }
    QAction* viewAction() const { return viewAct_; }
    QAction* fitDrawingAction() const { return fitDrawingAct_; }
    QAction* fitFigureAction() const { return fitFigureAct_; }
    QAction* smoothTraceAction() const { return smoothTraceAct_; }
    ParametersDialog* parametersDialog() const { return parameters_; }
    HandsDialog* handsDialog() const { return hands_; }
    QuickZapDialog* quickZapDialog() const { return quickZap_; }
    ViewDialog* viewDialog() const { return view_; }
    FitDrawingDialog* fitDrawingDialog() const { return fitDrawing_; }
    EditCommands* editCommands() const { return edit_; }
    FigureStatus* figureStatus() const { return figure_; }
    RecentFiles* recentFiles() const { return recent_; }
    QMenu* recentFilesMenu() const { return recentMenu_; }
    long tickCount() const { return ticks_; }
    IdleLoop& idleLoop() const { return *idleLoop_; }
    QAction* paceAction(Pace pace) const;

    // The Pace menu's choice, stored in the settings at once.
    Pace pace() const { return pace_; }
    void setPace(Pace pace);

    // Writes the tick rate to standard error once a second, as "tarvel: N ticks/s, view W x H"
    // with the client's size.
    void reportTickRate();

  public slots:
    // One frame of the session, then a repaint.
    void tick();
    // The work of Open and Save after their file dialogs. A file read or written becomes the
    // window's file: its name follows the title, and it heads the recent files.
    void openFile(const QString& path);
    void saveFile(const QString& path);
    // The work of Export Figure after its dialog: the figure as the session's options say.
    void exportFigure(const QString& path);
    // The work of Export Picture and Record Animation after their dialogs: the part of the
    // canvas the window shows (exportArea) as a picture file (in the format given, else the one
    // the name asks for, else PNG), or as an animation whose first frame is that picture and
    // each further frame `every` ticks later, the ticks run a few at a time under a progress
    // dialog. False after a warning, or when the recording was cancelled; no file is then left
    // and an earlier one stays.
    bool exportPicture(const QString& path);
    bool exportPicture(const QString& path, PictureFormat format);
    bool recordAnimation(const QString& path, const MovieSettings& settings);
    PixelRect exportArea() const;
    // After a fatal box: no more ticks, and the window closes once control is back in the
    // event loop, which ends the program.
    void endAfterFatal();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A file dropped from a file manager opens as File > Open opens it: a parameter file, or a
    // picture or drawing the program made.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private slots:
    void idle();
    void open();
    void save();
    void showExportFigure();
    void reset();
    void exportPictureFile();
    void recordAnimationFile();
    void showQuickZap();
    void showParameters();
    void showHands();
    void showView();
    void showFitDrawing();
    void showFittedClock();
    void refreshParameters();
    void refreshDialogs();
    void zoomAt(QPoint pixel, Qt::MouseButton button);
    void wheelZoom(QPoint pixel, double notches);
    void startPan();
    void pan(QPoint delta);
    void endPan();
    void fitFigure();
    void setSmoothTrace(bool on);
    void resizeView(QSize clientSize);

  private:
    void createActions();
    void createMenus();
    void createClock();
    void createClockArea();
    void createStatusBar();
    void showChanges();
    void takeFile(const QString& path);
    void startIdleTicks();

    QString chooseFile(bool saving);
    void showDialog(ControlDialog* dialog);
    template <typename Dialog>
    void forgetDialog(QPointer<Dialog>& dialog);
    void updateCheckMarks();
    void shutDown();

    std::unique_ptr<TarvelSession> session_;
    ClockArea* area_ = nullptr;
    std::unique_ptr<IdleLoop> idleLoop_;
    Pace pace_ = Pace::DisplayRate;
    long ticks_ = 0;
    std::unique_ptr<RateMeter> rateMeter_;
    bool shutDown_ = false;
    FileDialogFolder fileFolder_;     // where the parameter-file dialogs open
    FileDialogFolder pictureFolder_;  // where Export Picture's dialog opens
    QString figurePath_;              // the file Export Figure wrote last
    PlotSettings plotSettings_;       // Export Figure's choices for plots

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* controlsMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    RecentFiles* recent_ = nullptr;
    EditCommands* edit_ = nullptr;
    FigureStatus* figure_ = nullptr;
    std::uint64_t shownChange_ = 0;  // the session's changeCount the window last showed
    QAction* openAct_ = nullptr;
    QAction* saveAct_ = nullptr;
    QAction* exportFigureAct_ = nullptr;
    QAction* resetAct_ = nullptr;
    QAction* exitAct_ = nullptr;
    QAction* exportPictureAct_ = nullptr;
    QAction* recordAnimationAct_ = nullptr;
    RecordAnimationDialog::Choice recordChoice_;  // the Record Animation dialog's last choice
    QAction* quickZapAct_ = nullptr;
    QAction* parametersAct_ = nullptr;
    QAction* handsAct_ = nullptr;
    QAction* viewAct_ = nullptr;
    QAction* fullSpeedAct_ = nullptr;
    QAction* displayRateAct_ = nullptr;
    QAction* fitDrawingAct_ = nullptr;
    QAction* fitFigureAct_ = nullptr;
    QAction* smoothTraceAct_ = nullptr;

    QPointer<ParametersDialog> parameters_;
    QPointer<HandsDialog> hands_;
    QPointer<QuickZapDialog> quickZap_;
    QPointer<ViewDialog> view_;
    QPointer<FitDrawingDialog> fitDrawing_;
    FitDrawings fitDrawings_;  // the drawings fitted, for the Fit a Drawing dialog
    // A turn of the wheel is one change of the view: its last notch's change count and time.
    std::uint64_t wheelChange_ = 0;
    QElapsedTimer wheelTime_;
    std::unique_ptr<ClockChange> panChange_;  // the change a pan makes, until it ends
};
