#pragma once

#include <array>

#include "tarvel/shell/control_dialog.h"

class QCheckBox;
class QPushButton;
class QScrollBar;
class PresetList;
class TarvelSession;

// "Quick Zap": randomises the fields checked in "What To Randomize" (session.randomizeFlags),
// rearranges the hands, applies the preset shapes and steps the hand count and the clock speed
// with the arrows of two small scroll bars. Whatever changes the clock's shape or speed asks
// for a refresh of the Parameters dialog (parametersChanged).
class QuickZapDialog final : public ControlDialog {
    Q_OBJECT

  public:
    // The clock-speed arrows multiply the time step by these (SetTimeStep clamps).
    static constexpr double kSpeedUp = 1.5;
    static constexpr double kSlowDown = 0.6666666666666666;

    QuickZapDialog(TarvelSession& session, QWidget* owner);
    ~QuickZapDialog() override;

    QCheckBox* flagBox(int flag) const;
    QPushButton* randomizeButton() const { return randomize_; }
    QPushButton* rearrangeButton() const { return rearrange_; }
    QScrollBar* handCountBar() const { return handCount_; }
    QScrollBar* clockSpeedBar() const { return clockSpeed_; }
    PresetList* presetList() const { return presets_; }

  public slots:
    // Shows the session's flags and preset anew (after an undo).
    void refreshRequest();

  signals:
    void parametersChanged();

  private:
    struct FlagBox {
        int flag;
        QCheckBox* box;
    };

    void createFlagBoxes(QWidget* group);
    void createArrows();
    void toggleFlag(int flag);
    void randomizeClock();
    void rearrangeHands();
    void applyPreset();
    void handCountArrow(int action);
    void clockSpeedArrow(int action);
    void refresh();

    TarvelSession& session_;
    std::array<FlagBox, 5> flags_{};
    QPushButton* randomize_ = nullptr;
    QPushButton* rearrange_ = nullptr;
    QScrollBar* handCount_ = nullptr;
    QScrollBar* clockSpeed_ = nullptr;
    PresetList* presets_ = nullptr;
};
