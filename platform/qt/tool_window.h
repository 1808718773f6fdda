#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

// Modeless tool windows (the programs' dialogs that stay open beside the main window).

// A title bar with the close button only (no minimise or maximise: the window closes and comes
// back from its menu command), at least as wide as its title needs beside the window manager's
// buttons. Call once its layout is set up and before it is first shown.
void MakeToolWindow(QWidget& window);

// The size the window's frame will have on screen: its frame once it has been shown, before
// that its size (or size hint) with the decoration the reference window has (the main window:
// the same window manager decorates both).
QSize ExpectedFrameSize(const QWidget& window, const QWidget& reference);

// The top-left corner that puts a frame of that size wholly on the screen nearest to corner
// (or the primary one), within its available area.
QPoint OnScreen(QPoint corner, QSize frame);

// Where the user left a tool window, kept in the program's settings (organisation and
// application as the program's QSettings take them, under key) so that the window opens there
// again, also in a later run. It watches the window: whenever the window is hidden (closed,
// Escape) its place is written. Lives as the window's child.
class RememberedPlace final : public QObject {
  public:
    RememberedPlace(QWidget& window, QString organization, QString application, QString key);

    // The place written last, if any.
    std::optional<QPoint> Read() const;
    // Writes the window's place now (the program writes the open ones when it ends).
    void Write() const;
    // Before the window is shown: moves it where it was left, else to fallback, kept wholly on
    // a screen (frame: as ExpectedFrameSize gives it).
    void MoveWindow(QPoint fallback, QSize frame);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    QString organization_;
    QString application_;
    QString key_;
};
