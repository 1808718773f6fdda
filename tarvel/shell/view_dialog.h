#pragma once

#include "tarvel/shell/control_dialog.h"

class QButtonGroup;
class QCheckBox;
class TarvelSession;

// "View": the display style (a radio button a style), "Erase Old Images" and "Preserve
// Circles" (the view's keepAspect). Every change clears the canvas once, so a new style or a
// new scale does not start over the old picture; with erasing off, the frames that follow pile
// up from there.
class ViewDialog final : public ControlDialog {
    Q_OBJECT

  public:
    ViewDialog(TarvelSession& session, QWidget* owner);
    ~ViewDialog() override;

    QButtonGroup* styleButtons() const { return styles_; }
    QCheckBox* eraseBox() const { return erase_; }
    QCheckBox* preserveCirclesBox() const { return preserveCircles_; }

  public slots:
    // Shows the session's settings anew (after an undo).
    void refreshRequest();

  private:
    void chooseStyle(int style);
    void toggleErase();
    void togglePreserveCircles();
    void clearAndRefresh();
    void refresh();

    TarvelSession& session_;
    QButtonGroup* styles_ = nullptr;
    QCheckBox* erase_ = nullptr;
    QCheckBox* preserveCircles_ = nullptr;
};
