#include "tarvel/shell/preset_list.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>

#include "tarvel/clock/presets.h"

PresetList::PresetList(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is never added to the list, nor completed from it.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    for (const char* name : kPresetNames)
        addItem(QString::fromLatin1(name));
    connect(this, &QComboBox::currentIndexChanged, this, &PresetList::notified);
    connect(this, &QComboBox::activated, this, &PresetList::notified);
    connect(lineEdit(), &QLineEdit::textEdited, this, &PresetList::notified);
}

bool PresetList::isDroppedDown() const {
    return view()->isVisible();
}

void PresetList::selectPreset(int type) {
    const QSignalBlocker blocker(this);
    const int index = type & 0xFFFF;
    setCurrentIndex(index < count() ? index : -1);
    // Selecting also puts the item's name into the edit field when the index is unchanged.
    setEditText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

void PresetList::showPopup() {
    emit notified();
    QComboBox::showPopup();
}

void PresetList::hidePopup() {
    QComboBox::hidePopup();
    emit notified();
}

void PresetList::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    emit notified();
}

void PresetList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    emit notified();
}
