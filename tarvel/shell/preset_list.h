#pragma once

#include <QComboBox>

// The Quick Zap preset list: an editable, unsorted drop-down list of the preset names in preset
// order, so that an item's index is its preset type. It reports every notification a list
// gives as one signal: a change of selection, a choice, typing, focus coming or going, and
// dropping down or closing up. Selections made by the program itself report nothing.
class PresetList final : public QComboBox {
    Q_OBJECT

  public:
    explicit PresetList(QWidget* parent = nullptr);

    bool isDroppedDown() const;
    // Shows preset type as the selection (its low 16 bits, as the list indexes items; an index
    // beyond the list selects nothing), with its name in the edit field, without notifying.
    void selectPreset(int type);

    void showPopup() override;
    void hidePopup() override;

  signals:
    void notified();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
