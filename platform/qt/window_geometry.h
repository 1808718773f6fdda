#pragma once

#include <QString>

class QWidget;

// A main window's size and place between runs, kept in the program's settings under
// "Window Places/Main Window". Restore before the window is shown (Qt moves a place that no
// screen holds any more back onto one); nothing is restored when none was kept.
void RestoreWindowGeometry(QWidget& window, const QString& organization,
                           const QString& application);
void KeepWindowGeometry(const QWidget& window, const QString& organization,
                        const QString& application);

inline const QString kWindowGeometryKey = QStringLiteral("Window Places/Main Window");
