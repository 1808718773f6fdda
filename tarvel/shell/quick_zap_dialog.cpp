#include "tarvel/shell/quick_zap_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/sys/beep.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/presets.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/tarvel_session.h"
#include "tarvel/shell/preset_list.h"

namespace {

// The check boxes of "What To Randomize", in the dialog's tab order, with their grid places.
struct FlagBoxEntry {
    int flag;
    const char* text;
    const char* objectName;
    int row;
    int column;
};

constexpr FlagBoxEntry kFlagBoxes[] = {
    {RANDOM_HAND_COUNT, "Number Of Hands", "handCountBox", 0, 0},
    {RANDOM_LENGTHS, "Lengths", "lengthsBox", 1, 0},
    {RANDOM_PHASES, "Phases", "phasesBox", 0, 1},
    {RANDOM_RATES, "Rates", "ratesBox", 1, 1},
    {RANDOM_COLORS, "Colors", "colorsBox", 2, 0},
};

// The two scroll bars are only a pair of arrows: their position stays in the middle, so both
// arrows always work, and nothing but the arrows has an effect. They take the focus with Tab or
// a click, and then the Up and Down keys press their arrows.
constexpr int kArrowBarMiddle = 1;

QScrollBar* ArrowBar(const char* objectName, const QString& name) {
    auto* bar = new QScrollBar(Qt::Vertical);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setAccessibleName(name);
    bar->setRange(0, 2 * kArrowBarMiddle);
    bar->setPageStep(1);
    bar->setValue(kArrowBarMiddle);
    bar->setFocusPolicy(Qt::StrongFocus);
    const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bar->setFixedSize(extent, 2 * extent + extent / 2);
    return bar;
}

}  // namespace

QuickZapDialog::QuickZapDialog(TarvelSession& session, QWidget* owner)
    : ControlDialog(QStringLiteral("Quick Zap"), owner), session_(session) {
    auto* group = new QGroupBox(QStringLiteral("What To Randomize"));
    createFlagBoxes(group);

    randomize_ = addButton(QStringLiteral("Randomize"));
    rearrange_ = addButton(QStringLiteral("Rearrange"));
    connect(randomize_, &QPushButton::clicked, this, &QuickZapDialog::randomizeClock);
    connect(rearrange_, &QPushButton::clicked, this, &QuickZapDialog::rearrangeHands);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(randomize_);
    buttons->addWidget(rearrange_);
    buttons->addStretch();

    createArrows();
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(new QLabel(QStringLiteral("Hand Count")));
    arrows->addWidget(handCount_);
    arrows->addSpacing(12);
    arrows->addWidget(new QLabel(QStringLiteral("Clock Speed")));
    arrows->addWidget(clockSpeed_);
    arrows->addStretch();

    presets_ = new PresetList;
    presets_->setObjectName(QStringLiteral("presetList"));
    connect(presets_, &PresetList::chosen, this, &QuickZapDialog::applyPreset);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addLayout(arrows);
    layout->addWidget(presets_);
    layout->addWidget(new QLabel(QStringLiteral("Preset Types")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    refresh();
}

QuickZapDialog::~QuickZapDialog() {
    detachControls();
}

void QuickZapDialog::createFlagBoxes(QWidget* group) {
    auto* grid = new QGridLayout(group);
    std::size_t i = 0;
    for (const FlagBoxEntry& entry : kFlagBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(entry.text));
        box->setObjectName(QString::fromLatin1(entry.objectName));
        grid->addWidget(box, entry.row, entry.column);
        const int flag = entry.flag;
        connect(box, &QCheckBox::clicked, this, [this, flag] { toggleFlag(flag); });
        flags_[i++] = {entry.flag, box};
    }
}

void QuickZapDialog::createArrows() {
    handCount_ = ArrowBar("handCountBar", QStringLiteral("Hand Count"));
    clockSpeed_ = ArrowBar("clockSpeedBar", QStringLiteral("Clock Speed"));
    connect(handCount_, &QScrollBar::actionTriggered, this, &QuickZapDialog::handCountArrow);
    connect(clockSpeed_, &QScrollBar::actionTriggered, this, &QuickZapDialog::clockSpeedArrow);
}

QCheckBox* QuickZapDialog::flagBox(int flag) const {
    for (const FlagBox& f : flags_) {
        if (f.flag == flag)
            return f.box;
    }
    return nullptr;
}

void QuickZapDialog::toggleFlag(int flag) {
    session_.randomizeFlags ^= flag;
    refresh();
}

void QuickZapDialog::randomizeClock() {
    const ClockChange change(session_, "Randomize");
    session_.clock.Randomize(session_.randomizeFlags);
    session_.clock.FitView(session_.view);
    emit parametersChanged();
    refresh();
}

void QuickZapDialog::rearrangeHands() {
    const ClockChange change(session_, "Rearrange");
    session_.clock.Permute();
    emit parametersChanged();
    refresh();
}

// A change of selection, or Enter in the list (see PresetList): clicking into the list or
// opening it applies nothing.
void QuickZapDialog::applyPreset() {
    const ClockChange change(session_, PresetChangeName(presets_->currentIndex()));
    session_.clock.ApplyPreset(presets_->currentIndex());
    session_.clock.FitView(session_.view);
    emit parametersChanged();
    refresh();
}

// The upper arrow adds a hand, the lower one takes one away; taking the last one is refused
// with a beep.
void QuickZapDialog::handCountArrow(int action) {
    handCount_->setSliderPosition(kArrowBarMiddle);
    int delta = 0;
    if (action == QAbstractSlider::SliderSingleStepSub)
        delta = 1;
    else if (action == QAbstractSlider::SliderSingleStepAdd)
        delta = -1;
    else
        return;
    const ClockChange change(session_, "Hand Count");
    if (!session_.clock.AddHands(delta)) {
        Beep(BeepKind::Default);
        return;
    }
    session_.clock.FitView(session_.view);
    emit parametersChanged();
}

// The upper arrow speeds the clock up, the lower one slows it down.
void QuickZapDialog::clockSpeedArrow(int action) {
    clockSpeed_->setSliderPosition(kArrowBarMiddle);
    TarvelClock& clock = session_.clock;
    const ClockChange change(session_, "Clock Speed");
    if (action == QAbstractSlider::SliderSingleStepSub)
        clock.SetTimeStep(clock.timeStep * kSpeedUp);
    else if (action == QAbstractSlider::SliderSingleStepAdd)
        clock.SetTimeStep(clock.timeStep * kSlowDown);
    else
        return;
    emit parametersChanged();
}

void QuickZapDialog::refreshRequest() {
    refresh();
}

void QuickZapDialog::refresh() {
    for (const FlagBox& f : flags_)
        f.box->setChecked((session_.randomizeFlags & f.flag) != 0);
    // While the list is dropped down the user is choosing; the selection is left alone. A clock
    // that is no preset (random, edited, fitted) shows none, so each preset can be chosen.
    if (!presets_->isDroppedDown())
        presets_->selectPreset(PresetOfClock(session_.clock));
}
