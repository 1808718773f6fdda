/*
 * Connects the Edit menu's actions to the session's history and to the clipboard. Each slot asks
 * the window for the session anew and does nothing to the clock when there is none. Undo, redo and
 * paste emit clockReplaced only after they succeeded, and then bring the enabled states up to date
 * in either case. The undo memory limit is read from the settings separately.
 */
#include "tarvel/shell/edit_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <string>

#include "platform/sys/cursor.h"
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

// The last step already asks the window for its session, so the window must be able to answer,
// with null if need be, when this object is made. The actions belong to the window, not to the
// menu.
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
    // A clipboard without text gives an empty string, which is left to PasteClockText to judge
    // like any other.
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    SetCursorShape(CursorShape::Wait);
    const ClockTextResult result = PasteClockText(*s, text);
    SetCursorShape(CursorShape::Arrow);
    if (result == ClockTextResult::kApplied)
        emit clockReplaced();
    updateActions();
}
