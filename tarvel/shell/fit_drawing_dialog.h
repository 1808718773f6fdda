#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "platform/qt/file_dialog_folder.h"
#include "tarvel/clock/curve_fit.h"
#include "tarvel/shell/control_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class ClockArea;
class ClockChange;
class DrawingOverlay;
class TarvelSession;

// "Fit a Drawing": makes the clock the hand chain that traces a closed curve. The curve is drawn
// on the clock with the left mouse button while the dialog is open (resampled by arc length to
// kArcLengthSamples points), or loaded from a points file (its points taken as samples evenly
// spaced in time, resampled only with "Resample" on) or from an SVG file's first path. One hand
// per Fourier term, the longest first; the "Hands" slider picks how many, from 1 to the number
// of terms, and the clock follows it as it moves.
//
// Each fit is one change of the history: a new curve, one slider drag (from press to release),
// or one step of the slider from the keyboard. The drawn or loaded curve stays shown over the
// clock until the next one, so the figure can be compared with it.
class FitDrawingDialog final : public ControlDialog {
    Q_OBJECT

  public:
    // The hand count a first fit starts with.
    static constexpr int kStartHands = 10;

    FitDrawingDialog(TarvelSession& session, ClockArea& area, QWidget* owner);
    ~FitDrawingDialog() override;

    QSlider* handsSlider() const { return hands_; }
    QLabel* handsLabel() const { return handsLabel_; }
    QCheckBox* resampleBox() const { return resample_; }
    QPushButton* loadPointsButton() const { return loadPoints_; }
    QPushButton* loadSvgButton() const { return loadSvg_; }
    // The samples of the curve fitted last (world units), and its terms by decreasing length.
    const std::vector<CurveSample>& samples() const { return samples_; }
    const std::vector<FittedHand>& terms() const { return terms_; }

  public slots:
    // Fits the clock to samples spaced evenly in time over one period. Fewer than two: nothing.
    void fitSamples(std::vector<CurveSample> samples);
    // The work of the two Load buttons after their file dialogs; a file that is refused has
    // been reported by its reader and changes nothing.
    void loadPointsFile(const QString& path);
    void loadSvgFile(const QString& path);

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
    void handsMoved(int count);
    void sliderPressed();
    void sliderReleased();
    void applyHands(int count);
    void showCount();
    void strokeEvent(QEvent* event);
    void addStrokePoint(QPoint pixel);
    void endStroke();

    TarvelSession& session_;
    QPointer<QWidget> viewport_;  // the clock area's, where the curve is drawn
    QPointer<DrawingOverlay> overlay_;
    QSlider* hands_ = nullptr;
    QLabel* handsLabel_ = nullptr;
    QCheckBox* resample_ = nullptr;
    QPushButton* loadPoints_ = nullptr;
    QPushButton* loadSvg_ = nullptr;

    bool drawing_ = false;              // the left button is down on the clock
    QPoint lastPixel_;                  // the stroke's last point, in viewport pixels
    std::vector<CurveSample> stroke_;   // world units, as drawn
    std::vector<CurveSample> samples_;  // the curve fitted last
    std::vector<FittedHand> terms_;
    std::unique_ptr<ClockChange> drag_;  // the change a slider drag makes, until released
    FileDialogFolder fileFolder_;        // where the file dialogs open
};
