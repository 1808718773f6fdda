#include "tarvel/shell/preset_list.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include "tarvel/clock/presets.h"

namespace {

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Text that starts an item's name, in any case; spaces around it are let be.
class ItemNameValidator final : public QValidator {
  public:
    explicit ItemNameValidator(const QComboBox& list) : QValidator(nullptr), list_(list) {}

    State validate(QString& input, int&) const override {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return Intermediate;
        for (int i = 0; i < list_.count(); ++i) {
            if (list_.itemText(i).compare(text, Qt::CaseInsensitive) == 0)
                return Acceptable;
        }
        for (int i = 0; i < list_.count(); ++i) {
            if (list_.itemText(i).startsWith(text, Qt::CaseInsensitive))
                return Intermediate;
        }
        return Invalid;
    }

  private:
    const QComboBox& list_;
};

}  // namespace

PresetList::PresetList(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is never added to the list, nor completed from it.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    for (const char* name : kPresetNames)
        addItem(QString::fromLatin1(name));
    auto* validator = new ItemNameValidator(*this);
    validator->setParent(this);
    lineEdit()->setValidator(validator);
    lineEdit()->setPlaceholderText(QStringLiteral("(none)"));
    connect(this, &QComboBox::currentIndexChanged, this, &PresetList::chosen);
    // Enter is taken before the list's own handling, which would select an exactly typed name
    // but report an unchanged one only as an activation.
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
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

int PresetList::presetNamed(const QString& typed) const {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool PresetList::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnter(event)) {
        if (watched == lineEdit() && !isDroppedDown()) {
            chooseTyped();
            return true;
        }
        // A new item chosen with Enter is a change of selection; the selected one again is not,
        // but it is Enter in the list. The list then closes as usual.
        if (watched == view() && view()->currentIndex().row() == currentIndex())
            emit chosen();
    }
    return QComboBox::eventFilter(watched, event);
}

// Text that names no preset leaves the selection as it is; Enter applies that one, if any.
void PresetList::chooseTyped() {
    const int named = presetNamed(lineEdit()->text());
    if (named >= 0 && named != currentIndex()) {
        setCurrentIndex(named);  // reports the change
        return;
    }
    setEditText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
    if (currentIndex() >= 0)
        emit chosen();
}
