#pragma once

#include <QString>

class QWidget;

// A main window's size and place between runs, kept in the program's settings under
// "Window Places/Main Window". Restore before the window is shown: a kept place that no
// longer fits the screen (kept at another scale, or on a larger screen) comes back as large as
// the screen allows and wholly on it; nothing is restored when none was kept.
void RestoreWindowGeometry(QWidget& window, const QString& organization,
                           const QString& application);
void KeepWindowGeometry(const QWidget& window, const QString& organization,
                        const QString& application);

inline const QString kWindowGeometryKey = QStringLiteral("Window Places/Main Window");
