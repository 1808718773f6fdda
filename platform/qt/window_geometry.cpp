/*
 * Stores Qt's own geometry bytes under one key; both functions need the same organisation and
 * application to reach the same settings.
 */
#include "platform/qt/window_geometry.h"

#include <QSettings>
#include <QWidget>

void RestoreWindowGeometry(QWidget& window, const QString& organization,
                           const QString& application) {
    const QSettings settings(organization, application);
    const QByteArray kept = settings.value(kWindowGeometryKey).toByteArray();
    // A missing key reads as an empty array, which leaves the window's present geometry alone.
    if (!kept.isEmpty())
        window.restoreGeometry(kept);
}

void KeepWindowGeometry(const QWidget& window, const QString& organization,
                        const QString& application) {
    QSettings settings(organization, application);
    settings.setValue(kWindowGeometryKey, window.saveGeometry());
}
