#pragma once

#include <QObject>
#include <QString>
#include <cstddef>

class QAction;
class QMenu;
class QWidget;
class TarvelSession;
class MainWindow;

// The byte limit of the undo history, in MiB, from the program's settings (tarvel_settings.h,
// key "undoMemoryMiB"); the program only reads it. Missing or not a positive number:
// ClockHistory's default.
inline const QString kUndoMemorySetting = QStringLiteral("undoMemoryMiB");
std::size_t UndoByteLimitSetting();

// The Edit menu of the clock program: Undo and Redo of the session's history of changes, and
// the clock shared as text through the system clipboard: "Copy Clock" puts the parameter file's
// text on it (what Save writes), "Paste Clock" takes a clock from it as Open takes one from a
// file, as one undoable change.
//
// The keys of Undo and Redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y) work from every window of the
// program, also while a text field of a dialog has the focus: a field keeps them for its own
// text only while it holds typing not yet applied (Undo: typing to take back; Redo: that, or
// typing taken back to put again). A field's text that was applied, or shown by the program,
// is the clock's, and the keys undo the clock.
class EditCommands final : public QObject {
    Q_OBJECT

  public:
    explicit EditCommands(MainWindow& window);

    QMenu* createMenu(QWidget* parent);
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }

    // Enables Undo and Redo by the history, and names them by the changes they would undo and
    // redo ("Undo Preset Square").
    void updateActions();

  public slots:
    void undo();
    void redo();
    void copyClock();
    void pasteClock();

  signals:
    // Undo, Redo or Paste put another clock in place: whatever shows it, shows it anew.
    void clockReplaced();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TarvelSession* session() const;

    MainWindow& window_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
};
