#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/qt/file_dialog_folder.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/session/fit_drawings.h"
#include "tarvel/shell/control_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class ClockArea;
class DrawingOverlay;
class TarvelSession;

// "Fit a Drawing": makes the clock the hand chain that traces a closed curve. The curve is drawn
// on the clock with the left mouse button while the dialog is open (resampled by arc length to
// kArcLengthSamples points), or loaded from a points file (its points taken as samples evenly
// spaced in time, resampled only with "Resample" on) or from an SVG file (its strokes joined in
// order, with the pen lifted over the joins; the dialog says how many were read). With "Add each
// stroke drawn to the drawing" on, every stroke drawn with the mouse is added to the strokes
// drawn before, and the chain traces them in order, lifting its pen between them. The dialog
// shows how far the chain passes from each stroke. One hand per Fourier term, the
// longest first; the "Hands" slider picks how many, from 1 to the number of terms, and the
// clock follows it as it moves. The figure is fitted where and as large as the curve was
// drawn: the view stays, unless the figure would leave it, and then is fitted to the figure.
//
// Each fit is one change of the history: a new curve, "Resample" turned on or off (which fits
// a points file's curve shown again), or one movement of the slider (a drag from press to
// release, or steps that follow one another within kStepsMergeMs). The dialog shows the drawing
// the clock is a fit of, whatever made it so (a fit, an undo, a redo): its outline over the
// clock, the slider at the clock's hand count. When the clock is no fit of a drawing kept in
// the FitDrawings, there is no outline and the slider is off.
class FitDrawingDialog final : public ControlDialog {
    Q_OBJECT

  public:
    // The hand count a first fit starts with.
    static constexpr int kStartHands = 10;
    static constexpr int kStepsMergeMs = 1000;

    FitDrawingDialog(TarvelSession& session, FitDrawings& drawings, ClockArea& area,
                     QWidget* owner);
    ~FitDrawingDialog() override;

    QSlider* handsSlider() const { return hands_; }
    QLabel* handsLabel() const { return handsLabel_; }
    QLabel* strokesLabel() const { return strokesLabel_; }
    QLabel* errorsLabel() const { return errorsLabel_; }
    QCheckBox* addStrokesBox() const { return addStrokes_; }
    QCheckBox* resampleBox() const { return resample_; }
    QPushButton* loadPointsButton() const { return loadPoints_; }
    QPushButton* loadSvgButton() const { return loadSvg_; }
    // The samples and terms (by decreasing length) of the drawing shown, none without one.
    const std::vector<CurveSample>& samples() const;
    const std::vector<FittedHand>& terms() const;
    // The outline shown over the clock (world units); empty when none is.
    const std::vector<CurveSample>& outline() const;

  public slots:
    // Fits the clock to samples spaced evenly in time over one period. Fewer than two: nothing.
    void fitSamples(std::vector<CurveSample> samples);
    // The work of the two Load buttons after their file dialogs; a file that is refused has
    // been reported by its reader and changes nothing.
    void loadPointsFile(const QString& path);
    void loadSvgFile(const QString& path);
    // Shows the drawing the clock is a fit of now, if any (after any change of the clock).
    void showClock();

  signals:
    // The clock's hands changed: the Parameters dialog and the read-out show them anew.
    void parametersChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void detachFromClock();
    void loadPoints();
    void loadSvg();
    QString chooseFile(const QString& filter);
    void fitDrawing(std::shared_ptr<FittedDrawing> drawing);
    void resampleToggled(bool on);
    void handsMoved(int count);
    void sliderPressed();
    void sliderReleased();
    void applyHands(int count);
    void showCount();
    void showOutline();
    void showErrors();
    bool fitStrokes(std::vector<std::vector<CurveSample>> strokes);
    void strokeEvent(QEvent* event);
    void addStrokePoint(QPoint pixel);
    void endStroke();

    TarvelSession& session_;
    FitDrawings& drawings_;
    QPointer<ClockArea> area_;
    QPointer<QWidget> viewport_;  // the clock area's, where the curve is drawn
    QPointer<DrawingOverlay> overlay_;
    QSlider* hands_ = nullptr;
    QLabel* handsLabel_ = nullptr;
    QLabel* strokesLabel_ = nullptr;
    QLabel* errorsLabel_ = nullptr;
    QCheckBox* addStrokes_ = nullptr;
    QCheckBox* resample_ = nullptr;
    QPushButton* loadPoints_ = nullptr;
    QPushButton* loadSvg_ = nullptr;

    bool drawing_ = false;                        // the left button is down on the clock
    QPoint lastPixel_;                            // the stroke's last point, in viewport pixels
    std::vector<CurveSample> stroke_;             // world units, as drawn
    std::shared_ptr<const FittedDrawing> shown_;  // the drawing the clock is a fit of
    // The slider's last movement: the session's change count it left and when it was made.
    std::uint64_t sliderChange_ = 0;
    QElapsedTimer sliderTime_;
    FileDialogFolder fileFolder_;  // where the file dialogs open
};
