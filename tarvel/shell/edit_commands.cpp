#include "tarvel/shell/edit_commands.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/cursor.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/session/clock_text.h"
#include "tarvel/session/tarvel_session.h"
#include "tarvel/shell/main_window.h"
#include "tarvel/shell/tarvel_settings.h"

std::size_t UndoByteLimitSetting() {
    const QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
    bool ok = false;
    const qulonglong mebibytes = settings.value(kUndoMemorySetting).toULongLong(&ok);
    // Up to a quarter of the address space; beyond that the number is a mistake.
    constexpr qulonglong kMostMebibytes = (qulonglong{1} << (sizeof(std::size_t) * 8 - 22));
    // With a 64-bit size_t the bound is 2^42 MiB, or 2^62 bytes; with 32 bits it is 1024 MiB. It
    // also keeps the shift to bytes from overflowing.
    if (!ok || mebibytes == 0 || mebibytes > kMostMebibytes)
        return ClockHistory::kDefaultByteLimit;
    // MiB to bytes: 64 becomes 67108864.
    return static_cast<std::size_t>(mebibytes) << 20;
}

EditCommands::EditCommands(MainWindow& window) : QObject(&window), window_(window) {
    // Application-wide, so that the keys also work while a dialog of the window is active.
    undo_ = new QAction(QStringLiteral("&Undo"), &window);
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undo_->setShortcutContext(Qt::ApplicationShortcut);
    connect(undo_, &QAction::triggered, this, &EditCommands::undo);
    redo_ = new QAction(QStringLiteral("&Redo"), &window);
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo_->setShortcutContext(Qt::ApplicationShortcut);
    connect(redo_, &QAction::triggered, this, &EditCommands::redo);
    copy_ = new QAction(QStringLiteral("Copy Clock"), &window);
    connect(copy_, &QAction::triggered, this, &EditCommands::copyClock);
    paste_ = new QAction(QStringLiteral("Paste Clock"), &window);
    connect(paste_, &QAction::triggered, this, &EditCommands::pasteClock);
    updateActions();
    // A text field asks first for every key that is a shortcut of the program (Qt's
    // ShortcutOverride), and takes the undo keys whatever it holds.
    qApp->installEventFilter(this);
}

namespace {

// The text field a key goes to when it goes to this widget: the field itself, or the one inside
// an editable list or a spin box, which hand their keys on to it.
const QLineEdit* FieldOf(const QObject* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit;
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->lineEdit();
    if (qobject_cast<const QAbstractSpinBox*>(widget))
        return widget->findChild<const QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool IsShortcutOf(const QAction& action, const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (const QKeySequence& shortcut : action.shortcuts()) {
        if (shortcut == pressed)
            return true;
    }
    return false;
}

}  // namespace

bool EditCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const QLineEdit* field = FieldOf(watched);
    if (!field || field->isReadOnly())
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    const bool typing = field->isUndoAvailable();
    const bool fieldTakesIt = IsShortcutOf(*undo_, key)   ? typing
                              : IsShortcutOf(*redo_, key) ? typing || field->isRedoAvailable()
                                                          : true;
    if (fieldTakesIt)
        return QObject::eventFilter(watched, event);
    // Not overridden: the key goes on to the program's shortcut.
    event->ignore();
    return true;
}

QMenu* EditCommands::createMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("&Edit"), parent);
    menu->addAction(undo_);
    menu->addAction(redo_);
    menu->addSeparator();
    menu->addAction(copy_);
    menu->addAction(paste_);
    // The history also changes outside this class, so the states are worked out again as the menu
    // opens. The shortcuts do not pass through here: a disabled action ignores its keys until
    // updateActions has run.
    connect(menu, &QMenu::aboutToShow, this, &EditCommands::updateActions);
    return menu;
}

TarvelSession* EditCommands::session() const {
    return window_.session();
}

void EditCommands::updateActions() {
    const TarvelSession* s = session();
    undo_->setEnabled(s && s->history.CanUndo());
    redo_->setEnabled(s && s->history.CanRedo());
    // Named by the change they take back or make again: "Undo Preset Square".
    const auto named = [](const char* command, const std::string& change) {
        QString text = QString::fromLatin1(command);
        if (!change.empty())
            text += QLatin1Char(' ') + QString::fromStdString(change);
        return text;
    };
    undo_->setText(named("&Undo", s ? s->history.UndoName() : std::string()));
    redo_->setText(named("&Redo", s ? s->history.RedoName() : std::string()));
    copy_->setEnabled(s != nullptr);
    paste_->setEnabled(s != nullptr);
}

void EditCommands::undo() {
    // False means that no step was taken, so nobody is told to show the clock anew.
    if (TarvelSession* s = session(); s && s->Undo())
        emit clockReplaced();
    updateActions();
}

void EditCommands::redo() {
    if (TarvelSession* s = session(); s && s->Redo())
        emit clockReplaced();
    updateActions();
}

void EditCommands::copyClock() {
    if (const TarvelSession* s = session())
        QGuiApplication::clipboard()->setText(QString::fromStdString(ClockFileText(s->clock)));
}

// Text that is no clock, or too long, has been reported and changed nothing.
void EditCommands::pasteClock() {
    TarvelSession* s = session();
    if (!s)
        return;
    // A copied picture or drawing the program made pastes as the clock it keeps; a clock as
    // text comes first.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    std::string text = QGuiApplication::clipboard()->text().toStdString();
    for (const char* type : {"image/png", "image/svg+xml"}) {
        if (IsClockText(text) || !data || !data->hasFormat(QLatin1String(type)))
            continue;
        const QByteArray bytes = data->data(QLatin1String(type));
        std::optional<std::string> clock =
            ClockTextOfPicture(std::string_view(bytes.constData(), bytes.size()));
        if (!clock) {
            ShowWarning("Paste Clock", PictureWithoutClockText("The copied picture"));
            return;
        }
        text = std::move(*clock);
    }
    SetCursorShape(CursorShape::Wait);
    const ClockTextResult result = PasteClockText(*s, text);
    SetCursorShape(CursorShape::Arrow);
    if (result == ClockTextResult::kApplied)
        emit clockReplaced();
    updateActions();
}
