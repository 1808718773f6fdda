#pragma once

#include <QComboBox>

// The Quick Zap preset list: an editable, unsorted drop-down list of the preset names in preset
// order, so that an item's index is its preset type. It asks for its preset to be applied
// (chosen) only when the user changes the selection, or presses Enter in the list: in the edit
// field, where a preset's name or its first letters (in any case) select that preset first, or
// on the item already selected in the dropped-down list. Clicking into the list, the focus
// coming or going, opening and closing it and typing apply nothing, so they cannot wipe hands
// the user made. Selections made by the program itself report nothing.
//
// A clock that is no preset shows no selection, with "(none)" in the empty field, so that every
// preset can be chosen. The field takes only what starts an item's name (in any case); other
// typing is refused as it is typed.
class PresetList final : public QComboBox {
    Q_OBJECT

  public:
    explicit PresetList(QWidget* parent = nullptr);

    bool isDroppedDown() const;
    // Shows preset type as the selection (its low 16 bits, as the list indexes items; an index
    // beyond the list, as for -1, selects nothing and shows "(none)"), with its name in the edit
    // field, without notifying.
    void selectPreset(int type);

    // The item a typed text names: the preset of that name, else the first whose name starts
    // with it, in any case; -1 for none.
    int presetNamed(const QString& typed) const;

  signals:
    void chosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void chooseTyped();
};
