/*
 * Builds the dialog's controls and ties them to the session's clock and view. A click runs a
 * handler that first constructs a ClockChange, then changes one setting, clears the canvas and
 * calls refresh, which sets the controls from the session again. The session thus holds the state
 * and the buttons only show it. The constructor ends with the same refresh, so a new dialog starts
 * with the current values.
 */
#include "tarvel/shell/view_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tarvel/clock/display_style.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"

namespace {

// The radio buttons of "Display"; each button's id in the group is its display style.
struct StyleButtonEntry {
    int style;
    const char* text;
    const char* objectName;
};

constexpr StyleButtonEntry kStyleButtons[] = {
    {DISPLAY_HANDS, "Hands", "handsButton"},
    {DISPLAY_PIES, "Pies", "piesButton"},
    {DISPLAY_DISKS, "Disks", "disksButton"},
};

}  // namespace

ViewDialog::ViewDialog(TarvelSession& session, QWidget* owner)
    : ControlDialog(QStringLiteral("View"), owner), session_(session) {
    auto* display = new QGroupBox(QStringLiteral("Display"));
    auto* row = new QHBoxLayout(display);
    styles_ = new QButtonGroup(this);
    for (const StyleButtonEntry& entry : kStyleButtons) {
        auto* button = new QRadioButton(QString::fromLatin1(entry.text));
        button->setObjectName(QString::fromLatin1(entry.objectName));
        styles_->addButton(button, entry.style);
        row->addWidget(button);
    }
    // A click counts also on the button already checked: it clears the canvas again.
    connect(styles_, &QButtonGroup::idClicked, this, &ViewDialog::chooseStyle);

    erase_ = new QCheckBox(QStringLiteral("Erase Old Images"));
    erase_->setObjectName(QStringLiteral("eraseBox"));
    // clicked is emitted for a click but not for setChecked, so refresh can set the box without
    // flipping the setting again.
    connect(erase_, &QCheckBox::clicked, this, &ViewDialog::toggleErase);
    preserveCircles_ = new QCheckBox(QStringLiteral("Preserve Circles"));
    preserveCircles_->setObjectName(QStringLiteral("preserveCirclesBox"));
    connect(preserveCircles_, &QCheckBox::clicked, this, &ViewDialog::togglePreserveCircles);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display);
    layout->addWidget(erase_);
    layout->addWidget(preserveCircles_);
    // Holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    refresh();
}

ViewDialog::~ViewDialog() {
    detachControls();
}

void ViewDialog::chooseStyle(int style) {
    // Constructed before the setting changes and alive until the handler returns, so it spans the
    // change, the clearing and the refresh.
    const ClockChange change(session_);
    session_.clock.SetDisplayStyle(style);
    clearAndRefresh();
}

void ViewDialog::toggleErase() {
    const ClockChange change(session_);
    // Flips the session's own value instead of reading the box; refresh then makes the box agree.
    session_.clock.eraseOldImages = !session_.clock.eraseOldImages;
    clearAndRefresh();
}

// Recomputes the scales at the current size; the world rectangle is not refitted.
void ViewDialog::togglePreserveCircles() {
    const ClockChange change(session_);
    session_.view.SetKeepAspect(!session_.view.keepAspect);
    clearAndRefresh();
}

void ViewDialog::clearAndRefresh() {
    session_.canvas.Clear();
    refresh();
}

void ViewDialog::refreshRequest() {
    refresh();
}

void ViewDialog::refresh() {
    preserveCircles_->setChecked(session_.view.keepAspect != 0);
    erase_->setChecked(session_.clock.eraseOldImages != 0);
    // A style that is none of the three leaves no button checked.
    styles_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so with exclusivity left on an
    // unknown style would keep the previous button checked.
    for (QAbstractButton* button : styles_->buttons())
        button->setChecked(styles_->id(button) == session_.clock.displayStyle);
    styles_->setExclusive(true);
}
