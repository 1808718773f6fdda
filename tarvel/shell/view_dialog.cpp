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

ViewDialog::ViewDialog(TarvelSession& session, QWidget* owner)
    : ControlDialog(QStringLiteral("View"), owner), session_(session) {
    auto* display = new QGroupBox(QStringLiteral("Display"));
    auto* row = new QHBoxLayout(display);
    // One radio button a style, named after its key ("handsButton"); its id in the group is
    // the style.
    styles_ = new QButtonGroup(this);
    for (const DisplayStyleEntry& style : DisplayStyles()) {
        auto* button = new QRadioButton(QString::fromLatin1(style.name));
        button->setObjectName(QString::fromLatin1(style.key) + QStringLiteral("Button"));
        styles_->addButton(button, style.id);
        row->addWidget(button);
    }
    // A click counts also on the button already checked: it clears the canvas again.
    connect(styles_, &QButtonGroup::idClicked, this, &ViewDialog::chooseStyle);

    erase_ = new QCheckBox(QStringLiteral("Erase Old Images"));
    erase_->setObjectName(QStringLiteral("eraseBox"));
    connect(erase_, &QCheckBox::clicked, this, &ViewDialog::toggleErase);
    preserveCircles_ = new QCheckBox(QStringLiteral("Preserve Circles"));
    preserveCircles_->setObjectName(QStringLiteral("preserveCirclesBox"));
    connect(preserveCircles_, &QCheckBox::clicked, this, &ViewDialog::togglePreserveCircles);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display);
    layout->addWidget(erase_);
    layout->addWidget(preserveCircles_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    refresh();
}

ViewDialog::~ViewDialog() {
    detachControls();
}

void ViewDialog::chooseStyle(int style) {
    const ClockChange change(session_, "Display");
    session_.clock.SetDisplayStyle(style);
    clearAndRefresh();
}

void ViewDialog::toggleErase() {
    const ClockChange change(session_, "Erase Old Images");
    session_.clock.eraseOldImages = !session_.clock.eraseOldImages;
    clearAndRefresh();
}

// Recomputes the scales at the current size; the world rectangle is not refitted.
void ViewDialog::togglePreserveCircles() {
    const ClockChange change(session_, "Preserve Circles");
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
    // A style that is none of the table's leaves no button checked.
    styles_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so with exclusivity left on an
    // unknown style would keep the previous button checked.
    for (QAbstractButton* button : styles_->buttons())
        button->setChecked(styles_->id(button) == session_.clock.displayStyle);
    styles_->setExclusive(true);
}
